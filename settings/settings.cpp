// The settings file: thirteen lines in fixed columns that carry the memory commands, the
// options, the window's place and the alarm from one run to the next.
#include "settings/settings.h"

#include "alarm/alarm_time.h"
#include "app/geometry.h"
#include "app/shared.h"

#define CR 13
#define LF 10
#define NO_BYTE (-1)
#define LINE_END "\r\n"
#define LINE_END_LENGTH 2
#define SAVE_FAILED_TEXT "Unable to save configuration to Vinto.ini file"
#define SAVE_REFUSED_TEXT                                                                           \
    SAVE_FAILED_TEXT "\n\nIt could not be read completely when Vinto started, so it is kept as it " \
                     "is."

// Where the file lives, and the name its next content is first written under (each save
// makes a name of its own from it); built by LoadSettings.
static char settingsPath[SETTINGS_PATH_SIZE];
static char settingsTempPath[SETTINGS_PATH_SIZE];
// The byte after a lone CR belongs to the next line; it waits here until that line is read.
static HFILE lookaheadFile = HFILE_ERROR;
static INT lookaheadByte = NO_BYTE;
// A read of the file failed: what follows is not known, so nothing more is taken from it.
static BOOL readFailed = FALSE;
// The file is there but was not read completely: a save would replace what the user has
// with what little was read, so no save may replace it.
static BOOL settingsUnread = FALSE;

