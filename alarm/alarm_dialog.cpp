// The alarm dialog: the user's date, time and text become the one alarm, armed, saved and
// handed to the alarm's clock watch.
#include "alarm/alarm_dialog.h"

#include "alarm/alarm.h"
#include "app/geometry.h"
#include "app/shared.h"
#include "settings/settings.h"

#define TWO_DIGIT_SIZE 10
// Two characters and the NUL: only the first two characters of a field count.
#define FIELD_READ_SIZE 3

CLOCKREADING clockNow;

static const INT fieldControls[ALARM_FIELD_COUNT] = {
    0, IDC_ALARM_MONTH, IDC_ALARM_DAY, IDC_ALARM_HOUR, IDC_ALARM_MINUTE, IDC_ALARM_SECOND,
};

void ReadClockNow(void) {
    DOSDATE date;
    DOSTIME time;

    DosGetDate(&date);
    DosGetTime(&time);
    clockNow.year = (INT)date.year;
    clockNow.month = date.month;
    clockNow.day = date.day;
    clockNow.hour = time.hour;
    clockNow.minute = time.minute;
    clockNow.second = time.second;
}

void SetTwoDigitField(HWND hDlg, INT controlId, INT value) {
    char text[TWO_DIGIT_SIZE];

    wsprintf(text, "%02d", value);
    SetDlgItemText(hDlg, controlId, text);
}

static BOOL IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// The value of a field's first two characters, the ones that are not digits left out (so
// "7x", "x7" and " 7" are all 7); -1 when neither is a digit.
static INT FieldValue(HWND hDlg, INT controlId) {
    char text[FIELD_READ_SIZE];
    INT value = -1;
    INT i;

    GetDlgItemText(hDlg, controlId, text, FIELD_READ_SIZE);
    for (i = 0; i < 2 && text[i]; ++i) {
        if (!IsDigit(text[i])) continue;
        value = (INT)((value < 0 ? 0 : value * 10) + (text[i] - '0'));
    }
    return value;
}

static void RejectField(HWND hDlg, INT field) {
    MessageBeep((UINT)-1);
    SetFocus(GetDlgItem(hDlg, fieldControls[field]));
}

INT ReadAlarmFields(HWND hDlg) {
    const INT now[ALARM_FIELD_COUNT] = {
        clockNow.year, clockNow.month, clockNow.day, clockNow.hour, clockNow.minute, clockNow.second,
    };
    INT values[ALARM_FIELD_COUNT];
    INT field;
    INT bad;

    values[ALARM_YEAR] = clockNow.year;
    for (field = ALARM_MONTH; field < ALARM_FIELD_COUNT; ++field) {
        values[field] = FieldValue(hDlg, fieldControls[field]);
        if (values[field] < 0) {
            RejectField(hDlg, field);
            return 0;
        }
    }
    // An alarm is never set in the past: a moment of the year that has gone by means next year.
    for (field = ALARM_MONTH; field < ALARM_FIELD_COUNT; ++field) {
        if (values[field] == now[field]) continue;
        if (values[field] < now[field]) values[ALARM_YEAR] = (INT)(clockNow.year + 1);
        break;
    }
    bad = ValidateAlarmTime(values);
    if (bad != ALARM_VALID) {
        RejectField(hDlg, bad);
        return 0;
    }
    AlarmSetting.year = values[ALARM_YEAR];
    AlarmSetting.month = values[ALARM_MONTH];
    AlarmSetting.day = values[ALARM_DAY];
    AlarmSetting.hour = values[ALARM_HOUR];
    AlarmSetting.minute = values[ALARM_MINUTE];
    AlarmSetting.second = values[ALARM_SECOND];
    GetDlgItemText(hDlg, IDC_ALARM_TEXT, AlarmSetting.text, TEXT_LINE_SIZE);
    return 1;
}

static void OnInitDialog(HWND hDlg) {
    AlarmSetting.runsCommand = 0;  // the check box starts clear
    activeDialog = hDlg;
    dialogMode = MODE_ALARM;
    ReadClockNow();
    SetTwoDigitField(hDlg, IDC_ALARM_MONTH, clockNow.month);
    SetTwoDigitField(hDlg, IDC_ALARM_DAY, clockNow.day);
    SetTwoDigitField(hDlg, IDC_ALARM_HOUR, clockNow.hour);
    SetTwoDigitField(hDlg, IDC_ALARM_MINUTE, clockNow.minute);
    SetTwoDigitField(hDlg, IDC_ALARM_SECOND, clockNow.second);
}

static void OnMemoryButton(HWND hDlg, INT slot) {
    if (memorySlots[slot][0] == '\0') {
        MessageBox(hDlg, "No command stored for this memory button", "ERROR", MB_OK);
        return;
    }
    AlarmSetting.runsCommand = 1;
    CheckDlgButton(hDlg, IDC_ALARM_COMMAND, 1);
    SetDlgItemText(hDlg, IDC_ALARM_TEXT, memorySlots[slot]);
}

static void OnToggleCommand(HWND hDlg) {
    AlarmSetting.runsCommand = !AlarmSetting.runsCommand;
    SetDlgItemText(hDlg, IDC_ALARM_TEXT, AlarmSetting.runsCommand ? "Your Command Line Here" : "Your Message Here");
}

// The dialog ends before the save and the check, but is still on the screen while they run:
// an alarm due at once fires over it.
static void OnOk(HWND hDlg) {
    if (!ReadAlarmFields(hDlg)) return;
    AlarmSetting.armed = 1;
    EndDialog(hDlg, 1);
    SyncWindowRect(mainDialog, SYNC_RECORD);
    SaveSettings();
    CheckAlarm();
}

static BOOL OnCommand(HWND hDlg, WPARAM id) {
    if (id >= IDC_ALARM_MEMORY_FIRST && id <= IDC_ALARM_MEMORY_LAST) {
        OnMemoryButton(hDlg, (INT)(id - IDC_ALARM_MEMORY_FIRST));
        return TRUE;
    }
    switch (id) {
    case IDC_ALARM_COMMAND: OnToggleCommand(hDlg); return TRUE;
    case IDOK: OnOk(hDlg); return TRUE;
    case IDCANCEL: EndDialog(hDlg, 0); return TRUE;
    default: return FALSE;
    }
}

BOOL CALLBACK FNALARMDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        OnInitDialog(hDlg);
        return TRUE;
    case WM_COMMAND:
        return OnCommand(hDlg, wParam);
    case WM_SYSCOMMAND:
        if ((wParam & SC_COMMAND_MASK) != SC_CLOSE) return FALSE;
        EndDialog(hDlg, 0);
        return TRUE;
    default:
        // Up, Down, Page Up and Page Down come here as scroll messages: nothing to scroll.
        return FALSE;
    }
}

INT ShowAlarmDialog(HWND owner) {
    FARPROC dialogProc;
    INT result;

    dialogProc = MakeProcInstance((FARPROC)FNALARMDLGPROC, appInstance);
    result = DialogBox(appInstance, "Alarm", owner, (DLGPROC)dialogProc);
    FreeProcInstance(dialogProc);
    if (result == -1) {
        MessageBox(0, "Unable to display dialog", "System Error", MB_SYSTEMMODAL | MB_ICONHAND);
        return 0;
    }
    return result;
}
