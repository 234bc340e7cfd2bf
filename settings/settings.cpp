// The settings file: thirteen lines in fixed columns that carry the memory commands, the
// options, the window's place and the alarm from one run to the next.
#include "settings/settings.h"

#include "alarm/alarm.h"
#include "app/geometry.h"
#include "app/shared.h"

#define CR 13
#define LF 10
#define NO_BYTE (-1)
#define LINE_END "\r\n"
#define LINE_END_LENGTH 2
#define SAVE_FAILED_TEXT "Unable to save configuration to Vinto.ini file"

// Where the file lives, and where its next content is written first; built by LoadSettings.
static char settingsPath[SETTINGS_PATH_SIZE];
static char settingsTempPath[SETTINGS_PATH_SIZE];
// The byte after a lone CR belongs to the next line; it waits here until that line is read.
static HFILE lookaheadFile = HFILE_ERROR;
static INT lookaheadByte = NO_BYTE;

// One byte of the file, or NO_BYTE at its end or when it cannot be read.
static INT ReadByte(HFILE file) {
    BYTE byte;

    if (lookaheadFile == file && lookaheadByte != NO_BYTE) {
        byte = (BYTE)lookaheadByte;
        lookaheadByte = NO_BYTE;
        return byte;
    }
    if (_lread(file, &byte, 1) != 1) return NO_BYTE;
    return byte;
}

INT ReadLine(HFILE file, LPSTR buffer, INT capacity) {
    INT length = 0;
    INT byte;

    for (;;) {
        byte = ReadByte(file);
        if (byte == NO_BYTE || byte == LF) break;
        if (byte == CR) {
            // A file edited elsewhere may end its lines with CR alone: keep what follows.
            byte = ReadByte(file);
            if (byte != LF && byte != NO_BYTE) {
                lookaheadFile = file;
                lookaheadByte = byte;
            }
            break;
        }
        if (length < capacity - 1) buffer[length++] = (char)byte;
    }
    if (capacity > 0) buffer[length] = '\0';
    return length;
}

INT ParseDigits(LPCSTR text, INT count) {
    INT value = 0;
    INT i;

    for (i = 0; i < count; ++i) value = (INT)(value * 10 + ((signed char)text[i] - '0'));
    return value;
}

static BOOL Contains(LPCSTR text, LPCSTR word) {
    INT i;

    for (; *text; ++text) {
        for (i = 0; word[i] && text[i] == word[i]; ++i) {
        }
        if (!word[i]) return TRUE;
    }
    return FALSE;
}

static BOOL StartsWith(LPCSTR text, LPCSTR word) {
    for (; *word; ++text, ++word) {
        if (*text != *word) return FALSE;
    }
    return TRUE;
}

// The Windows directory, then the file names; a root directory already ends with "\".
static void BuildSettingsPaths(void) {
    char directory[SETTINGS_DIR_SIZE];
    INT length;

    GetWindowsDirectory(directory, SETTINGS_DIR_SIZE);
    length = lstrlen(directory);
    if (length > 0 && directory[length - 1] == '\\') directory[length - 1] = '\0';
    lstrcpy(settingsPath, directory);
    lstrcat(settingsPath, "\\" SETTINGS_FILE_NAME);
    lstrcpy(settingsTempPath, directory);
    lstrcat(settingsTempPath, "\\" SETTINGS_TEMP_NAME);
}

static void ReadOptions(HWND mainWindow, LPCSTR line) {
    stayOnTop = Contains(line, "notop") ? 0 : 1;
    waitAfterDos = Contains(line, "nowait") ? 0 : 1;
    CheckDlgButton(mainWindow, IDC_WAIT, (UINT)waitAfterDos);
    CheckDlgButton(mainWindow, IDC_TOP, (UINT)stayOnTop);
}

