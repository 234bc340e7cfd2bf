// The one alarm: keeping it on time with timer 1 of the main window, firing it, and the
// main window's Alarm button and notice.
#ifndef VINTO_ALARM_ALARM_H
#define VINTO_ALARM_ALARM_H

#include "platform/win16.h"

// Room for the question, the longest of the two alarm boxes' texts, with a 127-character text.
#define ALARM_NOTICE_SIZE 256

// The text of the alarm's notice and of its question, shared by both boxes.
extern char alarmNoticeText[ALARM_NOTICE_SIZE];

// Looks at the armed alarm (nothing at all when none is armed). For another day: returns 0
// and leaves timer 1 as it is. For today: sets timer 1 to tick in a minute, or at the alarm's
// second in its last minute, and returns 0; a timer the system refuses is reported in the
// "Alarm Error" box and the alarm waits. When due or past: fires it (15 beeps, then the
// notice or the command line run as if typed), disarms it, saves the settings and returns 1.
INT CheckAlarm(void);
// 15 beeps 50 ms apart; the program handles nothing meanwhile.
void SoundAlarmBeeps(void);
// The main window's Alarm button: the alarm dialog, or, over an armed alarm, the question
// whether to keep it (No), enter a new one (Yes) or turn it off (Cancel, saved at once).
// Ends with the focus in the command line.
void HandleAlarmButton(HWND mainWindow);
// WM_ALARMNOTICE: shows the alarm's time and message in a box above every window.
void ShowAlarmNotice(HWND mainWindow);

#endif
