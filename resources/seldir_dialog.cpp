// The Select Directory dialog's template "SelDir".
#include "resources/resources.h"

#include "dialogs/seldir.h"

namespace {

// Every control is visible; the group and tab-stop styles are added item by item.
#define CONTROL WS_VISIBLE
// Both list boxes keep their entries sorted, notify the dialog and have a scroll bar and a border.
#define LIST (CONTROL | LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER)

// Positions and sizes are in dialog units. The labels carry -1, no id of their own. The Drives
// label at 90,61 sits just above the drives list at 90,70.
const platform::DialogItemTemplate selDirItems[] = {
    {"STATIC", "Directory:", -1, 4, 5, 32, 8, CONTROL | SS_LEFT | WS_GROUP},
    {"STATIC", "", IDC_SELDIR_PATH, 4, 16, 122, 10, CONTROL | SS_LEFT | WS_BORDER | WS_GROUP},
    // No tab stop: the keyboard never reaches the directory list, only the mouse does.
    {"LISTBOX", "", IDC_SELDIR_DIRS, 4, 30, 79, 75, LIST},
    {"STATIC", "Drives:", -1, 90, 61, 33, 8, CONTROL | SS_LEFT | WS_GROUP},
    {"BUTTON", "OK", IDOK, 91, 30, 28, 12, CONTROL | BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "Cancel", IDCANCEL, 91, 45, 28, 12, CONTROL | BS_PUSHBUTTON | WS_TABSTOP},
    {"LISTBOX", "", IDC_SELDIR_DRIVES, 90, 70, 35, 31, LIST | WS_TABSTOP},
};

}  // namespace

// "SelDir" is the name a table lookup matches. DS_ABSALIGN makes 93,62 screen coordinates. The 129
// by 105 size holds the widest item (4 + 122 = 126) and the lowest (30 + 75 = 105).
const platform::DialogTemplate selDirDialogTemplate = {
    "SelDir",
    "Select Directory",
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_ABSALIGN,
    93,
    62,
    129,
    105,
    selDirItems,
    static_cast<INT>(sizeof selDirItems / sizeof selDirItems[0]),
};
