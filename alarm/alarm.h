// The one alarm: keeping it on time with timer 1 of the main window, firing it, and the
// main window's Alarm button and notice.
#ifndef VINTO_ALARM_ALARM_H
#define VINTO_ALARM_ALARM_H

#include "platform/win16.h"

// Looks at the armed alarm: schedules timer 1 towards it, or fires it when due (15 beeps,
// then the notice or the command line), disarming it and saving the settings. Returns 1
// when it fired.
INT CheckAlarm(void);
// The main window's Alarm button.
void HandleAlarmButton(HWND mainWindow);
// WM_ALARMNOTICE: shows the alarm's message.
void ShowAlarmNotice(HWND mainWindow);

#endif
