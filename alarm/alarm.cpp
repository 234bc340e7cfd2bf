// The one alarm on time: timer 1 of the main window ticks towards it, and when it is due it
// beeps, then shows its message or runs its command line, and is disarmed.
#include "alarm/alarm.h"

#include "alarm/alarm_dialog.h"
#include "app/geometry.h"
#include "app/shared.h"
#include "settings/settings.h"

#define MINUTE_MS 60000
#define SECOND_MS 1000
#define DAY_SECONDS 86400L
#define BEEP_COUNT 15
#define BEEP_SPACING_MS 50

char alarmNoticeText[ALARM_NOTICE_SIZE];

// The alarm's time and date, "9:05:00  03/03/2027" and two line feeds, into the notice text.
static void FormatTimeLine(LPSTR text) {
    wsprintf(text, "%d:%02d:%02d  %02d/%02d/%d\n\n", AlarmSetting.hour, AlarmSetting.minute, AlarmSetting.second,
             AlarmSetting.month, AlarmSetting.day, AlarmSetting.year);
}

void SoundAlarmBeeps(void) {
    DWORD start;
    DWORD waited;
    INT i;

    for (i = 0; i < BEEP_COUNT; ++i) {
        start = GetTickCount();
        // Sleeping, not spinning: the user's other programs keep the processor meanwhile.
        while ((waited = GetTickCount() - start) < BEEP_SPACING_MS) Sleep(BEEP_SPACING_MS - waited);
        MessageBeep((UINT)-1);
    }
}

static void ReportTimerFailure(void) {
    MessageBox(mainDialog,
               "The system or other applications are using all\n"
               "available system timers. Restart alarm later!",
               "Alarm Error", MB_OK);
}

// Sets timer 1 to tick after the given time; reports when the system has no timer left.
static void StartAlarmTimer(UINT interval) {
    if (!SetTimer(mainDialog, ALARM_TIMER_ID, interval, NULL)) ReportTimerFailure();
}

// The alarm is disarmed as it fires, not when its notice or its line is done: while an
// error box of its line is up the main window stays usable, and an alarm entered there is
// a new one that this firing must leave armed.
static void FireAlarm(void) {
    SoundAlarmBeeps();
    AlarmSetting.armed = 0;
    if (AlarmSetting.runsCommand == 1) {
        // 103 where a button would pass its handle: the main window runs commands only from controls.
        SetDlgItemText(mainDialog, IDC_COMMAND, AlarmSetting.text);
        SendMessage(mainDialog, WM_COMMAND, IDC_EXECUTE, MAKELONG(IDC_EXECUTE, 0));
    } else {
        SendMessage(mainDialog, WM_ALARMNOTICE, 0, 0);
    }
    SaveSettings();
}

// Whether the alarm's date lies after today's.
static BOOL AlarmDayIsLater(void) {
    if (AlarmSetting.year != clockNow.year) return AlarmSetting.year > clockNow.year;
    if (AlarmSetting.month != clockNow.month) return AlarmSetting.month > clockNow.month;
    return AlarmSetting.day > clockNow.day;
}

// The clock is read afresh at every tick, so an alarm whose moment went by while the
// machine slept fires at the first tick after waking.
INT CheckAlarm(void) {
    LONG nowSeconds;
    LONG alarmSeconds;
    LONG ahead;

    if (AlarmSetting.armed == 0) return 0;
    ReadClockNow();
    nowSeconds = (LONG)clockNow.hour * 3600 + (LONG)clockNow.minute * 60 + clockNow.second;
    if (AlarmSetting.year != clockNow.year || AlarmSetting.month != clockNow.month ||
        AlarmSetting.day != clockNow.day) {
        // A later day's alarm is looked at every minute, and at midnight, so that it fires
        // on its day however long the program has run; a day gone by never comes.
        if (!AlarmDayIsLater()) return 0;
        KillTimer(mainDialog, ALARM_TIMER_ID);
        ahead = DAY_SECONDS - nowSeconds;
        StartAlarmTimer(ahead > 60 ? MINUTE_MS : (UINT)(ahead * SECOND_MS));
        return 0;
    }
    alarmSeconds = (LONG)AlarmSetting.hour * 3600 + (LONG)AlarmSetting.minute * 60 + AlarmSetting.second;
    KillTimer(mainDialog, ALARM_TIMER_ID);
    ahead = alarmSeconds - nowSeconds;
    if (ahead > 60) {
        StartAlarmTimer(MINUTE_MS);
        return 0;
    }
    if (ahead > 0) {
        StartAlarmTimer((UINT)(ahead * SECOND_MS));
        return 0;
    }
    FireAlarm();
    return 1;
}

void ShowAlarmNotice(HWND mainWindow) {
    INT previousMode;

    FormatTimeLine(alarmNoticeText);
    lstrcat(alarmNoticeText, AlarmSetting.text);
    KillTimer(mainWindow, ALARM_TIMER_ID);
    // The box belongs to the main window: above other programs only if the window is.
    if (stayOnTop == 0) {
        SetWindowPos(mainWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
    }
    // The keys go back to the window that had them: a notice over the Quick Help leaves
    // Esc to close the help, not to minimise the main window under it.
    previousMode = dialogMode;
    dialogMode = MODE_MSGBOX;
    MessageBox(mainWindow, alarmNoticeText, "Alarm Notice:", MB_OK | MB_ICONEXCLAMATION);
    dialogMode = previousMode;
    if (stayOnTop == 0) {
        SetWindowPos(mainWindow, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
    }
}

static void OpenAlarmDialog(HWND mainWindow) {
    ShowAlarmDialog(mainWindow);
    activeDialog = mainWindow;
    dialogMode = MODE_MAIN;
    FocusCommandLine(mainWindow);
}

// Asks about the alarm that is set: Yes opens the dialog for a new one, No keeps it, Cancel
// turns it off. A timer still running for it is left alone: its ticks find nothing armed.
static void AskAboutArmedAlarm(HWND mainWindow) {
    INT answer;

    lstrcpy(alarmNoticeText, "Alarm is already set to\r\n");
    FormatTimeLine(alarmNoticeText + lstrlen(alarmNoticeText));
    lstrcat(alarmNoticeText, AlarmSetting.text);
    lstrcat(alarmNoticeText, "\n\nContinue (Yes/No) or\nturn off (Cancel) alarm?");
    dialogMode = MODE_MSGBOX;
    answer = MessageBox(mainWindow, alarmNoticeText, "Alarm Notice", MB_YESNOCANCEL | MB_DEFBUTTON2);
    dialogMode = MODE_MAIN;
    switch (answer) {
    case IDYES:
        OpenAlarmDialog(mainWindow);
        return;
    case IDCANCEL:
        AlarmSetting.armed = 0;
        SyncWindowRect(mainDialog, SYNC_RECORD);
        SaveSettings();
        break;
    default:
        break;
    }
    FocusCommandLine(mainWindow);
}

void HandleAlarmButton(HWND mainWindow) {
    if (AlarmSetting.armed == 0) {
        OpenAlarmDialog(mainWindow);
        return;
    }
    AskAboutArmedAlarm(mainWindow);
}
