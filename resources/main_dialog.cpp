// The main window's dialog template "Vinto" and the icon "Vinto".
#include "resources/resources.h"

#include "app/shared.h"

namespace {

// Every visible item's style starts from CONTROL; the hidden execute button below leaves it out,
// and without WS_VISIBLE it is never drawn.
#define CONTROL WS_VISIBLE
// Button k takes the ID IDC_MEMORY_FIRST + k and sits 8 units right of button k - 1, from x 108,
// each 7 by 9: button 9 lands at x 180 and ends at 187, clear of the &M button at 192. The '&' in
// each label marks the character that serves as its keyboard shortcut.
#define MEMORY_BUTTON(k, label) {"BUTTON", label, IDC_MEMORY_FIRST + (k), 108 + 8 * (k), 16, 7, 9, CONTROL | WS_TABSTOP}

// The command line spans x 1 to 225 of the 226-unit-wide window. The Wait and Top check boxes have
// no text of their own: each is labelled by the STATIC just left of it, and Wait's label runs from
// 40 plus 16 to 56, where its box begins.
const platform::DialogItemTemplate mainItems[] = {
    {"EDIT", "", IDC_COMMAND, 1, 1, 224, 13, CONTROL | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {"BUTTON", "D&irS", IDC_DIRS, 1, 15, 18, 10, CONTROL | WS_TABSTOP},
    {"BUTTON", "&DOS", IDC_DOS, 21, 15, 18, 10, CONTROL | WS_TABSTOP},
    {"BUTTON", "", IDC_WAIT, 56, 17, 7, 7, CONTROL | BS_AUTOCHECKBOX | BS_LEFTTEXT},
    {"STATIC", "Wait", -1, 40, 16, 16, 8, CONTROL | SS_LEFT | WS_GROUP},
    {"BUTTON", "", IDC_TOP, 80, 17, 7, 7, CONTROL | BS_AUTOCHECKBOX | BS_LEFTTEXT},
    {"STATIC", "Top", -1, 67, 16, 12, 8, CONTROL | SS_LEFT | WS_GROUP},
    {"STATIC", "Mem", -1, 91, 16, 16, 8, CONTROL | SS_LEFT | WS_GROUP},
    MEMORY_BUTTON(0, "&0"),
    MEMORY_BUTTON(1, "&1"),
    MEMORY_BUTTON(2, "&2"),
    MEMORY_BUTTON(3, "&3"),
    MEMORY_BUTTON(4, "&4"),
    MEMORY_BUTTON(5, "&5"),
    MEMORY_BUTTON(6, "&6"),
    MEMORY_BUTTON(7, "&7"),
    MEMORY_BUTTON(8, "&8"),
    MEMORY_BUTTON(9, "&9"),
    {"BUTTON", "&M", IDC_SAVE, 192, 16, 7, 9, CONTROL | WS_TABSTOP},
    {"BUTTON", "&Alarm", IDC_ALARM, 204, 15, 21, 10, CONTROL | WS_TABSTOP},
    // Enter presses this hidden default button, which runs the command line.
    {"BUTTON", "ICR", IDC_EXECUTE, 88, 21, 4, 4, BS_DEFPUSHBUTTON},
    // Below the window's normal height: seen only in a tall window.
    {"BUTTON", "Close", IDC_CLOSE, 90, 118, 23, 10, CONTROL | WS_TABSTOP},
};

}  // namespace

// Position (9, 47) and size 226 by 26 in dialog units; WS_THICKFRAME lets the user resize the
// window, which is how the Close button at y 118 can come into view. The item count comes from the
// array's size, so items added to mainItems need no change here.
const platform::DialogTemplate mainDialogTemplate = {
    "Vinto",
    "Vinto",
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX,
    9,
    47,
    226,
    26,
    mainItems,
    static_cast<INT>(sizeof mainItems / sizeof mainItems[0]),
};

// A little window with a command prompt in it.
const platform::IconResource vintoIcon = {
    "Vinto",
    {
        "................................",
        "................................",
        "................................",
        ".000000000000000000000000000000.",
        ".044444444444444444444444444448.",
        ".047777444444444444444444477748.",
        ".047007444444444444444444470748.",
        ".047777444444444444444444477748.",
        ".044444444444444444444444444448.",
        ".077777777777777777777777777778.",
        ".077000000000000000000000000778.",
        ".077000000000000000000000000778.",
        ".077000000000000000000000000778.",
        ".07700AA00000000000000000000778.",
        ".077000AA0000000000000000000778.",
        ".0770000AA000000000000000000778.",
        ".07700000AA00000000000000000778.",
        ".0770000AA000000000000000000778.",
        ".077000AA0000000000000000000778.",
        ".07700AA0000AAAAAA0000000000778.",
        ".07700000000AAAAAA0000000000778.",
        ".077000000000000000000000000778.",
        ".077000000000000000000000000778.",
        ".077000000000000000000000000778.",
        ".077000000000000000000000000778.",
        ".077000000000000000000000000778.",
        ".077777777777777777777777777778.",
        ".077777777777777777777777777778.",
        ".088888888888888888888888888888.",
        "..88888888888888888888888888888.",
        "................................",
        "................................"
    },
};
