// The alarm's date and time check.
#include "alarm/alarm_time.h"

static const INT monthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

INT ValidateAlarmTime(const INT values[ALARM_FIELD_COUNT]) {
    const INT month = values[ALARM_MONTH];
    INT length;

    // The month is checked before anything else because it indexes monthLengths below, so the
    // lookup stays within its twelve entries.
    if (month < 1 || month > 12) return ALARM_MONTH;
    length = monthLengths[month - 1];
    // Example: 2028 - 1904 = 124, which divides by 4, so February 2028 takes day 29.
    if (month == 2 && (values[ALARM_YEAR] - 1904) % 4 == 0) length = 29;
    if (values[ALARM_DAY] < 1 || values[ALARM_DAY] > length) return ALARM_DAY;
    if (values[ALARM_HOUR] < 0 || values[ALARM_HOUR] > 23) return ALARM_HOUR;
    if (values[ALARM_MINUTE] < 0 || values[ALARM_MINUTE] > 59) return ALARM_MINUTE;
    if (values[ALARM_SECOND] < 0 || values[ALARM_SECOND] > 59) return ALARM_SECOND;
    return ALARM_VALID;
}
