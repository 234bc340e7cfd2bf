// Recalling earlier lines beside Up and Down: F8 finds the newest line that begins with what
// is typed before the caret, F7 lists the lines to choose from.
#ifndef VINTO_HISTORY_RECALL_H
#define VINTO_HISTORY_RECALL_H

#include "platform/win16.h"

// The list dialog "HistList".
#define IDC_HISTORY_LIST 300

// F8 in the main window: puts into its command line the newest line of the history that
// begins with the text before the caret (letters in either case), leaving the caret where it
// was. Pressed again with nothing changed, it goes on with the next older such line, and
// after the oldest starts again from the newest. Each line is shown once a round; empty
// lines and the line the command line holds already are skipped. When no line matches, beeps and changes nothing. The ring's cursor and
// historyFresh stay as they are, so Up and Down go on as before.
void RecallByPrefix(HWND mainWindow);

// F7 in the main window: the history, oldest line at the top, in a small modal list with
// the newest line chosen. Enter (or a double click) puts the chosen line into the command
// line, Esc closes the list and changes nothing. With no line to show, only beeps. Sets
// activeDialog and dialogMode to the list while it is up and back to the main window after,
// and gives the focus back to the command line.
void ShowHistoryList(HWND mainWindow);

BOOL CALLBACK FNHISTORYDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

// Forgets what F8 showed last: for tests that start the program again.
void ResetRecallState(void);

#endif
