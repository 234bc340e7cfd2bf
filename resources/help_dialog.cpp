// The Quick Help screen's template "HelpScr": the screen draws its text itself, beside its
// own scroll bar.
#include "resources/resources.h"

namespace {

const platform::DialogItemTemplate helpItems[] = {
    // Hidden and without text; nothing reacts to it.
    {"BUTTON", "", IDCANCEL, 3, 2, 24, 14, BS_PUSHBUTTON | WS_TABSTOP},
};

}  // namespace

const platform::DialogTemplate helpDialogTemplate = {
    "HelpScr",
    "Vinto Quick Help",
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_VSCROLL | DS_ABSALIGN,
    25,
    32,
    250,
    178,
    helpItems,
    static_cast<INT>(sizeof helpItems / sizeof helpItems[0]),
};
