// The alarm.
#include "alarm/alarm.h"

// FIXME: the alarm is not there yet.
INT CheckAlarm(void) { return 0; }
void HandleAlarmButton(HWND) {}
void ShowAlarmNotice(HWND) {}
