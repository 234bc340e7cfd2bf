// The Quick Help screen.
#include "dialogs/help.h"

// FIXME: the help screen is not there yet.
INT ShowQuickHelp(HWND) { return 0; }
