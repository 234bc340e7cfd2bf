// Program-wide state shared by Vinto's modules, all zero at start but where noted.
#include "app/shared.h"

#include <cstring>

HWND mainDialog;
HINSTANCE appInstance;
INT shellMode;
HHOOK keyboardHook;
INT dialogMode;
HWND activeDialog;
INT settingsDirty;
INT waitAfterDos;
INT stayOnTop;
char memorySlots[MEMORY_SLOT_COUNT][TEXT_LINE_SIZE];
char errorTitle[TEXT_LINE_SIZE];
INT historyFresh = 1;  // the first Up shows the newest entry
INT helpOpen;
ALARMSETTING AlarmSetting;

void ResetSharedState(void) {
    mainDialog = 0;
    appInstance = 0;
    shellMode = 0;
    keyboardHook = 0;
    dialogMode = MODE_MAIN;
    activeDialog = 0;
    settingsDirty = 0;
    waitAfterDos = 0;
    stayOnTop = 0;
    std::memset(memorySlots, 0, sizeof memorySlots);
    std::memset(errorTitle, 0, sizeof errorTitle);
    historyFresh = 1;
    helpOpen = 0;
    std::memset(&AlarmSetting, 0, sizeof AlarmSetting);
}
