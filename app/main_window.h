// The main window: a narrow dialog with the command edit box and a row of buttons.
#ifndef VINTO_APP_MAIN_WINDOW_H
#define VINTO_APP_MAIN_WINDOW_H

#include "platform/win16.h"

// How far the start has come: moves and sizes count as the user's changes only from
// STARTUP_SHOWN on. Painting raises the phase up to STARTUP_SHOWN, moving up to STARTUP_SETTLED.
#define STARTUP_BEFORE_LOAD 0  // the settings are not loaded yet
#define STARTUP_LOADED 1       // loaded; the window is being placed
#define STARTUP_SHOWN 2        // painted or moved once
#define STARTUP_SETTLED 3      // moved again after that
extern INT startupPhase;

BOOL CALLBACK FNMAINDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

// Back to the state at program start, for tests.
void ResetMainWindowState(void);

#endif
