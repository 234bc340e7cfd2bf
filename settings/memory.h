// The ten memory buttons of the main window: recall a stored command line into the edit
// box, or store the edit box's text, asking before a stored line is replaced.
#ifndef VINTO_SETTINGS_MEMORY_H
#define VINTO_SETTINGS_MEMORY_H

#include "platform/win16.h"

// Button id (200 to 209) of the main window: with nothing but blanks in the command edit
// box, puts the button's stored line there; with text, stores it under the button (asking
// "Replace command" first when the slot holds a line) and sets settingsDirty. The file is
// written only by the next save. Ends with the focus in the edit box.
void HandleMemoryButton(HWND mainWindow, INT id);

#endif
