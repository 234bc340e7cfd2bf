// The alarm dialog's template "Alarm": the date and time fields, the message or command
// line, the command check box and the ten memory buttons.
#include "resources/resources.h"

#include "alarm/alarm_dialog.h"

namespace {

#define CONTROL WS_VISIBLE
// Each date and time field is a bordered edit box on the row at y 11, 11 units high; x and cx are
// its left edge and width, chosen so that neighbours touch: hour at 95 plus 12 gives 107, where
// minute begins, and minute ends at 119, where second begins.
#define FIELD(id, x, cx) {"EDIT", "", id, x, 11, cx, 11, CONTROL | WS_BORDER | WS_TABSTOP}
// Memory button k takes the ID IDC_ALARM_MEMORY_FIRST + k and sits at x 111 + 8k, 7 units wide:
// button 9 starts at 183 and ends at 190, inside the dialog's width of 193.
#define MEMORY_BUTTON(k, label) \
    {"BUTTON", label, IDC_ALARM_MEMORY_FIRST + (k), 111 + 8 * (k), 42, 7, 9, CONTROL | WS_TABSTOP}

const platform::DialogItemTemplate alarmItems[] = {
    FIELD(IDC_ALARM_MONTH, 21, 14),
    FIELD(IDC_ALARM_DAY, 35, 13),
    FIELD(IDC_ALARM_HOUR, 95, 12),
    FIELD(IDC_ALARM_MINUTE, 107, 12),
    FIELD(IDC_ALARM_SECOND, 119, 12),
    {"EDIT", "Your Message Here", IDC_ALARM_TEXT, 1, 25, 191, 12,
     CONTROL | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {"BUTTON", "OK", IDOK, 139, 7, 25, 13, CONTROL | WS_TABSTOP},
    {"BUTTON", "Cancel", IDCANCEL, 167, 7, 25, 13, CONTROL | WS_TABSTOP},
    {"STATIC", "Date:  Mo Day     Time: (24hr)Hr Min Sec", -1, 2, 2, 133, 8, CONTROL | SS_LEFT | WS_GROUP},
    {"BUTTON", "", IDC_ALARM_COMMAND, 36, 41, 7, 12, CONTROL | WS_TABSTOP | BS_AUTOCHECKBOX | BS_LEFTTEXT},
    MEMORY_BUTTON(0, "0"),
    MEMORY_BUTTON(1, "1"),
    MEMORY_BUTTON(2, "2"),
    MEMORY_BUTTON(3, "3"),
    MEMORY_BUTTON(4, "4"),
    MEMORY_BUTTON(5, "5"),
    MEMORY_BUTTON(6, "6"),
    MEMORY_BUTTON(7, "7"),
    MEMORY_BUTTON(8, "8"),
    MEMORY_BUTTON(9, "9"),
    {"STATIC", "Command", -1, 2, 43, 34, 7, CONTROL | SS_LEFT | WS_GROUP},
    {"STATIC", "OR select mem:", -1, 57, 43, 52, 7, CONTROL | SS_LEFT | WS_GROUP},
};

}  // namespace

// The item count is worked out from the size of alarmItems, so adding or removing an item needs no
// change here.
const platform::DialogTemplate alarmDialogTemplate = {
    "Alarm",
    "Vinto Alarm",
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    41,
    20,
    193,
    54,
    alarmItems,
    static_cast<INT>(sizeof alarmItems / sizeof alarmItems[0]),
};
