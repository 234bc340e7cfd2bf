// The ten memory buttons of the main window: recall a stored command line into the edit
// box, or store the edit box's text, asking before a stored line is replaced.
#ifndef VINTO_SETTINGS_MEMORY_H
#define VINTO_SETTINGS_MEMORY_H

#include "platform/win16.h"

void HandleMemoryButton(HWND mainWindow, INT id);

#endif
