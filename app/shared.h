// Program-wide state that several of Vinto's modules read and write: the windows, the
// keyboard's attention, the options, the command line being run and the one alarm.
#ifndef VINTO_APP_SHARED_H
#define VINTO_APP_SHARED_H

#include "platform/win16.h"

// Every text line (command lines, memory commands, history entries, alarm text) fits
// 127 characters and its NUL.
#define TEXT_LINE_SIZE 128

// Main window controls
#define IDC_COMMAND 102
#define IDC_EXECUTE 103
#define IDC_DIRS 104
#define IDC_DOS 105
#define IDC_WAIT 109
#define IDC_TOP 115
#define IDC_SAVE 122
#define IDC_ALARM 125
#define IDC_CLOSE 126
#define IDC_MEMORY_FIRST 200
#define IDC_MEMORY_LAST 209
#define MEMORY_SLOT_COUNT 10

// Which of the program's windows has the keyboard's attention.
#define MODE_MAIN 0
#define MODE_SELDIR 1
#define MODE_HELP 2
#define MODE_ALARM 3
#define MODE_MSGBOX 4
#define MODE_CLOSING 5
#define MODE_HISTORY 6  // the list of recent lines (F7)

// Result codes of one command. Launch failures are minus the platform's error code.
#define CMD_DONE 1
#define CMD_FAILED (-1)
#define CMD_NOT_BUILTIN 0

#define WM_ALARMNOTICE (WM_USER + 200)
#define ALARM_TIMER_ID 1

typedef struct tagALARMSETTING {
    INT armed;
    INT runsCommand;
    INT hour;
    INT minute;
    INT second;
    INT month;
    INT day;
    INT year;
    char text[TEXT_LINE_SIZE];
} ALARMSETTING;

extern HWND mainDialog;
extern HINSTANCE appInstance;
extern INT shellMode;
extern HHOOK keyboardHook;
extern INT dialogMode;
extern HWND activeDialog;
extern INT settingsDirty;
extern INT waitAfterDos;
extern INT stayOnTop;
extern char memorySlots[MEMORY_SLOT_COUNT][TEXT_LINE_SIZE];
extern char errorTitle[TEXT_LINE_SIZE];
extern INT historyFresh;
extern INT helpOpen;
extern ALARMSETTING AlarmSetting;

// Back to the state at program start: for tests that run the program more than once.
void ResetSharedState(void);

#endif
