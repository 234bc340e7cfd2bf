// Starting what a command names: Windows programs through LoadModule, PIFs through WinExec,
// DOS programs and batch files through the DOS command interpreter, and the DOS prompt.
#include "interp/launcher.h"

#include "app/geometry.h"
#include "interp/execute.h"

// The launcher's state, alive for the whole run; nothing is allocated per command.
static char programName[PROGRAM_NAME_SIZE];
static char argumentTail[ARGUMENT_TAIL_SIZE];
static char interpreterLine[INTERPRETER_LINE_SIZE];
static char windowsDirectory[WINDOWS_DIR_SIZE];
static char batchPath[BATCH_PATH_SIZE];
static char batchCommand[BATCH_PATH_SIZE + 2];
static char searchResult[SEARCH_RESULT_SIZE];
static UINT showBlock[2] = {2, SW_SHOWNORMAL};
static LOADPARAMS loadParams;

// Tried in this order; each in every place before the next.
static const char* const programExtensions[] = {".exe", ".com", ".bat", ".pif"};
#define EXTENSION_EXE 0
#define EXTENSION_COM 1
#define EXTENSION_BAT 2
#define EXTENSION_PIF 3
#define EXTENSION_COUNT 4

static BOOL IsStarted(UINT result) { return result >= HINSTANCE_ERROR; }

static INT StartResult(UINT result) { return IsStarted(result) ? CMD_DONE : -(INT)result; }

static BOOL Contains(LPCSTR text, LPCSTR part) {
    INT partLength = lstrlen(part);
    for (; *text; text++) {
        INT i = 0;
        while (i < partLength && text[i] == part[i]) i++;
        if (i == partLength) return TRUE;
    }
    return FALSE;
}

static BOOL HasBlank(LPCSTR text) { return Contains(text, " "); }

// Copies count characters of text into a buffer of size bytes; FALSE, with the buffer
// left empty, when they do not fit.
static BOOL CopyPart(LPSTR buffer, INT size, LPCSTR text, INT count) {
    buffer[0] = '\0';
    if (count >= size) return FALSE;
    lstrcpyn(buffer, text, count + 1);
    return TRUE;
}

// Cuts the command into programName (its first word, quotes removed when it is
// double-quoted) and argumentTail: the last blank of those after the name and the rest as
// typed, or nothing when no argument follows. FALSE when a part does not fit.
static BOOL SplitProgramName(LPCSTR command) {
    LPCSTR nameStart = command;
    LPCSTR nameEnd;
    LPCSTR rest;
    if (*command == '"') {
        nameStart = command + 1;
        nameEnd = nameStart;
        while (*nameEnd && *nameEnd != '"') nameEnd++;
        rest = *nameEnd ? nameEnd + 1 : nameEnd;
    } else {
        nameEnd = command;
        while (*nameEnd && *nameEnd != ' ') nameEnd++;
        rest = nameEnd;
    }
    if (!CopyPart(programName, PROGRAM_NAME_SIZE, nameStart, (INT)(nameEnd - nameStart))) return FALSE;

    LPCSTR arguments = rest;
    while (*arguments == ' ') arguments++;
    if (!*arguments) rest = arguments;
    else if (arguments > rest) rest = arguments - 1;
    return CopyPart(argumentTail, ARGUMENT_TAIL_SIZE, rest, lstrlen(rest));
}

// The file search of DOS: the name itself, then its file part along PATH.
static BOOL ProgramFileExists(LPCSTR name) { return DosSearchFile(name, searchResult, SEARCH_RESULT_SIZE) == 0; }

// Puts double quotes around programName when it holds a blank, so that WinExec takes it
// as one word.
static void QuoteProgramName(void) {
    if (!HasBlank(programName)) return;
    INT length = lstrlen(programName);
    for (INT i = length; i >= 0; i--) programName[i + 1] = programName[i];
    programName[0] = '"';
    programName[length + 1] = '"';
    programName[length + 2] = '\0';
}

static INT StartWindowsProgram(LPCSTR command) {
    UINT r = StartModule(programName, argumentTail);
    if (r == EXEC_NOT_WINDOWS) return RunThroughDos(command, FALSE);
    return StartResult(r);
}

static INT StartPif(void) {
    QuoteProgramName();
    lstrcat(programName, argumentTail);
    return StartResult(WinExec(programName, SW_SHOWNORMAL));
}

