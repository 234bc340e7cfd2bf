// The settings file "Vinto.INI" in the Windows directory: the memory commands, the Wait
// and Top options, the main window's rectangle and the alarm.
#ifndef VINTO_SETTINGS_SETTINGS_H
#define VINTO_SETTINGS_SETTINGS_H

#include "platform/win16.h"

// Reads the settings file once, while the main window initialises: fills the memory slots,
// sets the Wait and Top check boxes, places the window and re-arms a saved alarm. Without
// a file every item keeps its start value; nothing is reported.
void LoadSettings(HWND mainWindow);
// Writes the whole file from the current state and clears settingsDirty; on failure says so
// in a box and leaves the old file and settingsDirty as they were.
void SaveSettings(void);

#endif
