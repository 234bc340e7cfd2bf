// F8 and F7: finding a line of the history by its beginning, and choosing one from a list.
#include "history/recall.h"

#include "app/geometry.h"
#include "app/shared.h"
#include "history/ring.h"

// What the last F8 put into the command line: the entry, the text and the typed beginning.
// The next F8 goes on from there only while the command line still shows exactly that.
static INT recallIndex = -1;
static char recallShown[TEXT_LINE_SIZE];
static INT recallPrefixLength;
// The line chosen in the list, taken from the list itself: a line that runs while the list
// is up (the alarm's) may push the ring on meanwhile.
static char chosenLine[TEXT_LINE_SIZE];

// The ring index of the k-th entry held, counted from the newest (0) towards the oldest.
static INT EntryFromNewest(INT k) {
    INT index = historyNewest - k;
    return index < 0 ? (INT)(index + HISTORY_SIZE) : index;
}

// Whether a newer entry holds the same line: each line is shown once per round.
static BOOL ShownNewer(INT k) {
    INT newer;

    for (newer = 0; newer < k; ++newer) {
        if (lstrcmp(historyRing[EntryFromNewest(newer)], historyRing[EntryFromNewest(k)]) == 0) return TRUE;
    }
    return FALSE;
}

static BOOL BeginsWith(LPCSTR text, LPCSTR prefix, INT prefixLength) {
    char head[TEXT_LINE_SIZE];

    if (lstrlen(text) < prefixLength) return FALSE;
    lstrcpyn(head, text, prefixLength + 1);
    return lstrcmpi(head, prefix) == 0;
}

void RecallByPrefix(HWND mainWindow) {
    char text[TEXT_LINE_SIZE];
    char prefix[TEXT_LINE_SIZE];
    INT caret;
    INT start = 0;
    INT k;
    INT position;
    INT index;

    GetDlgItemText(mainWindow, IDC_COMMAND, text, TEXT_LINE_SIZE);
    caret = (INT)LOWORD(SendDlgItemMessage(mainWindow, IDC_COMMAND, EM_GETSEL, 0, 0));
    if (caret > lstrlen(text)) caret = (INT)lstrlen(text);
    if (recallIndex >= 0 && caret == recallPrefixLength && lstrcmp(text, recallShown) == 0) {
        for (k = 0; k < historyCount && EntryFromNewest(k) != recallIndex; ++k) {
        }
        start = k + 1;
    }
    lstrcpyn(prefix, text, caret + 1);
    for (k = 0; k < historyCount; ++k) {
        position = (INT)((start + k) % historyCount);
        index = EntryFromNewest(position);
        if (!historyRing[index][0] || lstrcmp(historyRing[index], text) == 0 || ShownNewer(position)) continue;
        if (!BeginsWith(historyRing[index], prefix, caret)) continue;
        SetDlgItemText(mainWindow, IDC_COMMAND, historyRing[index]);
        SendDlgItemMessage(mainWindow, IDC_COMMAND, EM_SETSEL, 0, MAKELPARAM(caret, caret));
        recallIndex = index;
        recallPrefixLength = caret;
        lstrcpy(recallShown, historyRing[index]);
        return;
    }
    MessageBeep(0);
}

void ShowHistoryList(HWND mainWindow) {
    DLGPROC dialogProc;
    INT chosen;

    dialogProc = (DLGPROC)MakeProcInstance((FARPROC)FNHISTORYDLGPROC, appInstance);
    chosen = DialogBox(appInstance, "HistList", mainWindow, dialogProc);
    FreeProcInstance((FARPROC)dialogProc);
    activeDialog = mainWindow;
    dialogMode = MODE_MAIN;
    if (chosen == -1) MessageBeep(0);  // nothing to list, or no room for the dialog
    if (chosen == 1) SetDlgItemText(mainWindow, IDC_COMMAND, chosenLine);
    FocusCommandLine(mainWindow);
}

// Fills the list, oldest line first; returns the number of rows.
static INT FillList(HWND list) {
    INT rows = 0;
    INT k;
    INT index;

    for (k = (INT)(historyCount - 1); k >= 0; --k) {
        index = EntryFromNewest(k);
        if (!historyRing[index][0]) continue;
        SendMessage(list, LB_ADDSTRING, 0, MakeFarPointer(historyRing[index]));
        rows++;
    }
    return rows;
}

static void OnInitDialog(HWND hDlg) {
    HWND list = GetDlgItem(hDlg, IDC_HISTORY_LIST);
    INT rows;

    activeDialog = hDlg;
    dialogMode = MODE_HISTORY;
    rows = FillList(list);
    if (rows == 0) {
        EndDialog(hDlg, -1);
        return;
    }
    SendMessage(list, LB_SETCURSEL, (WPARAM)(rows - 1), 0);
    SetFocus(list);
}

// Ends with 1 and the line in chosenLine, or 0 when no row is chosen.
static void OnChoose(HWND hDlg) {
    HWND list = GetDlgItem(hDlg, IDC_HISTORY_LIST);
    LONG row = SendMessage(list, LB_GETCURSEL, 0, 0);

    if (row < 0 || SendMessage(list, LB_GETTEXTLEN, (WPARAM)row, 0) >= TEXT_LINE_SIZE) {
        EndDialog(hDlg, 0);
        return;
    }
    SendMessage(list, LB_GETTEXT, (WPARAM)row, MakeFarPointer(chosenLine));
    EndDialog(hDlg, 1);
}

// The keyboard hook turns the arrow and page keys of every window but the main one into
// scroll requests: here they move the choice.
static void OnScroll(HWND hDlg, WPARAM code) {
    HWND list = GetDlgItem(hDlg, IDC_HISTORY_LIST);
    LONG count = SendMessage(list, LB_GETCOUNT, 0, 0);
    LONG row = SendMessage(list, LB_GETCURSEL, 0, 0);
    const LONG page = 5;

    switch (code) {
    case SB_LINEUP: row -= 1; break;
    case SB_LINEDOWN: row += 1; break;
    case SB_PAGEUP: row -= page; break;
    case SB_PAGEDOWN: row += page; break;
    default: return;
    }
    if (row < 0) row = 0;
    if (row >= count) row = count - 1;
    SendMessage(list, LB_SETCURSEL, (WPARAM)row, 0);
}

BOOL CALLBACK FNHISTORYDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        OnInitDialog(hDlg);
        return FALSE;  // the list has the focus already
    case WM_COMMAND:
        switch (wParam) {
        case IDOK: OnChoose(hDlg); return TRUE;
        case IDCANCEL: EndDialog(hDlg, 0); return TRUE;
        case IDC_HISTORY_LIST:
            if (HIWORD(lParam) == LBN_DBLCLK) OnChoose(hDlg);
            return TRUE;
        default: return FALSE;
        }
    case WM_VSCROLL:
        OnScroll(hDlg, wParam);
        return TRUE;
    case WM_SYSCOMMAND:
        if ((wParam & SC_COMMAND_MASK) != SC_CLOSE) return FALSE;
        EndDialog(hDlg, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

void ResetRecallState(void) {
    recallIndex = -1;
    recallShown[0] = '\0';
    recallPrefixLength = 0;
}