INT LaunchProgram(INT k) {
    LPCSTR command = CommandText(k);
    if (!SplitProgramName(command)) return LAUNCH_TOO_LONG;
    if (!programName[0]) return LAUNCH_NOT_FOUND;

    if (!Contains(programName, ".")) {
        INT nameLength = lstrlen(programName);
        INT found = -1;
        for (INT i = 0; i < EXTENSION_COUNT && found < 0; i++) {
            programName[nameLength] = '\0';
            lstrcat(programName, programExtensions[i]);
            if (ProgramFileExists(programName)) found = i;
        }
        switch (found) {
        case EXTENSION_EXE:
            return StartWindowsProgram(command);
        case EXTENSION_COM:
        case EXTENSION_BAT:
            return RunThroughDos(command, TRUE);
        case EXTENSION_PIF:
            return StartPif();
        default:
            return LAUNCH_NOT_FOUND;
        }
    }

    // Only these two, typed in lower case, are looked for first; anything else, these in
    // capitals included, is offered to LoadModule as it stands.
    if (Contains(programName, ".com") || Contains(programName, ".bat")) {
        if (!ProgramFileExists(programName)) return LAUNCH_NOT_FOUND;
        return RunThroughDos(command, TRUE);
    }
    return StartWindowsProgram(command);
}

BOOL WriteLine(HFILE file, LPCSTR text) {
    UINT length = (UINT)lstrlen(text);
    BOOL complete = _lwrite(file, text, length) == length;
    if (_lwrite(file, "\r\n", 2) != 2) complete = FALSE;
    return complete;
}

// Builds batchPath from the Windows directory, and batchCommand, the same quoted when it
// holds a blank. FALSE when the Windows directory cannot be had in full.
static BOOL BuildBatchPath(void) {
    UINT length = GetWindowsDirectory(windowsDirectory, WINDOWS_DIR_SIZE);
    if (length == 0 || length >= WINDOWS_DIR_SIZE) return FALSE;
    lstrcpy(batchPath, windowsDirectory);
    lstrcat(batchPath, BATCH_FILE_NAME);
    BOOL quoted = HasBlank(batchPath);
    lstrcpy(batchCommand, quoted ? "\"" : "");
    lstrcat(batchCommand, batchPath);
    if (quoted) lstrcat(batchCommand, "\"");
    return TRUE;
}

// Writes the batch file anew: the command, then the pause. FALSE when it could not be
// created or not every byte reached it; the caller then must not start it, since what is
// left there may be an older command.
static BOOL WriteBatchFile(LPCSTR command) {
    if (!BuildBatchPath()) return FALSE;
    HFILE file = _lcreat(batchPath, 0);
    if (file == HFILE_ERROR) return FALSE;
    BOOL complete = WriteLine(file, command);
    if (complete) complete = WriteLine(file, BATCH_PAUSE_LINE);
    if (_lclose(file) == HFILE_ERROR) complete = FALSE;
    return complete;
}

INT RunThroughDos(LPCSTR command, INT viaInterpreter) {
    if (lstrlen(command) >= TEXT_LINE_SIZE) return LAUNCH_TOO_LONG;
    // A line break would give DOS a second command that nobody typed (in the batch file
    // a line of its own), so such a text never goes there, whichever road it takes.
    if (Contains(command, "\r") || Contains(command, "\n")) return LAUNCH_BATCH_FAILED;
    if (waitAfterDos) {
        if (!WriteBatchFile(command)) return LAUNCH_BATCH_FAILED;
        return StartResult(WinExec(batchCommand, SW_SHOWNORMAL));
    }
    if (viaInterpreter) {
        lstrcpy(interpreterLine, INTERPRETER_PREFIX);
        lstrcat(interpreterLine, command);
        return StartResult(WinExec(interpreterLine, SW_SHOWNORMAL));
    }
    return StartResult(WinExec(command, SW_SHOWNORMAL));
}

HINSTANCE StartModule(LPCSTR name, LPSTR tail) {
    loadParams.segEnv = 0;
    loadParams.lpCmdTail = tail;
    loadParams.lpShow = showBlock;
    loadParams.lpReserved = 0;
    return LoadModule(name, &loadParams);
}

void StartDosPrompt(HWND window) {
    if (!IsStarted(WinExec("DOSPRMPT.PIF", SW_SHOWNORMAL))) WinExec("COMMAND.COM", SW_SHOWNORMAL);
    FocusCommandLine(window);
}
