// Running a command line: the edit box's line is pushed into the history, cut at every ";"
// and its commands run in order, built-ins first and programs otherwise; each failure is
// shown in a box that asks whether to go on.
#include "interp/execute.h"

#include <cassert>
#include <cstring>

#include "history/ring.h"
#include "history/store.h"
#include "interp/builtins.h"
#include "interp/launcher.h"

// Lines that arrive while a box of a running execution is up wait here, oldest first.
#define DEFERRED_LINE_COUNT 8
// The class of dialogs and message boxes.
#define DIALOG_CLASS "#32770"

char commandLine[TEXT_LINE_SIZE];
LPSTR CommandList[COMMAND_LIST_SIZE + 1];
static INT listCount;       // entries of CommandList filled by the last split
static INT commandCount;    // commands still to be run up to; No on a box sets it to 0
static INT runningCommand;  // the command being run, from 1
static INT executing;       // an execution has begun and not yet ended
static char deferredLines[DEFERRED_LINE_COUNT][TEXT_LINE_SIZE];
static INT deferredFirst;
static INT deferredCount;

static const char CONTINUE_QUESTION[] = "\r\n Continue with next Command?";

INT SplitCommands(void) {
    INT length = lstrlen(commandLine);
    INT scan = 0;
    listCount = 0;
    do {
        while (commandLine[scan] == ' ') scan++;
        INT start = scan;
        while (scan < length && commandLine[scan] != ';') scan++;
        commandLine[scan] = '\0';
        for (INT back = scan - 1; back > start && commandLine[back] == ' '; back--) commandLine[back] = '\0';
        scan++;
        if (commandLine[start] == '\0') continue;
        // A line of the edit box cannot hold more commands than the list; one put here by
        // other means is cut rather than written past the list.
        if (listCount == COMMAND_LIST_SIZE) break;
        CommandList[++listCount] = commandLine + start;
    } while (scan < length);
    return listCount;
}

LPCSTR CommandText(INT k) {
    if (k < 1 || k > listCount) return "";
    return CommandList[k];
}

// The caption of the error box for a failed start; a failed built-in has written its own.
static LPCSTR LaunchErrorTitle(INT result) {
    switch (result) {
    case -EXEC_OUT_OF_RESOURCES:
        return "Error: Out of memory";
    case -EXEC_FILE_NOT_FOUND:
    case -EXEC_PATH_NOT_FOUND:
        return "Error: File not found";
    case -EXEC_OTHER_OS:
        return "Error: Windows cannot exec OS/2 application";
    case -EXEC_UNKNOWN_TYPE:
        return "Error: Invalid exec file";
    case -EXEC_NO_TERMINAL:
        return "Error: No terminal program found: install xterm or set TERMINAL";
    default:
        return "Program Execution Error:";
    }
}

// Shows the failure of command k; No on the question ends the line.
static void ReportFailure(INT k, INT result) {
    INT previousMode;

    if (result != CMD_FAILED) lstrcpy(errorTitle, LaunchErrorTitle(result));
    // A topmost main window would cover the box, which has no owner.
    if (stayOnTop) SetWindowPos(mainDialog, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);

    BOOL moreFollow = k < commandCount;
    char boxText[BOX_TEXT_SIZE];
    lstrcpyn(boxText, CommandList[k], TEXT_LINE_SIZE);
    assert(lstrlen(boxText) + lstrlen(CONTINUE_QUESTION) < BOX_TEXT_SIZE);
    if (moreFollow) lstrcat(boxText, CONTINUE_QUESTION);

    // The keys go back to whichever window had them: a line the alarm runs may fail while
    // the Quick Help or a dialog is up.
    previousMode = dialogMode;
    dialogMode = MODE_MSGBOX;
    if (moreFollow) {
        if (MessageBox(NULL_HWND, boxText, errorTitle, MB_ICONQUESTION | MB_YESNO) == IDNO) commandCount = 0;
    } else {
        MessageBox(NULL_HWND, boxText, errorTitle, MB_OK | MB_ICONEXCLAMATION);
    }
    dialogMode = previousMode;

    if (stayOnTop) SetWindowPos(mainDialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);
}

// Runs the line in commandLine as one execution.
static void RunLine(void) {
    historyFresh = 1;
    // Written before anything runs: the line stays in the history even when the program is
    // killed while its commands run.
    if (PushHistory(commandLine)) SaveHistory();
    commandCount = SplitCommands();
    DosBeginLine();
    for (runningCommand = 1; runningCommand <= commandCount; runningCommand++) {
        INT result = RunBuiltinCommand(mainDialog, runningCommand);
        if (result == CMD_NOT_BUILTIN) result = LaunchProgram(runningCommand);
        if (result == CMD_DONE) continue;
        ReportFailure(runningCommand, result);
    }
    DosEndLine();
    SetDlgItemText(mainDialog, IDC_COMMAND, "");
}

// Takes the edit box's line for later. The box is emptied now, so that the line is not
// taken twice. When every slot is taken the line is refused with a beep.
static void DeferLine(void) {
    if (deferredCount == DEFERRED_LINE_COUNT) {
        MessageBeep((UINT)-1);
        return;
    }
    INT slot = (deferredFirst + deferredCount) % DEFERRED_LINE_COUNT;
    GetDlgItemText(mainDialog, IDC_COMMAND, deferredLines[slot], TEXT_LINE_SIZE);
    deferredCount++;
    SetDlgItemText(mainDialog, IDC_COMMAND, "");
}

// Moves the oldest waiting line into commandLine; FALSE when none waits.
static BOOL TakeDeferredLine(void) {
    if (deferredCount == 0) return FALSE;
    lstrcpy(commandLine, deferredLines[deferredFirst]);
    deferredFirst = (deferredFirst + 1) % DEFERRED_LINE_COUNT;
    deferredCount--;
    return TRUE;
}

void ExecuteCommandLine(void) {
    // One line, one list and one running position serve all executions: a line that
    // arrives from the loop of an error box (the alarm runs its command from a timer tick)
    // would overwrite them, and the running line would lose its remaining commands after
    // the user had answered Yes. So the newcomer waits until the running line has ended.
    if (executing) {
        DeferLine();
        return;
    }
    executing = 1;
    GetDlgItemText(mainDialog, IDC_COMMAND, commandLine, TEXT_LINE_SIZE);
    RunLine();
    while (TakeDeferredLine()) RunLine();
    executing = 0;
}

void EndExecutionForClose(void) {
    HWND box;
    HWND answer;

    if (!executing) return;
    commandCount = 0;
    deferredCount = 0;
    box = FindWindow(DIALOG_CLASS, errorTitle);
    if (!box) return;
    answer = GetDlgItem(box, IDNO);
    if (!answer) answer = GetDlgItem(box, IDOK);
    if (answer) SendMessage(box, WM_COMMAND, (WPARAM)GetDlgCtrlID(answer), MAKELONG(answer, BN_CLICKED));
}

void ResetExecuteState(void) {
    std::memset(commandLine, 0, sizeof commandLine);
    std::memset(CommandList, 0, sizeof CommandList);
    listCount = 0;
    commandCount = 0;
    runningCommand = 0;
    executing = 0;
    std::memset(deferredLines, 0, sizeof deferredLines);
    deferredFirst = 0;
    deferredCount = 0;
}
