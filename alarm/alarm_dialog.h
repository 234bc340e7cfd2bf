// The alarm dialog, where the user enters the one alarm: its date and time (the year
// follows from them), and a message to show or a command line to run.
#ifndef VINTO_ALARM_ALARM_DIALOG_H
#define VINTO_ALARM_ALARM_DIALOG_H

#include "alarm/alarm_time.h"
#include "platform/win16.h"

// Controls of the dialog
#define IDC_ALARM_MONTH 151
#define IDC_ALARM_DAY 152
#define IDC_ALARM_HOUR 153
#define IDC_ALARM_MINUTE 154
#define IDC_ALARM_SECOND 155
#define IDC_ALARM_TEXT 156
#define IDC_ALARM_COMMAND 160
#define IDC_ALARM_MEMORY_FIRST 250
#define IDC_ALARM_MEMORY_LAST 259

// A reading of the system clock, to the second.
typedef struct tagCLOCKREADING {
    INT year;
    INT month;
    INT day;
    INT hour;
    INT minute;
    INT second;
} CLOCKREADING;

// The latest reading: taken when the dialog opens and whenever an armed alarm is looked at.
extern CLOCKREADING clockNow;

// Reads the system date and time into clockNow.
void ReadClockNow(void);

// Runs the dialog over the owner window. Returns 1 after an OK that armed the alarm, 0
// after Cancel or closing; when the dialog cannot be made, says so in a box and returns 0.
INT ShowAlarmDialog(HWND owner);

BOOL CALLBACK FNALARMDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

// Reads the five fields, finds the year and checks the whole; when all is well, copies date,
// time and text into AlarmSetting (armed is left to the caller) and returns 1. A bad field
// gets a beep and the focus, and nothing changes: returns 0.
INT ReadAlarmFields(HWND hDlg);

// Shows a number with at least two digits ("07") in a control of the dialog.
void SetTwoDigitField(HWND hDlg, INT controlId, INT value);

#endif
