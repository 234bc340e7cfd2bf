// The Select Directory dialog: the subdirectories of the current directory and the drives,
// each click moving the current drive and directory at once; Cancel goes back.
#include "dialogs/seldir.h"

#include "app/geometry.h"
#include "app/shared.h"

char dirListSpec[DIR_LIST_SPEC_SIZE];
char driveListSpec[DIR_LIST_SPEC_SIZE];
// Where the dialog opened, exactly as the host spells it and however long: currentDir is
// in lower case and holds 127 characters, and on a host that tells "Proj" from "proj" or
// goes deeper than that, going back by it would land somewhere else.
static char startDir[DIR_PATH_SIZE];

INT ShowSelectDirectory(HWND owner) {
    DLGPROC dialogProc;
    INT result;

    dialogProc = (DLGPROC)MakeProcInstance((FARPROC)FNSELDIRDLGPROC, appInstance);
    result = DialogBox(appInstance, "SelDir", owner, dialogProc);
    FreeProcInstance((FARPROC)dialogProc);
    if (result == -1) return 0;
    return result;
}

#define CURRENT_DIR_PATTERN "*.*"

static char LowerLetter(char c) { return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c; }

void RestoreDirectory(HWND hDlg) {
    // Not read into dirListSpec: a list that loses the focus as the dialog goes still
    // notifies, and would walk back to the place shown.
    char reached[DIR_LIST_SPEC_SIZE];
    char drive;

    GetDlgItemText(hDlg, IDC_SELDIR_PATH, reached, DIR_LIST_SPEC_SIZE);
    drive = LowerLetter(startDir[0]);
    if (drive < 'a' || drive > 'z') return;  // the dialog never found the current directory
    if (LowerLetter(reached[0]) != drive) DosSelectDrive(drive - 'a');
    DosChangeDir(startDir);
}

// The directory list shows the current directory's subdirectories; the static above it says
// where that is.
static void ListDirectories(HWND hDlg) {
    DlgDirList(hDlg, dirListSpec, IDC_SELDIR_DIRS, IDC_SELDIR_PATH, SELDIR_DIR_TYPES);
}

static void OnInitDialog(HWND hDlg) {
    activeDialog = hDlg;
    dialogMode = MODE_SELDIR;
    if (DosGetCurrentDir(startDir, DIR_PATH_SIZE) != 0) startDir[0] = '\0';
    // The list starts in the current directory itself, not in one named like currentDir.
    lstrcpy(dirListSpec, CURRENT_DIR_PATTERN);
    lstrcpyn(driveListSpec, driveSpec, DIR_LIST_SPEC_SIZE);
    ListDirectories(hDlg);
    DlgDirList(hDlg, driveListSpec, IDC_SELDIR_DRIVES, 0, SELDIR_DRIVE_TYPES);
}

// Any notification of a list acts: with nothing selected the buffer keeps its pattern, and
// the list is only read again.
static void OnDirectoryChosen(HWND hDlg) {
    DlgDirSelect(hDlg, dirListSpec, IDC_SELDIR_DIRS);
    ListDirectories(hDlg);
}

static void OnDriveChosen(HWND hDlg) {
    DlgDirSelect(hDlg, driveListSpec, IDC_SELDIR_DRIVES);
    DlgDirList(hDlg, driveListSpec, IDC_SELDIR_DRIVES, 0, SELDIR_DRIVE_TYPES);
    ListDirectories(hDlg);
}

static void OnOk(HWND hDlg) {
    GetDlgItemText(hDlg, IDC_SELDIR_PATH, currentDir, CURRENT_DIR_SIZE);
    EndDialog(hDlg, 1);
}

static void OnCancel(HWND hDlg) {
    RestoreDirectory(hDlg);
    EndDialog(hDlg, 0);
}

static BOOL OnCommand(HWND hDlg, WPARAM id) {
    switch (id) {
    case IDC_SELDIR_DIRS: OnDirectoryChosen(hDlg); return TRUE;
    case IDC_SELDIR_DRIVES: OnDriveChosen(hDlg); return TRUE;
    case IDOK: OnOk(hDlg); return TRUE;
    case IDCANCEL: OnCancel(hDlg); return TRUE;
    default: return FALSE;
    }
}

BOOL CALLBACK FNSELDIRDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    switch (message) {
    case WM_INITDIALOG:
        OnInitDialog(hDlg);
        return TRUE;
    case WM_COMMAND:
        return OnCommand(hDlg, wParam);
    case WM_SYSCOMMAND:
        if ((wParam & SC_COMMAND_MASK) != SC_CLOSE) return FALSE;
        OnCancel(hDlg);
        return TRUE;
    default:
        return FALSE;
    }
}
