// The settings file.
#include "settings/settings.h"

// FIXME: the settings file is not read or written yet.
void LoadSettings(HWND) {}
void SaveSettings(void) {}
