// The Quick Help screen: 44 lines of help, 23 at a time, scrolled by its own scroll bar.
#ifndef VINTO_DIALOGS_HELP_H
#define VINTO_DIALOGS_HELP_H

#include "platform/win16.h"

// Runs the screen modally; returns 0.
INT ShowQuickHelp(HWND owner);

#endif
