// The main window: the dialog procedure with its ten messages and its button table,
// painting with the information panel and the icon, the start-up phase that keeps the
// placement from the settings file from counting as a change, dropped files, and closing.
#include "app/main_window.h"

#include "alarm/alarm.h"
#include "app/geometry.h"
#include "app/shared.h"
#include "dialogs/seldir.h"
#include "history/store.h"
#include "interp/execute.h"
#include "interp/launcher.h"
#include "settings/memory.h"
#include "settings/settings.h"

#define PANEL_FIRST_HEIGHT 80
#define PANEL_LINE_COUNT 12
#define PANEL_LEFT 8
#define PANEL_TOP 64
#define PANEL_PITCH 17
#define DROP_NAME_SIZE 128
#define DROP_SEPARATOR " ;"
#define DROP_SEPARATOR_LENGTH 2
#define COMMAND_TEXT_LIMIT 127

INT startupPhase;  // one of the STARTUP_ phases of main_window.h

// The last two lines stay empty: the "Close" button stands there.
static const char* const panelLines[PANEL_LINE_COUNT] = {
    "Vinto: a small command shell for every day.",
    "Type DOS commands in the box above and press Enter:",
    "cd, md, rd, del, ren, set, path and drive letters run here;",
    "dir and copy open a DOS window; anything else starts",
    "the program of that name, found along PATH.",
    "Several commands on one line are separated by ';'.",
    "",
    "Up and Down bring back the last 20 lines; Esc clears the line.",
    "The buttons 0 to 9 keep command lines for good.",
    "F1 shows the quick help, F10 the default size.",
    "",
    "",
};

static void PaintMainWindow(HWND window) {
    PAINTSTRUCT paint;
    HDC context;
    INT i;

    context = BeginPaint(window, &paint);
    if (WindowGeometry.height >= PANEL_FIRST_HEIGHT) {
        for (i = 0; i < PANEL_LINE_COUNT; ++i) {
            TextOut(context, PANEL_LEFT, (INT)(PANEL_TOP + PANEL_PITCH * i), panelLines[i], lstrlen(panelLines[i]));
        }
    }
    if (IsIconic(window)) {
        DefWindowProc(window, WM_ICONERASEBKGND, context, 0);
        DrawIcon(context, 0, 0, LoadIcon(appInstance, "Vinto"));
        SetWindowText(window, " ");  // the icon carries no title
    } else {
        UpdateCaption(window);
        FocusCommandLine(window);
    }
    if (startupPhase < STARTUP_SHOWN) ++startupPhase;
    EndPaint(window, &paint);
}

static void OnInitDialog(HWND window) {
    if (startupPhase == STARTUP_BEFORE_LOAD) {
        // What the box shows is what runs: no more than a line holds.
        SendDlgItemMessage(window, IDC_COMMAND, EM_LIMITTEXT, COMMAND_TEXT_LIMIT, 0);
        LoadSettings(window);
        // CreateDialog has not yet handed the window to WinMain, and the alarm needs it.
        mainDialog = window;
        if (AlarmSetting.armed) CheckAlarm();
        LoadHistory();
        startupPhase = STARTUP_LOADED;
        DragAcceptFiles(window, TRUE);
    }
    activeDialog = window;
    dialogMode = MODE_MAIN;
    UpdateCaption(window);
}

static void OnMove(HWND window) {
    if (startupPhase == STARTUP_BEFORE_LOAD || IsIconic(window)) return;
    if (startupPhase >= STARTUP_SHOWN) {
        SyncWindowRect(window, SYNC_RECORD);
        settingsDirty = 1;
    }
    if (startupPhase < STARTUP_SETTLED) ++startupPhase;
}

static void OnSize(HWND window) {
    if (startupPhase == STARTUP_BEFORE_LOAD || IsIconic(window)) return;
    if (startupPhase >= STARTUP_SHOWN) settingsDirty = 1;
    SyncWindowRect(window, SYNC_RECORD);
    if (WindowGeometry.height >= PANEL_FIRST_HEIGHT) SendMessage(mainDialog, WM_PAINT, 0, 0);
    SyncWindowRect(window, SYNC_APPLY);
}

static void OnSelectDirectory(HWND window) {
    if (ShowSelectDirectory(window)) UpdateCaption(window);
    activeDialog = window;
    dialogMode = MODE_MAIN;
    FocusCommandLine(window);
}

static void OnToggleWait(HWND window) {
    waitAfterDos = !waitAfterDos;
    settingsDirty = 1;
    FocusCommandLine(window);
}

