// The settings file "Vinto.INI" in the Windows directory: the memory commands, the Wait
// and Top options, the main window's rectangle and the alarm.
#ifndef VINTO_SETTINGS_SETTINGS_H
#define VINTO_SETTINGS_SETTINGS_H

#include "platform/win16.h"

#define SETTINGS_FILE_NAME "Vinto.INI"
// The new content goes into a file named after this, with a part of each save's own before
// the extension, and replaces the file only once it is whole on disk.
#define SETTINGS_TEMP_NAME "Vinto.TMP"
#define SETTINGS_DIR_SIZE 144
// The Windows directory, a backslash, and the 9-character file name, with its NUL.
#define SETTINGS_PATH_SIZE (SETTINGS_DIR_SIZE + 10)
// The same with the save's own part ("-k3x9q2") and room to spare.
#define SETTINGS_TEMP_PATH_SIZE (SETTINGS_PATH_SIZE + 16)
// Lines 11 to 13; the longest the writer makes is the alarm line of 157 characters.
#define SETTINGS_LINE_SIZE 192

// Line 12: "left=0100| top=0050| right=0560| bottom=0132".
#define RECT_LEFT_COLUMN 5
#define RECT_TOP_COLUMN 15
#define RECT_RIGHT_COLUMN 27
#define RECT_BOTTOM_COLUMN 40
#define RECT_DIGITS 4
#define RECT_LINE_LENGTH 44
#define RECT_VALUE_MAX 9999

// Line 13: "09:05:00  03/03/2026 MESSAGE: text", or "NoAlarm".
#define ALARM_HOUR_COLUMN 0
#define ALARM_MINUTE_COLUMN 3
#define ALARM_SECOND_COLUMN 6
#define ALARM_MONTH_COLUMN 10
#define ALARM_DAY_COLUMN 13
#define ALARM_YEAR_COLUMN 16
#define ALARM_TAG_COLUMN 21
#define ALARM_TEXT_COLUMN 30
#define ALARM_FIELD_DIGITS 2
#define ALARM_YEAR_DIGITS 4
// A shorter alarm line lacks part of its date and time and leaves the alarm off.
#define ALARM_MIN_LENGTH 20
#define ALARM_TAG_COMMAND "TO_EXEC: "
#define ALARM_TAG_MESSAGE "MESSAGE: "
#define NO_ALARM_TEXT "NoAlarm"

// Reads the settings file once, while the main window initialises: fills the memory slots,
// sets the Wait and Top check boxes, places the window and reads a saved alarm into
// AlarmSetting (the caller re-arms it with CheckAlarm). An alarm line of another shape than the
// writer's, or with a date or time that does not exist, leaves the alarm off. Without a file
// every item keeps its start value; nothing is reported. A file that is there but cannot be
// opened, or whose reading fails part way, gives the items read whole before the failure and
// start values for the rest, and no later save may replace it. Leaves settingsDirty as it
// found it.
void LoadSettings(HWND mainWindow);

// Writes the whole file from the current state: into a temporary file of its own beside it,
// every write checked, then put in the old file's place in one step (through a symbolic
// link to the file it names, keeping its permissions). On success settingsDirty is 0 and a
// rectangle that started left of or above the screen is brought to its edge in
// WindowGeometry. On any failure the old file stays as it was, no item changes,
// settingsDirty keeps its value, and a box says the configuration could not be saved; for
// a file that was not read completely at start the box says that this is why.
void SaveSettings(void);

// Reads the next line of an open file into buffer, at most capacity - 1 bytes and a NUL;
// the rest of a longer line is skipped. CR LF, LF alone and CR alone end a line. At the end
// of the file, and after a failed read, every call gives an empty line. Returns the length.
INT ReadLine(HFILE file, LPSTR buffer, INT capacity);

// The signed 16-bit value of the count characters at text, read as decimal digits
// without any check: other characters give values that mean nothing.
INT ParseDigits(LPCSTR text, INT count);

// Forgets the file's path and any half-read line: for tests that start the program again.
void ResetSettingsState(void);

#endif