// One byte of the file, or NO_BYTE at its end or when it cannot be read (readFailed then).
static INT ReadByte(HFILE file) {
    BYTE byte;
    UINT count;

    if (lookaheadFile == file && lookaheadByte != NO_BYTE) {
        byte = (BYTE)lookaheadByte;
        lookaheadByte = NO_BYTE;
        return byte;
    }
    count = _lread(file, &byte, 1);
    if (count == (UINT)HFILE_ERROR) readFailed = TRUE;
    if (count != 1) return NO_BYTE;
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

// The Windows directory, then the file names; a root directory already ends with "\". A
// directory that cannot be named, or is too long to be named whole, leaves both paths
// empty: a cut name would be some parent directory, and the file must not go there.
static void BuildSettingsPaths(void) {
    char directory[SETTINGS_DIR_SIZE];
    UINT needed;
    INT length;

    settingsPath[0] = '\0';
    settingsTempPath[0] = '\0';
    needed = GetWindowsDirectory(directory, SETTINGS_DIR_SIZE);
    if (needed == 0 || needed >= SETTINGS_DIR_SIZE) return;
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
    // Brought onto a monitor for this run only: the file keeps what the user left.
    KeepOnScreen(&saved);
    WindowGeometry = saved;
    SetWindowPos(mainWindow, order, WindowGeometry.left, WindowGeometry.top, WindowGeometry.width,
                 WindowGeometry.height, 0);
}

static BOOL DigitsAt(LPCSTR text, INT count) {
    INT i;

    for (i = 0; i < count; ++i) {
        if (text[i] < '0' || text[i] > '9') return FALSE;
    }
    return TRUE;
}

// Whether an alarm line longer than the threshold is one the writer makes: digits, colons,
// slashes and blanks in their columns, a date and time that exist, and after the date
// either nothing or one of the two tags. Anything else would re-arm as drifting numbers.
static BOOL IsAlarmLine(LPCSTR line, INT length) {
    INT values[ALARM_FIELD_COUNT];

    if (!DigitsAt(line + ALARM_HOUR_COLUMN, ALARM_FIELD_DIGITS) || line[2] != ':' ||
        !DigitsAt(line + ALARM_MINUTE_COLUMN, ALARM_FIELD_DIGITS) || line[5] != ':' ||
        !DigitsAt(line + ALARM_SECOND_COLUMN, ALARM_FIELD_DIGITS) || line[8] != ' ' || line[9] != ' ' ||
        !DigitsAt(line + ALARM_MONTH_COLUMN, ALARM_FIELD_DIGITS) || line[12] != '/' ||
        !DigitsAt(line + ALARM_DAY_COLUMN, ALARM_FIELD_DIGITS) || line[15] != '/' ||
        !DigitsAt(line + ALARM_YEAR_COLUMN, ALARM_YEAR_DIGITS)) {
        return FALSE;
    }
    if (length > ALARM_MIN_LENGTH && (length < ALARM_TEXT_COLUMN || line[20] != ' ' ||
                                      (!StartsWith(line + ALARM_TAG_COLUMN, ALARM_TAG_COMMAND) &&
                                       !StartsWith(line + ALARM_TAG_COLUMN, ALARM_TAG_MESSAGE)))) {
        return FALSE;
    }
    values[ALARM_YEAR] = ParseDigits(line + ALARM_YEAR_COLUMN, ALARM_YEAR_DIGITS);
    values[ALARM_MONTH] = ParseDigits(line + ALARM_MONTH_COLUMN, ALARM_FIELD_DIGITS);
    values[ALARM_DAY] = ParseDigits(line + ALARM_DAY_COLUMN, ALARM_FIELD_DIGITS);
    values[ALARM_HOUR] = ParseDigits(line + ALARM_HOUR_COLUMN, ALARM_FIELD_DIGITS);
    values[ALARM_MINUTE] = ParseDigits(line + ALARM_MINUTE_COLUMN, ALARM_FIELD_DIGITS);
    values[ALARM_SECOND] = ParseDigits(line + ALARM_SECOND_COLUMN, ALARM_FIELD_DIGITS);
    return ValidateAlarmTime(values) == ALARM_VALID;
}

// Arms AlarmSetting from the line; a line of another shape leaves it off. Only the
// tag's own columns say whether it runs a command, so a message that mentions the tag
// stays a message.
static void ReadAlarm(LPCSTR line) {
    INT length = lstrlen(line);

    if (length < ALARM_MIN_LENGTH || !IsAlarmLine(line, length)) return;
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
}

// Whether the file is missing altogether, rather than there and unreadable.
static BOOL SettingsFileMissing(void) {
    OFSTRUCT info;

    if (OpenFile(settingsPath, &info, OF_READ | OF_EXIST) != HFILE_ERROR) return FALSE;
    return info.nErrCode == DOSERR_FILE_NOT_FOUND || info.nErrCode == DOSERR_PATH_NOT_FOUND;
}

// The next line into buffer; FALSE, with the buffer empty, once a read has failed: a line
// cut by a failed read is not the line the file holds.
static BOOL ReadWholeLine(HFILE file, LPSTR buffer, INT capacity) {
    char scratch[SETTINGS_LINE_SIZE];

    if (readFailed) return FALSE;
    ReadLine(file, scratch, capacity);
    if (readFailed) return FALSE;
    lstrcpy(buffer, scratch);
    return TRUE;
}

// Reads the file's items in order, each only when its line was read whole.
static void ReadItems(HWND mainWindow, HFILE file) {
    char line[SETTINGS_LINE_SIZE];
    INT k;

    for (k = 0; k < MEMORY_SLOT_COUNT; ++k) {
        if (!ReadWholeLine(file, memorySlots[k], TEXT_LINE_SIZE)) return;
    }
    if (!ReadWholeLine(file, line, SETTINGS_LINE_SIZE)) return;
    ReadOptions(mainWindow, line);
    if (!ReadWholeLine(file, line, SETTINGS_LINE_SIZE)) return;
    ReadWindowRect(mainWindow, line);
    if (!ReadWholeLine(file, line, SETTINGS_LINE_SIZE)) return;
    ReadAlarm(line);
}

void LoadSettings(HWND mainWindow) {
    HFILE file;

    BuildSettingsPaths();
    readFailed = FALSE;
    settingsUnread = FALSE;
    if (!settingsPath[0]) return;
    file = _lopen(settingsPath, OF_READ);
    if (file == HFILE_ERROR) {
        settingsUnread = !SettingsFileMissing();
        return;
    }
    lookaheadFile = file;
    lookaheadByte = NO_BYTE;

    ReadItems(mainWindow, file);
    if (readFailed) settingsUnread = TRUE;
    _lclose(file);
    lookaheadFile = HFILE_ERROR;
    lookaheadByte = NO_BYTE;
}

// Rectangle values go out as four digits whatever the window did.
static INT FourDigits(INT value) {
    if (value < 0) return 0;
    if (value > RECT_VALUE_MAX) return RECT_VALUE_MAX;
    return value;
}

// Writes the text and a CR LF; FALSE when any of it did not reach the file. A CR or LF
// inside the text (a command line can come from anywhere) goes out as a blank, so that
// every item stays on its own line.
static BOOL WriteLine(HFILE file, LPCSTR text) {
    char line[SETTINGS_LINE_SIZE];
    UINT length;
    UINT i;

    lstrcpyn(line, text, SETTINGS_LINE_SIZE);
    length = (UINT)lstrlen(line);
    for (i = 0; i < length; ++i) {
        if (line[i] == CR || line[i] == LF) line[i] = ' ';
    }
    if (length > 0 && _lwrite(file, line, length) != length) return FALSE;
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
    char tempPath[SETTINGS_TEMP_PATH_SIZE];
    WINDOWGEOMETRY rect;
    HFILE file;
    BOOL written;

    if (!settingsPath[0]) BuildSettingsPaths();
    if (!settingsPath[0]) {
        MessageBox(0, SAVE_FAILED_TEXT, "", MB_OK);
        return;
    }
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

    // A file that could not be read completely still holds what the user saved; only
    // once it is gone may a save make a new one.
    if (settingsUnread && !SettingsFileMissing()) {
        MessageBox(0, SAVE_REFUSED_TEXT, "", MB_OK);
        return;
    }
    settingsUnread = FALSE;

    // The old file stays untouched until the new one is whole on the disk, so a full disk
    // or a crash never costs the user the memory commands. The new content goes into a
    // file of its own name, so two copies of Vinto saving at once never mix their lines.
    lstrcpy(tempPath, settingsTempPath);
    file = DosCreateUniqueFile(tempPath, SETTINGS_TEMP_PATH_SIZE);
    if (file == HFILE_ERROR) {
        MessageBox(0, SAVE_FAILED_TEXT, "", MB_OK);
        return;
    }
    written = WriteSettings(file, &rect);
    if (_lclose(file) != 0) written = FALSE;
    if (!written || DosReplaceFile(tempPath, settingsPath) != 0) {
        DosDeleteFile(tempPath);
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
    readFailed = FALSE;
    settingsUnread = FALSE;
}
