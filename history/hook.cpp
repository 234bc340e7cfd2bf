// The keyboard hook: what Esc, the arrow and page keys, F1 and F10 mean in whichever of the
// program's windows has the keyboard's attention, and Tab, F7 and F8, which complete and
// recall lines in the main window. Keys it acts on go no further.
#include "history/hook.h"

#include "app/geometry.h"
#include "app/shared.h"
#include "dialogs/help.h"
#include "history/recall.h"
#include "history/ring.h"
#include "interp/complete.h"

#define KEY_RELEASED 0x80000000UL  // lParam bit 31
// Only whether the command line is empty matters; the box may hold more than a text line.
#define ESCAPE_TEXT_SIZE 192

// Esc in the main window: empties the command line, or minimises the window when it is
// empty already, leaving the history alone.
static void EscapeMain(void) {
    char text[ESCAPE_TEXT_SIZE];

    GetDlgItemText(activeDialog, IDC_COMMAND, text, ESCAPE_TEXT_SIZE);
    if (text[0] == '\0') {
        CloseWindow(activeDialog);
        return;
    }
    SetDlgItemText(activeDialog, IDC_COMMAND, "");
    historyCursor = historyNewest;
    historyFresh = 1;
}

// Up in the main window: the first Up after a run or an Esc shows the newest line itself.
static void HistoryUp(void) {
    if (historyFresh)
        historyFresh = 0;
    else
        StepHistory(HISTORY_OLDER);
    SetDlgItemText(activeDialog, IDC_COMMAND, historyRing[historyCursor]);
}

// Down in the main window: past the newest line the command line empties, and the next Up
// starts again from the newest.
static void HistoryDown(void) {
    if (historyFresh) return;
    if (historyCursor == historyNewest) {
        SetDlgItemText(activeDialog, IDC_COMMAND, "");
        historyFresh = 1;
        return;
    }
    historyFresh = 0;
    StepHistory(HISTORY_NEWER);
    SetDlgItemText(activeDialog, IDC_COMMAND, historyRing[historyCursor]);
}

// Outside the main window the arrow and page keys scroll the window that has the attention;
// only the help screen acts on them.
static void ScrollRequest(WPARAM code) { PostMessage(activeDialog, WM_VSCROLL, code, 0); }

// F1: the help over whichever window has the attention, which gets it back afterwards.
// Returns FALSE while the help is up already.
static BOOL OpenHelp(void) {
    HWND previousDialog;
    INT previousMode;

    if (helpOpen) return FALSE;
    previousDialog = activeDialog;
    previousMode = dialogMode;
    ShowQuickHelp(activeDialog);
    activeDialog = previousDialog;
    dialogMode = previousMode;
    return TRUE;
}

// Tab and Shift+Tab in the command line complete its last word; where nothing completes,
// and with Ctrl or Alt held, they move the focus as ever.
static BOOL CompleteWord(void) {
    if (GetFocus() != GetDlgItem(activeDialog, IDC_COMMAND)) return FALSE;
    if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return FALSE;
    return CompleteCommandLine(activeDialog, GetKeyState(VK_SHIFT) < 0 ? COMPLETE_BACKWARD : COMPLETE_FORWARD);
}

// Carries out a key of the table; FALSE when the key is to be passed on.
static BOOL ActOnKey(WPARAM key) {
    const BOOL inMain = dialogMode == MODE_MAIN;

    switch (key) {
    case VK_ESCAPE:
        if (inMain) {
            EscapeMain();
            return TRUE;
        }
        if (dialogMode != MODE_HELP) return FALSE;
        PostMessage(activeDialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        return TRUE;
    case VK_PRIOR:
        if (inMain) return FALSE;
        ScrollRequest(SB_PAGEUP);
        return TRUE;
    case VK_NEXT:
        if (inMain) return FALSE;
        ScrollRequest(SB_PAGEDOWN);
        return TRUE;
    case VK_UP:
        if (inMain)
            HistoryUp();
        else
            ScrollRequest(SB_LINEUP);
        return TRUE;
    case VK_DOWN:
        if (inMain)
            HistoryDown();
        else
            ScrollRequest(SB_LINEDOWN);
        return TRUE;
    case VK_F1:
        return OpenHelp();
    case VK_F10:
        if (!inMain) return FALSE;
        RestoreDefaultSize(activeDialog);
        return TRUE;
    case VK_TAB:
        return inMain && CompleteWord();
    case VK_F7:
        if (!inMain) return FALSE;
        ShowHistoryList(activeDialog);
        return TRUE;
    case VK_F8:
        if (!inMain) return FALSE;
        RecallByPrefix(activeDialog);
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT CALLBACK KYBDHOOKFUNC(INT code, WPARAM wParam, LPARAM lParam) {
    // Only presses taken off the queue count; auto-repeats act like presses, and Shift, Ctrl
    // and Alt are not looked at.
    if (code == HC_ACTION && !((DWORD)lParam & KEY_RELEASED) && ActOnKey(wParam)) return 1;
    return CallNextHookEx(keyboardHook, code, wParam, lParam);
}
