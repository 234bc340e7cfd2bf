// Completing the word before the caret on Tab: a program name as the first word of a
// command, a DOS path after it.
#ifndef VINTO_INTERP_COMPLETE_H
#define VINTO_INTERP_COMPLETE_H

#include "app/shared.h"

// The most choices one Tab offers; the first ones in order of their names are kept.
#define COMPLETION_CHOICES_MAX 256
// Whether Tab or Shift+Tab was pressed.
#define COMPLETE_FORWARD 0
#define COMPLETE_BACKWARD 1

// Tab in the command line of the main window, with the caret at the end of the line and
// nothing selected. The word before the caret (after the last blank outside double quotes,
// quotes taken off) is completed:
// - as the first word of a command (at the line's start or after a ";"): the built-ins and
//   the programs the launcher would find in the current directory and along PATH, files
//   with ".exe", ".com", ".bat" or ".pif" named without it and host programs by their name;
// - otherwise, or when it holds a "\" or a drive: the names of its directory (the current
//   one when it names none), directories with a "\" behind, ".." as "..\", and for a lone
//   letter the drive of that letter.
// The line takes the first choice in order of the names, double-quoted when it holds a
// blank. While the line stays as completion left it, further Tabs go through the choices
// and Shift+Tab goes back. Returns FALSE, changing nothing, when the caret is elsewhere,
// the word is empty, nothing completes it, or (Shift+Tab) no round of choices is under
// way: the key then moves the focus as usual.
BOOL CompleteCommandLine(HWND mainWindow, INT direction);

// Forgets the choices of the last Tab: for tests that start the program again.
void ResetCompletionState(void);

#endif
