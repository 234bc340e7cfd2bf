// The commands Vinto runs itself, recognised on a lower-cased copy of the command so that
// any mix of cases works; their arguments are taken as typed.
#include "interp/builtins.h"

#include <cassert>
#include <cstring>

#include "app/geometry.h"
#include "interp/execute.h"
#include "interp/launcher.h"

// A line break and "(4294967295 more entries not shown)", with its NUL.
#define ENVIRONMENT_NOTE_SIZE 48
#define DRIVE_LETTER_COUNT 26

static char environmentText[ENVIRONMENT_TEXT_SIZE];

static INT Fail(LPCSTR message) {
    lstrcpy(errorTitle, message);
    return CMD_FAILED;
}

static BOOL BeginsWith(LPCSTR text, LPCSTR prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

static BOOL Is(LPCSTR text, LPCSTR word) { return std::strcmp(text, word) == 0; }

// The command's text from its first non-blank character at or after `position`; the
// empty end of the text when the command is shorter.
static LPSTR ArgumentFrom(LPSTR command, INT position) {
    INT length = lstrlen(command);
    if (position > length) position = length;
    while (command[position] == ' ') position++;
    return command + position;
}

// DOS answers 0 from a start when memory runs out; handed back as it is, that would read
// as "no built-in" and send dir or copy on to the launcher as a program name.
static INT HandToDos(LPCSTR command) {
    INT result = RunThroughDos(command, TRUE);
    if (result == CMD_NOT_BUILTIN) return Fail("Error: Out of memory");
    return result;
}

// A drive letter and a colon: the drive counts as changed only when it is now current. The
// number of drive letters DOS reports says nothing about whether this one exists, and a
// letter below "a" gives no drive at all.
static INT ChangeDrive(HWND window, LPCSTR lower) {
    INT drive = (INT)(BYTE)lower[0] - 'a';
    if (drive >= 0 && drive < DRIVE_LETTER_COUNT) DosSelectDrive(drive);
    if (drive < 0 || drive >= DRIVE_LETTER_COUNT || DosGetDrive() != drive) return Fail("Error: Invalid Drive");
    UpdateCaption(window);
    return CMD_DONE;
}

static INT RenameFile(LPSTR argument) {
    LPSTR blank = std::strchr(argument, ' ');
    if (!blank) return Fail("Rename Error:");
    *blank = '\0';
    LPSTR newName = blank + 1;
    while (*newName == ' ') newName++;
    if (DosRenameFile(argument, newName) != 0) return Fail("Rename Error:");
    return CMD_DONE;
}

static INT DeleteFile(LPCSTR command, LPCSTR argument) {
    if (std::strpbrk(argument, "*?") || argument[0] == '.') return HandToDos(command);
    if (DosDeleteFile(argument) != 0) return Fail("Error: Cannot delete file");
    return CMD_DONE;
}

static void ShowPath(HWND window) {
    LPCSTR path = GetDosVariable("path");
    // Without a PATH entry the box says so by being empty, as DOS's own "path" would show
    // no directories.
    MessageBox(window, path ? path : "", "Dos path", MB_OK);
}

// dir with switches, a path, a pipe, the root or the parent; "dir.", "dirx" and "dir/w"
// are names of programs.
static BOOL IsDirCommand(LPCSTR lower) {
    if (!BeginsWith(lower, "dir")) return FALSE;
    char next = lower[3];
    if (next == '\0' || next == ' ' || next == '|' || next == '\\') return TRUE;
    return next == '.' && (lower[4] == '.' || lower[4] == '\0');
}

INT RunBuiltinCommand(HWND window, INT k) {
    LPSTR command = CommandList[k];
    char lower[TEXT_LINE_SIZE];
    lstrcpyn(lower, command, TEXT_LINE_SIZE);
    AnsiLower(lower);
    LPSTR argumentA = ArgumentFrom(command, 2);
    LPSTR argumentB = ArgumentFrom(command, 3);

    if (Is(lower, "cd")) return CMD_DONE;
    if (BeginsWith(lower, "cd") && (lower[2] == ' ' || lower[2] == '\\' || lower[2] == '.')) {
        if (DosChangeDir(argumentA) != 0) return Fail("Error: Invalid Directory");
        UpdateCaption(window);
        return CMD_DONE;
    }
    if (lstrlen(lower) == 2 && lower[1] == ':') return ChangeDrive(window, lower);
    if (BeginsWith(lower, "rd ") || BeginsWith(lower, "rd\\")) {
        if (DosRemoveDir(argumentA) != 0) return Fail("Error: Invalid or not empty directory");
        return CMD_DONE;
    }
    if (BeginsWith(lower, "md ") || BeginsWith(lower, "md\\")) {
        if (DosMakeDir(argumentA) != 0) return Fail("Error: Cannot create directory");
        return CMD_DONE;
    }
    if (Is(lower, "set")) {
        ShowDosEnvironment(window);
        return CMD_DONE;
    }
    if (Is(lower, "path")) {
        ShowPath(window);
        return CMD_DONE;
    }
    if (IsDirCommand(lower)) return HandToDos(command);
    if (BeginsWith(lower, "ren ")) return RenameFile(argumentB);
    if (BeginsWith(lower, "del ")) return DeleteFile(command, argumentB);
    if (BeginsWith(lower, "copy ")) return HandToDos(command);
    return CMD_NOT_BUILTIN;
}

// The line that says how many entries the environment box leaves out; returns its length.
static INT FormatLeftOut(LPSTR note, size_t left, BOOL afterEntry) {
    LPCSTR breakBefore = afterEntry ? "\r\n" : "";
    if (left == 1) return wsprintf(note, "%s(1 more entry not shown)", breakBefore);
    return wsprintf(note, "%s(%lu more entries not shown)", breakBefore, (DWORD)left);
}

void ShowDosEnvironment(HWND window) {
    LPCSTR block = GetDOSEnvironment();
    if (!block) block = "";
    char note[ENVIRONMENT_NOTE_SIZE];

    // Host entries can outgrow a 16-bit length, so the block is measured in full width.
    size_t entries = 0;
    for (LPCSTR entry = block; *entry; entry += std::strlen(entry) + 1) entries++;

    // Host environments run far beyond one box: the text stops after the last entry that
    // fits together with the line that counts the entries left out.
    const size_t room = ENVIRONMENT_TEXT_SIZE - 1;
    size_t length = 0;
    size_t shown = 0;
    for (LPCSTR entry = block; *entry; entry += std::strlen(entry) + 1) {
        size_t entryLength = std::strlen(entry);
        size_t separator = shown ? 2 : 0;
        size_t left = entries - shown - 1;
        size_t noteLength = left ? (size_t)FormatLeftOut(note, left, TRUE) : 0;
        if (length + separator + entryLength + noteLength > room) break;
        if (separator) std::memcpy(environmentText + length, "\r\n", 2);
        std::memcpy(environmentText + length + separator, entry, entryLength);
        length += separator + entryLength;
        shown++;
    }
    environmentText[length] = '\0';

    if (shown < entries) {
        INT noteLength = FormatLeftOut(note, entries - shown, shown > 0);
        assert(length + noteLength <= room);
        std::memcpy(environmentText + length, note, noteLength + 1);
    }
    MessageBox(window, environmentText, "DOS Environment Info", MB_OK);
}

LPSTR GetDosVariable(LPCSTR name) {
    LPSTR block = GetDOSEnvironment();
    INT length = lstrlen(name);
    char head[TEXT_LINE_SIZE];
    if (!block || length >= TEXT_LINE_SIZE) return NULL;
    for (LPSTR entry = block; *entry; entry += std::strlen(entry) + 1) {
        lstrcpyn(head, entry, length + 1);
        if (lstrcmpi(head, name) != 0) continue;
        LPSTR equals = std::strchr(entry + length, '=');
        if (!equals) continue;
        LPSTR value = equals + 1;
        while (*value == ' ') value++;
        return value;
    }
    return NULL;
}
