// The list of recent lines, template "HistList": it opens just below the command line.
#include "resources/resources.h"

#include "history/recall.h"

namespace {

#define CONTROL WS_VISIBLE

const platform::DialogItemTemplate historyItems[] = {
    {"LISTBOX", "", IDC_HISTORY_LIST, 2, 2, 220, 84,
     CONTROL | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {"BUTTON", "OK", IDOK, 136, 89, 40, 12, CONTROL | BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "Cancel", IDCANCEL, 182, 89, 40, 12, CONTROL | BS_PUSHBUTTON | WS_TABSTOP},
};

}  // namespace

const platform::DialogTemplate historyDialogTemplate = {
    "HistList",
    "History",
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    1,
    15,
    224,
    104,
    historyItems,
    static_cast<INT>(sizeof historyItems / sizeof historyItems[0]),
};
