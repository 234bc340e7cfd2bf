// The Quick Help screen: 44 lines of help, 23 at a time, scrolled by its own scroll bar.
#ifndef VINTO_DIALOGS_HELP_H
#define VINTO_DIALOGS_HELP_H

#include "platform/win16.h"

#define HELP_LINE_COUNT 44
#define HELP_LINES_SHOWN 23
#define HELP_LINE_PITCH 17  // pixels from one line to the next
#define HELP_LEFT_MARGIN 8  // pixels
#define HELP_TOP_LINE_MAX (HELP_LINE_COUNT - HELP_LINES_SHOWN)

extern const char* const helpLines[HELP_LINE_COUNT];
// The line drawn at the top; 0 to HELP_TOP_LINE_MAX, kept from one opening to the next.
extern INT helpTopLine;

// Runs the screen modally, owned by `owner`, with helpOpen set while it is up. Returns 0,
// also when the screen cannot be shown. The caller puts activeDialog and dialogMode back.
INT ShowQuickHelp(HWND owner);

BOOL CALLBACK FNHELPSCRDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

// Back to the top line, as at program start: for tests that run the program more than once.
void ResetHelpState(void);

#endif
