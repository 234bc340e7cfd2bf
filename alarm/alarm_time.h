// Whether six numbers make a date and time an alarm can be set for: the one check shared by
// the alarm dialog and the settings reader.
#ifndef VINTO_ALARM_ALARM_TIME_H
#define VINTO_ALARM_ALARM_TIME_H

#include "platform/win16.h"

// Indexes of an alarm's date and time, as ValidateAlarmTime takes them and reports the
// first bad one. The year has no field in the dialog.
#define ALARM_YEAR 0
#define ALARM_MONTH 1
#define ALARM_DAY 2
#define ALARM_HOUR 3
#define ALARM_MINUTE 4
#define ALARM_SECOND 5
#define ALARM_FIELD_COUNT 6
#define ALARM_VALID (-1)

// ALARM_VALID when the six values (year, month, day, hour, minute, second) make a date and
// time, else the index of the first bad one, month first. Every fourth year from 1904 on
// is a leap year, centuries included.
INT ValidateAlarmTime(const INT values[ALARM_FIELD_COUNT]);

#endif