static void OnToggleTop(HWND window) {
    stayOnTop = !stayOnTop;
    settingsDirty = 1;
    SetWindowPos(window, stayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
    FocusCommandLine(window);
}

static void OnSave(HWND window) {
    if (settingsDirty) SaveSettings();
    FocusCommandLine(window);
}

static void OnDefaultSize(HWND window) {
    RestoreDefaultSize(activeDialog);
    FocusCommandLine(window);
}

// Returns TRUE for the memory buttons, FALSE for everything else.
static BOOL OnCommand(HWND window, WPARAM id, LPARAM lParam) {
    // Commands that come from no control are ignored; the alarm sends 103 with 103 there.
    if (LOWORD(lParam) == 0) return FALSE;
    if (id >= IDC_MEMORY_FIRST && id <= IDC_MEMORY_LAST) {
        HandleMemoryButton(window, (INT)id);
        return TRUE;
    }
    switch (id) {
    case IDC_EXECUTE: ExecuteCommandLine(); break;
    case IDC_DIRS: OnSelectDirectory(window); break;
    case IDC_DOS: StartDosPrompt(window); break;
    case IDC_WAIT: OnToggleWait(window); break;
    case IDC_TOP: OnToggleTop(window); break;
    case IDC_SAVE: OnSave(window); break;
    case IDC_ALARM: HandleAlarmButton(window); break;
    case IDC_CLOSE: OnDefaultSize(window); break;
    default: break;
    }
    return FALSE;
}

// The close request: as the shell, refused while other programs run, and otherwise only
// after "Quit Windows?" is answered OK. Returns TRUE.
static BOOL OnClose(HWND window) {
    dialogMode = MODE_CLOSING;
    if (shellMode == 1) {
        if (GetNumTasks() != 1) {
            MessageBox(window,
                       "             Other tasks are still active.\n"
                       "Quit other applications before quiting Windows.",
                       "Notice:", MB_OK);
            dialogMode = MODE_MAIN;
            return TRUE;
        }
        if (MessageBox(window, "Quit Windows?", appTitle, MB_OKCANCEL) != IDOK) {
            dialogMode = MODE_MAIN;
            return TRUE;
        }
    }
    // A line whose error box waits would otherwise go on running with no window.
    EndExecutionForClose();
    if (settingsDirty) {
        SyncWindowRect(window, SYNC_RECORD);
        SaveSettings();
    }
    DragAcceptFiles(window, FALSE);
    DestroyWindow(window);
    PostQuitMessage(0);
    return TRUE;
}

// Whether a dropped name can join the command line without changing what it runs: ";"
// would split it, "<", ">" and "|" would redirect or pipe on the DOS road, and a control
// character (a line feed above all) has no place in a line that the settings file keeps.
static BOOL NameIsSafe(LPCSTR name) {
    for (; *name; ++name) {
        const BYTE c = (BYTE)*name;
        if (c == ';' || c == '"' || c == '<' || c == '>' || c == '|') return FALSE;
        if (c < ' ' || c == 127) return FALSE;
    }
    return TRUE;
}

static BOOL HasBlank(LPCSTR name) {
    for (; *name; ++name) {
        if (*name == ' ') return TRUE;
    }
    return FALSE;
}

// Dropped files join the command line as further commands, " ;" between them. The line
// never grows past the 127 characters an execution reads; a name holding ";" would split
// into a command of its own, so it is refused with a beep (as is any name NameIsSafe
// refuses), and a name with blanks goes in double quotes so that it stays one word.
static void OnDropFiles(HWND window, HDROP drop) {
    char text[TEXT_LINE_SIZE + 1];
    char name[DROP_NAME_SIZE];
    UINT count;
    UINT i;
    UINT nameLength;
    INT textLength;
    INT quoted;
    INT needed;

    count = DragQueryFile(drop, 0xFFFF, NULL, 0);
    for (i = 0; i < count; ++i) {
        nameLength = DragQueryFile(drop, i, NULL, 0);
        GetDlgItemText(window, IDC_COMMAND, text, TEXT_LINE_SIZE);
        textLength = lstrlen(text);
        if (nameLength + 1 > DROP_NAME_SIZE) continue;  // cannot fit whatever the line holds
        DragQueryFile(drop, i, name, (UINT)(nameLength + 1));
        if (!NameIsSafe(name)) {
            MessageBeep((UINT)-1);
            continue;
        }
        quoted = HasBlank(name);
        needed = (INT)(textLength + (INT)nameLength + (quoted ? 2 : 0) + (textLength ? DROP_SEPARATOR_LENGTH : 0));
        if (needed > COMMAND_TEXT_LIMIT) continue;
        if (textLength) lstrcat(text, DROP_SEPARATOR);
        if (quoted) lstrcat(text, "\"");
        lstrcat(text, name);
        if (quoted) lstrcat(text, "\"");
        SetDlgItemText(window, IDC_COMMAND, text);
    }
    DragFinish(drop);
    FocusCommandLine(window);
}

BOOL CALLBACK FNMAINDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
        PostQuitMessage(0);
        return FALSE;
    case WM_MOVE:
        OnMove(hDlg);
        return TRUE;
    case WM_SIZE:
        OnSize(hDlg);
        return TRUE;
    case WM_PAINT:
        PaintMainWindow(hDlg);
        return TRUE;
    case WM_INITDIALOG:
        OnInitDialog(hDlg);
        return FALSE;
    case WM_COMMAND:
        return OnCommand(hDlg, wParam, lParam);
    case WM_SYSCOMMAND:
        if ((wParam & SC_COMMAND_MASK) != SC_CLOSE) return FALSE;
        return OnClose(hDlg);
    case WM_TIMER:
        CheckAlarm();
        return FALSE;
    case WM_DROPFILES:
        OnDropFiles(hDlg, (HDROP)wParam);
        return FALSE;
    case WM_ALARMNOTICE:
        ShowAlarmNotice(hDlg);
        return FALSE;
    case WM_ENDSESSION:
        // Logging out, or a signal that ends the program: what changed is kept, as the "&M"
        // button keeps it, and nothing is asked.
        if (wParam && settingsDirty) {
            SyncWindowRect(hDlg, SYNC_RECORD);
            SaveSettings();
        }
        return TRUE;
    default:
        return FALSE;
    }
}

void ResetMainWindowState(void) { startupPhase = STARTUP_BEFORE_LOAD; }
