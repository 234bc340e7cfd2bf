// The main window's rectangle and caption. A window is either at most 79 pixels high (the
// command line and the button row) or at least 237 (with the information panel), never in
// between; the command edit box stretches to the window's width.
#include "app/geometry.h"

#include <cstring>

#include "app/shared.h"

#define HEIGHT_ONE_ROW 79
#define HEIGHT_SNAP_FIRST 80
#define HEIGHT_PAUSE_FIRST 100
#define HEIGHT_PANEL_FIRST 237
#define HEIGHT_NO_EDIT_LAYOUT 26
#define EDIT_MARGIN 12
#define EDIT_LEFT 2
#define EDIT_TOP 2
#define SNAP_PAUSE_MS 500
#define CAPTION_GAP "        "
#define CUT_MARK "..."
#define CUT_MARK_LENGTH 3
#define DRIVE_LENGTH 2  // the letter and the colon

WINDOWGEOMETRY WindowGeometry;
char currentDir[CURRENT_DIR_SIZE];
char driveSpec[DRIVE_SPEC_SIZE] = "*.*";
char captionText[CAPTION_SIZE];
char appTitle[APP_TITLE_LENGTH + 1] = "Vinto Command Shell";

static void RecordWindowRect(HWND window) {
    RECT rect;
    if (IsIconic(window)) return;  // the last normal rectangle stays recorded
    GetWindowRect(window, &rect);
    WindowGeometry.left = rect.left;
    WindowGeometry.top = rect.top;
    WindowGeometry.right = rect.right;
    WindowGeometry.bottom = rect.bottom;
    WindowGeometry.width = (INT)(rect.right - rect.left);
    WindowGeometry.height = (INT)(rect.bottom - rect.top);
}

// The edge of a span of `size` moved into [low, high), or to low when it does not fit.
static INT PlaceWithin(INT start, INT size, INT low, INT high) {
    if (start + size > high) start = (INT)(high - size);
    if (start < low) start = low;
    return start;
}

void KeepOnScreen(WINDOWGEOMETRY* rect) {
    RECT area = {rect->left, rect->top, (INT)(rect->left + rect->width), (INT)(rect->top + rect->height)};
    MONITORINFO monitor;

    if (MonitorFromRect(&area, MONITOR_DEFAULTTONULL)) return;
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfo(MonitorFromRect(&area, MONITOR_DEFAULTTONEAREST), &monitor)) return;
    rect->left = PlaceWithin(rect->left, rect->width, monitor.rcWork.left, monitor.rcWork.right);
    rect->top = PlaceWithin(rect->top, rect->height, monitor.rcWork.top, monitor.rcWork.bottom);
    rect->right = (INT)(rect->left + rect->width);
    rect->bottom = (INT)(rect->top + rect->height);
}

void SyncWindowRect(HWND window, INT mode) {
    HWND edit;
    RECT editClient;

    if (mode == SYNC_RECORD || mode == SYNC_RECORD_APPLY) RecordWindowRect(window);
    if (mode <= SYNC_RECORD) return;

    // A height dragged well into the forbidden band pauses before it snaps, so the user
    // sees the snap was deliberate. The pause handles no messages but burns no processor.
    if (WindowGeometry.height >= HEIGHT_PAUSE_FIRST && WindowGeometry.height < HEIGHT_PANEL_FIRST) {
        Sleep(SNAP_PAUSE_MS);
    }
    if (WindowGeometry.height >= HEIGHT_SNAP_FIRST && WindowGeometry.height < HEIGHT_PANEL_FIRST) {
        WindowGeometry.height = HEIGHT_ONE_ROW;
    }
    MoveWindow(window, WindowGeometry.left, WindowGeometry.top, WindowGeometry.width, WindowGeometry.height, TRUE);

    edit = GetDlgItem(window, IDC_COMMAND);
    if (!edit) return;
    GetClientRect(edit, &editClient);
    if (editClient.right == WindowGeometry.width - EDIT_MARGIN || WindowGeometry.height <= HEIGHT_NO_EDIT_LAYOUT) {
        return;
    }
    ShowWindow(edit, SW_HIDE);
    MoveWindow(edit, EDIT_LEFT, EDIT_TOP, (INT)(WindowGeometry.width - EDIT_MARGIN), editClient.bottom, FALSE);
    ShowWindow(edit, SW_SHOW);
}

void RestoreDefaultSize(HWND window) {
    SyncWindowRect(window, SYNC_RECORD);
    WindowGeometry.width = DEFAULT_WIDTH;
    WindowGeometry.height = DEFAULT_HEIGHT;
    SyncWindowRect(window, SYNC_APPLY);
}

// A path longer than currentDir holds shows its end, where the user is, behind "...".
static void TakeDirectory(LPCSTR directory) {
    const INT length = lstrlen(directory);

    if (length < CURRENT_DIR_SIZE) {
        lstrcpy(currentDir, directory);
        return;
    }
    lstrcpy(currentDir, CUT_MARK);
    lstrcat(currentDir, directory + length - (CURRENT_DIR_SIZE - 1 - CUT_MARK_LENGTH));
}

void UpdateCaption(HWND window) {
    char directory[DIR_PATH_SIZE];
    INT length;

    // A directory that cannot be read leaves the caption on the last one that could.
    if (DosGetCurrentDir(directory, sizeof directory) == 0) {
        lstrcpyn(driveSpec, directory, DRIVE_LENGTH + 1);
        TakeDirectory(directory);
    }
    AnsiLower(currentDir);
    AnsiLower(driveSpec);

    lstrcpy(captionText, currentDir);
    lstrcat(captionText, CAPTION_GAP);
    lstrcat(captionText, appTitle);
    length = lstrlen(captionText);
    while (length < CAPTION_SIZE - 1) captionText[length++] = ' ';
    captionText[length] = '\0';
    SetWindowText(window, captionText);
}

void FocusCommandLine(HWND window) { SetFocus(GetDlgItem(window, IDC_COMMAND)); }

void ResetGeometryState(void) {
    std::memset(&WindowGeometry, 0, sizeof WindowGeometry);
    currentDir[0] = '\0';
    lstrcpy(driveSpec, "*.*");
    captionText[0] = '\0';
}