// The saved place and the saved topmost state in one call. A line too short for the four
// fields was not written here, and a rectangle of no width or height (an older version
// saved one before the window had ever been placed) would leave a window nobody can see:
// either way the window stays where the template put it.
static void ReadWindowRect(HWND mainWindow, LPCSTR line) {
    HWND order = stayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST;
    WINDOWGEOMETRY saved;

    if (lstrlen(line) < RECT_LINE_LENGTH) {
        SetWindowPos(mainWindow, order, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        return;
    }
    saved.left = ParseDigits(line + RECT_LEFT_COLUMN, RECT_DIGITS);
    saved.right = ParseDigits(line + RECT_RIGHT_COLUMN, RECT_DIGITS);
    saved.width = (INT)(saved.right - saved.left);
    saved.top = ParseDigits(line + RECT_TOP_COLUMN, RECT_DIGITS);
    saved.bottom = ParseDigits(line + RECT_BOTTOM_COLUMN, RECT_DIGITS);
    saved.height = (INT)(saved.bottom - saved.top);
    if (saved.width <= 0 || saved.height <= 0) {
        SetWindowPos(mainWindow, order, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        return;
    }
    WindowGeometry = saved;
    SetWindowPos(mainWindow, order, WindowGeometry.left, WindowGeometry.top, WindowGeometry.width,
                 WindowGeometry.height, 0);
}

// Returns 1 when the line arms the alarm. Only the tag's own columns say whether it runs a
// command, so a message that mentions the tag stays a message.
static INT ReadAlarm(LPCSTR line) {
    INT length = lstrlen(line);

    if (length < ALARM_MIN_LENGTH) return 0;
    AlarmSetting.armed = 1;
    AlarmSetting.hour = ParseDigits(line + ALARM_HOUR_COLUMN, ALARM_FIELD_DIGITS);
    AlarmSetting.minute = ParseDigits(line + ALARM_MINUTE_COLUMN, ALARM_FIELD_DIGITS);
    AlarmSetting.second = ParseDigits(line + ALARM_SECOND_COLUMN, ALARM_FIELD_DIGITS);
    AlarmSetting.month = ParseDigits(line + ALARM_MONTH_COLUMN, ALARM_FIELD_DIGITS);
    AlarmSetting.day = ParseDigits(line + ALARM_DAY_COLUMN, ALARM_FIELD_DIGITS);
    AlarmSetting.year = ParseDigits(line + ALARM_YEAR_COLUMN, ALARM_YEAR_DIGITS);
    AlarmSetting.runsCommand =
        length >= ALARM_TEXT_COLUMN && StartsWith(line + ALARM_TAG_COLUMN, ALARM_TAG_COMMAND) ? 1 : 0;
    AlarmSetting.text[0] = '\0';
    if (length > ALARM_TEXT_COLUMN) lstrcpyn(AlarmSetting.text, line + ALARM_TEXT_COLUMN, TEXT_LINE_SIZE);
    return 1;
}

void LoadSettings(HWND mainWindow) {
    char line[SETTINGS_LINE_SIZE];
    HFILE file;
    INT k;
    INT rearm;

    BuildSettingsPaths();
    file = _lopen(settingsPath, OF_READ);
    if (file == HFILE_ERROR) return;
    lookaheadFile = file;
    lookaheadByte = NO_BYTE;

    for (k = 0; k < MEMORY_SLOT_COUNT; ++k) ReadLine(file, memorySlots[k], TEXT_LINE_SIZE);
    ReadLine(file, line, SETTINGS_LINE_SIZE);
    ReadOptions(mainWindow, line);
    ReadLine(file, line, SETTINGS_LINE_SIZE);
    ReadWindowRect(mainWindow, line);
    ReadLine(file, line, SETTINGS_LINE_SIZE);
    rearm = ReadAlarm(line);
    _lclose(file);
    lookaheadFile = HFILE_ERROR;
    lookaheadByte = NO_BYTE;

    if (!rearm) return;
    // CreateDialog has not yet handed the window to WinMain, and the alarm needs it.
    mainDialog = mainWindow;
    CheckAlarm();
}

// Rectangle values go out as four digits whatever the window did.
static INT FourDigits(INT value) {
    if (value < 0) return 0;
    if (value > RECT_VALUE_MAX) return RECT_VALUE_MAX;
    return value;
}

// Writes the bytes and a CR LF; FALSE when any of it did not reach the file.
static BOOL WriteLine(HFILE file, LPCSTR text) {
    UINT length = (UINT)lstrlen(text);

    if (length > 0 && _lwrite(file, text, length) != length) return FALSE;
    return _lwrite(file, LINE_END, LINE_END_LENGTH) == LINE_END_LENGTH;
}

// The thirteen lines into an open file, with the rectangle given; FALSE at the first write
// that fails.
static BOOL WriteSettings(HFILE file, const WINDOWGEOMETRY* rect) {
    char line[SETTINGS_LINE_SIZE];
    INT k;

    for (k = 0; k < MEMORY_SLOT_COUNT; ++k) {
        if (!WriteLine(file, memorySlots[k])) return FALSE;
    }
    lstrcpy(line, waitAfterDos ? "wait " : "nowait ");
    lstrcat(line, stayOnTop ? "top" : "notop");
    if (!WriteLine(file, line)) return FALSE;
    wsprintf(line, "left=%04d| top=%04d| right=%04d| bottom=%04d", FourDigits(rect->left), FourDigits(rect->top),
             FourDigits(rect->right), FourDigits(rect->bottom));
    if (!WriteLine(file, line)) return FALSE;
    if (!AlarmSetting.armed) return WriteLine(file, NO_ALARM_TEXT);
    wsprintf(line, "%02d:%02d:%02d  %02d/%02d/%04d %s", AlarmSetting.hour, AlarmSetting.minute,
             AlarmSetting.second, AlarmSetting.month, AlarmSetting.day, AlarmSetting.year,
             AlarmSetting.runsCommand ? ALARM_TAG_COMMAND : ALARM_TAG_MESSAGE);
    lstrcat(line, AlarmSetting.text);
    return WriteLine(file, line);
}

void SaveSettings(void) {
    WINDOWGEOMETRY rect;
    HFILE file;
    BOOL written;

    if (!settingsPath[0]) BuildSettingsPaths();
    // A window dragged past the left or top edge comes back to it at the next start, with
    // its size.
    rect = WindowGeometry;
    if (rect.left < 0) {
        rect.left = 0;
        rect.right = rect.width;
    }
    if (rect.top < 0) {
        rect.top = 0;
        rect.bottom = rect.height;
    }

    // The old file stays untouched until the new one is whole on the disk, so a full disk
    // or a crash never costs the user the memory commands.
    file = _lcreat(settingsTempPath, 0);
    if (file == HFILE_ERROR) {
        MessageBox(0, SAVE_FAILED_TEXT, "", MB_OK);
        return;
    }
    written = WriteSettings(file, &rect);
    if (_lclose(file) != 0) written = FALSE;
    if (!written || DosReplaceFile(settingsTempPath, settingsPath) != 0) {
        DosDeleteFile(settingsTempPath);
        MessageBox(0, SAVE_FAILED_TEXT, "", MB_OK);
        return;
    }
    WindowGeometry = rect;
    settingsDirty = 0;
}

void ResetSettingsState(void) {
    settingsPath[0] = '\0';
    settingsTempPath[0] = '\0';
    lookaheadFile = HFILE_ERROR;
    lookaheadByte = NO_BYTE;
}
