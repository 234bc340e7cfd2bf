// The main window: a narrow dialog with the command edit box and a row of buttons.
#ifndef VINTO_APP_MAIN_WINDOW_H
#define VINTO_APP_MAIN_WINDOW_H

#include "platform/win16.h"

extern INT startupPhase;

BOOL CALLBACK FNMAINDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

// Back to the state at program start, for tests.
void ResetMainWindowState(void);

#endif
