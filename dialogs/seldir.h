// The Select Directory dialog: walk drives and directories; OK keeps the place reached,
// Cancel goes back to where the dialog started.
#ifndef VINTO_DIALOGS_SELDIR_H
#define VINTO_DIALOGS_SELDIR_H

#include "platform/win16.h"

// Runs the dialog modally; 1 after OK, 0 after Cancel or when it cannot be shown.
INT ShowSelectDirectory(HWND owner);

#endif
