// The alarm dialog: the date check, reading the fields, the year rule, the memory buttons and
// the command check box, and what OK, Cancel and closing leave behind.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "alarm/alarm.h"
#include "alarm/alarm_dialog.h"
#include "app/shared.h"
#include "platform/core.h"
#include "resources/resources.h"
#include "tests/support/app_harness.h"

using harness::ExpectCalls;

namespace {

// Each test queues clicks, keys and Then steps that play out inside RunProgram; checks placed
// after RunProgram see the calls the whole run made.
class AlarmDialogTest : public harness::AppTest {
protected:
    // The dialog is the window that has the keyboard's attention while it is up.
    static HWND Dialog() { return activeDialog; }
    // Reads up to 255 characters of a control of the open dialog, which is enough for every field
    // and the text box.
    static std::string Field(INT id) {
        char text[256];
        GetDlgItemText(Dialog(), id, text, sizeof text);
        return text;
    }
    // Writes the five date and time fields, always all of them; the dialog has no year field,
    // since ReadAlarmFields works the year out itself.
    static void Fill(const char* month, const char* day, const char* hour, const char* minute, const char* second) {
        SetDlgItemText(Dialog(), IDC_ALARM_MONTH, month);
        SetDlgItemText(Dialog(), IDC_ALARM_DAY, day);
        SetDlgItemText(Dialog(), IDC_ALARM_HOUR, hour);
        SetDlgItemText(Dialog(), IDC_ALARM_MINUTE, minute);
        SetDlgItemText(Dialog(), IDC_ALARM_SECOND, second);
    }
};

// One row for ValidateAlarmTime: the six values in the order of the ALARM_ field indexes, and the
// result expected, which is ALARM_VALID or the index of the first field out of range.
struct ValidationCase {
    const char* name;
    INT values[ALARM_FIELD_COUNT];  // year, month, day, hour, minute, second
    INT expected;
};

// A plain test: ValidateAlarmTime needs no window. The month is checked before the day, so month
// 13 with day 99 reports the month. After the day come the hour, minute and second. Every fourth
// year leaps here, 2100 included.
TEST(ValidateAlarmTime, ReportsTheFirstBadField) {
    static const ValidationCase cases[] = {
        {"first moment of a year", {2027, 1, 1, 0, 0, 0}, ALARM_VALID},
        {"last moment of a year", {2027, 12, 31, 23, 59, 59}, ALARM_VALID},
        {"month 0", {2027, 0, 1, 0, 0, 0}, ALARM_MONTH},
        {"month 13, before its day 31", {2027, 13, 31, 0, 0, 0}, ALARM_MONTH},
        {"month 13 and day 99", {2027, 13, 99, 0, 0, 0}, ALARM_MONTH},
        {"day 0", {2027, 1, 0, 0, 0, 0}, ALARM_DAY},
        {"32 January", {2027, 1, 32, 0, 0, 0}, ALARM_DAY},
        {"30 April", {2027, 4, 30, 0, 0, 0}, ALARM_VALID},
        {"31 April", {2027, 4, 31, 0, 0, 0}, ALARM_DAY},
        {"31 December", {2027, 12, 31, 0, 0, 0}, ALARM_VALID},
        {"28 February 2027", {2027, 2, 28, 0, 0, 0}, ALARM_VALID},
        {"29 February 2027", {2027, 2, 29, 0, 0, 0}, ALARM_DAY},
        {"29 February 2028", {2028, 2, 29, 0, 0, 0}, ALARM_VALID},
        {"30 February 2028", {2028, 2, 30, 0, 0, 0}, ALARM_DAY},
        {"29 February 2100: centuries leap too", {2100, 2, 29, 0, 0, 0}, ALARM_VALID},
        {"hour -1", {2027, 5, 5, -1, 0, 0}, ALARM_HOUR},
        {"hour 24", {2027, 5, 5, 24, 0, 0}, ALARM_HOUR},
        {"minute -1", {2027, 5, 5, 0, -1, 0}, ALARM_MINUTE},
        {"minute 60", {2027, 5, 5, 0, 60, 0}, ALARM_MINUTE},
        {"second -1", {2027, 5, 5, 0, 0, -1}, ALARM_SECOND},
        {"second 60", {2027, 5, 5, 0, 0, 60}, ALARM_SECOND},
        {"day and second bad: the day", {2027, 6, 31, 12, 0, 60}, ALARM_DAY},
        {"hour and minute bad: the hour", {2027, 6, 30, 24, 60, 0}, ALARM_HOUR},
    };
    // The row's name goes into the failure message, so a failing case says which one it is.
    for (const ValidationCase& row : cases) {
        EXPECT_EQ(ValidateAlarmTime(row.values), row.expected) << row.name;
    }
}

// Opening fills the fields from the wall clock, each with two digits (2027-03-04 09:05:07 gives
// "03", "04", "09", "05", "07"). It also clears a runsCommand left at 1, unchecks the command box
// and puts the default message text in place.
TEST_F(AlarmDialogTest, OpensWithTheClockAndEndsOnCancel) {
    headless::SetWallClock(2027, 3, 4, 9, 5, 7);
    // Set before opening, to show that opening resets it.
    headless::Then([] { AlarmSetting.runsCommand = 1; });
    headless::Click(IDC_ALARM);
    headless::Then([] {
        EXPECT_EQ(dialogMode, MODE_ALARM);
        EXPECT_NE(Dialog(), mainDialog);
        EXPECT_EQ(Field(IDC_ALARM_MONTH), "03");
        EXPECT_EQ(Field(IDC_ALARM_DAY), "04");
        EXPECT_EQ(Field(IDC_ALARM_HOUR), "09");
        EXPECT_EQ(Field(IDC_ALARM_MINUTE), "05");
        EXPECT_EQ(Field(IDC_ALARM_SECOND), "07");
        EXPECT_EQ(Field(IDC_ALARM_TEXT), "Your Message Here");
        EXPECT_EQ(IsDlgButtonChecked(Dialog(), IDC_ALARM_COMMAND), 0u);
        EXPECT_EQ(AlarmSetting.runsCommand, 0);
        EXPECT_EQ(GetFocus(), GetDlgItem(Dialog(), IDC_ALARM_MONTH));
    });
    headless::Click(IDCANCEL);
    headless::Then([] {
        EXPECT_EQ(dialogMode, MODE_MAIN);
        EXPECT_EQ(activeDialog, mainDialog);
        EXPECT_EQ(GetFocus(), GetDlgItem(mainDialog, IDC_COMMAND));
        // Cancel arms nothing.
        EXPECT_EQ(AlarmSetting.armed, 0);
    });
    RunProgram();
    // With no alarm armed, the whole run sets no timer.
    EXPECT_TRUE(headless::CallsNamed("SetTimer").empty());
}

// Focus starts in the month field; each Tab moves to the next control in template order and wraps
// round to the month. 250 to 259 are the ten memory buttons, 250 plus the slot number, as the
// memory-button test shows with 253 and slot 3.
TEST_F(AlarmDialogTest, TabFollowsTheTemplateOrder) {
    static const INT order[] = {
        IDC_ALARM_DAY, IDC_ALARM_HOUR, IDC_ALARM_MINUTE, IDC_ALARM_SECOND, IDC_ALARM_TEXT, IDOK, IDCANCEL,
        IDC_ALARM_COMMAND, 250, 251, 252, 253, 254, 255, 256, 257, 258, 259, IDC_ALARM_MONTH,
    };
    headless::Click(IDC_ALARM);
    for (INT id : order) {
        headless::Key(VK_TAB);
        headless::Then([id] { EXPECT_EQ(GetDlgCtrlID(GetFocus()), id) << "Tab towards " << id; });
    }
    headless::Click(IDCANCEL);
    RunProgram();
}

// How one field text reads; -1 means the field is rejected.
struct FieldCase {
    const char* name;
    INT control;
    const char* text;
    INT value;  // what the field reads as; -1: rejected
};

// Every field read through its first two characters, the ones that are not digits left out.
TEST_F(AlarmDialogTest, FieldTextsAreReadByTheirDigits) {
    // A field keeps only the digits among its first two characters, so "x7" gives 7, "123" gives
    // 12 and "ab7" has no digit. The range checks then reject month 13 or 0, day 31 of November,
    // hour 24, and minute or second 60.
    static const FieldCase cases[] = {
        {"one digit", IDC_ALARM_MINUTE, "7", 7},
        {"leading zero", IDC_ALARM_MINUTE, "07", 7},
        {"digit then letter", IDC_ALARM_MINUTE, "7x", 7},
        {"letter then digit", IDC_ALARM_MINUTE, "x7", 7},
        {"blank then digit", IDC_ALARM_MINUTE, " 7", 7},
        {"three digits: the first two", IDC_ALARM_MINUTE, "123", 12},
        {"a character above ASCII is no digit", IDC_ALARM_MINUTE, "\xB7" "7", 7},
        {"empty", IDC_ALARM_MINUTE, "", -1},
        {"a blank", IDC_ALARM_MINUTE, " ", -1},
        {"two letters", IDC_ALARM_MINUTE, "ab", -1},
        {"digit after the second character", IDC_ALARM_MINUTE, "ab7", -1},
        {"only a character above ASCII", IDC_ALARM_MINUTE, "\xB5", -1},
        {"month empty", IDC_ALARM_MONTH, "", -1},
        {"day letters", IDC_ALARM_DAY, "dd", -1},
        {"hour blank", IDC_ALARM_HOUR, " ", -1},
        {"second empty", IDC_ALARM_SECOND, "", -1},
        {"month 13", IDC_ALARM_MONTH, "13", -1},
        {"month 0", IDC_ALARM_MONTH, "0", -1},
        {"31 of month 11", IDC_ALARM_DAY, "31", -1},
        {"hour 24", IDC_ALARM_HOUR, "24", -1},
        {"minute 60", IDC_ALARM_MINUTE, "60", -1},
        {"second 60", IDC_ALARM_SECOND, "60", -1},
        {"second 59", IDC_ALARM_SECOND, "59", 59},
    };
    // All the rows run in one step against the same open dialog, so every row starts by filling
    // every field again.
    headless::Click(IDC_ALARM);
    headless::Then([] {
        for (const FieldCase& row : cases) {
            // Later in the year than now (15 June 10:00), so the year stays.
            Fill("11", "20", "08", "30", "00");
            SetDlgItemText(Dialog(), row.control, row.text);
            // The row's name doubles as the alarm text, so an accepted row can be recognised in
            // AlarmSetting.text.
            SetDlgItemText(Dialog(), IDC_ALARM_TEXT, row.name);
            // Focus is moved away first, so a rejection is seen to move it onto the bad field.
            SetFocus(GetDlgItem(Dialog(), IDC_ALARM_TEXT));
            // A rejection must leave every byte of AlarmSetting as it was, so the whole struct is
            // compared.
            const ALARMSETTING before = AlarmSetting;
            const size_t beeps = headless::Beeps().size();
            const INT result = ReadAlarmFields(Dialog());
            // Rejected: one beep, focus on the field, result 0 and no change to AlarmSetting.
            if (row.value < 0) {
                EXPECT_EQ(result, 0) << row.name;
                EXPECT_EQ(headless::Beeps().size(), beeps + 1) << row.name;
                EXPECT_EQ(GetFocus(), GetDlgItem(Dialog(), row.control)) << row.name;
                EXPECT_EQ(std::memcmp(&before, &AlarmSetting, sizeof before), 0) << row.name;
                continue;
            }
            EXPECT_EQ(result, 1) << row.name;
            EXPECT_EQ(headless::Beeps().size(), beeps) << row.name;
            // Every accepted row sets either the minute or the second ("second 59"), so these two
            // are all it needs to read back.
            const INT read = row.control == IDC_ALARM_MINUTE ? AlarmSetting.minute : AlarmSetting.second;
            EXPECT_EQ(read, row.value) << row.name;
            EXPECT_EQ(AlarmSetting.year, 2026) << row.name;
            EXPECT_STREQ(AlarmSetting.text, row.name);
            // ReadAlarmFields only reads the fields; it never arms the alarm.
            EXPECT_EQ(AlarmSetting.armed, 0) << row.name;  // arming is OK's
        }
    });
    headless::Click(IDCANCEL);
    RunProgram();
}

// Every field is read for digits before any range is checked. So a field without digits is
// reported even when the hour of 99 comes before it. Each call that fails beeps once, three in
// all.
TEST_F(AlarmDialogTest, TheFirstEmptyFieldIsReportedAndTheRestNotRead) {
    headless::Click(IDC_ALARM);
    headless::Then([] {
        Fill("", "xx", "99", "", "");
        EXPECT_EQ(ReadAlarmFields(Dialog()), 0);
        EXPECT_EQ(GetFocus(), GetDlgItem(Dialog(), IDC_ALARM_MONTH));
        Fill("6", "", "99", "", "");
        EXPECT_EQ(ReadAlarmFields(Dialog()), 0);
        EXPECT_EQ(GetFocus(), GetDlgItem(Dialog(), IDC_ALARM_DAY));
        // A field without digits is found while reading, before the hour's range is looked at.
        Fill("6", "20", "99", "", "0");
        EXPECT_EQ(ReadAlarmFields(Dialog()), 0);
        EXPECT_EQ(GetFocus(), GetDlgItem(Dialog(), IDC_ALARM_MINUTE));
        EXPECT_EQ(headless::Beeps().size(), 3u);
    });
    headless::Click(IDCANCEL);
    RunProgram();
}

// One year case: the clock at that moment and the five fields entered; year 0 means the day is
// rejected.
struct YearCase {
    const char* name;
    int now[6];  // year, month, day, hour, minute, second
    const char* entered[5];  // month, day, hour, minute, second
    INT year;  // the alarm's year; 0: the day is rejected
};

// The alarm takes this year unless the moment entered is already past; a moment equal to now still
// counts as this year. 29 February moved into a year that is not a leap year, such as 2026, is
// rejected on the day.
TEST_F(AlarmDialogTest, TheYearIsThisOneUnlessTheMomentHasGoneBy) {
    static const YearCase cases[] = {
        {"the month alone decides", {2027, 1, 10, 12, 0, 0}, {"03", "10", "08", "00", "00"}, 2027},
        {"an hour earlier today", {2027, 1, 10, 12, 0, 0}, {"01", "10", "11", "00", "00"}, 2028},
        {"now itself", {2027, 1, 10, 12, 0, 0}, {"01", "10", "12", "00", "00"}, 2027},
        {"a second later", {2027, 1, 10, 12, 0, 0}, {"01", "10", "12", "00", "01"}, 2027},
        {"a second earlier", {2027, 1, 10, 12, 0, 1}, {"01", "10", "12", "00", "00"}, 2028},
        {"December entered in January", {2027, 1, 10, 12, 0, 0}, {"12", "01", "00", "00", "00"}, 2027},
        {"January entered on New Year's Eve", {2027, 12, 31, 23, 59, 59}, {"01", "01", "00", "00", "00"}, 2028},
        {"29 February of a year gone by, next year no leap year", {2025, 3, 1, 0, 0, 0}, {"02", "29", "00", "00", "00"}, 0},
        {"29 February of a year gone by, next year a leap year", {2027, 3, 1, 0, 0, 0}, {"02", "29", "00", "00", "00"}, 2028},
        {"29 February ahead in a leap year", {2028, 1, 15, 0, 0, 0}, {"02", "29", "00", "00", "00"}, 2028},
        {"an hour earlier on a leap day", {2028, 2, 29, 10, 0, 0}, {"02", "29", "09", "00", "00"}, 0},
    };
    headless::Click(IDC_ALARM);
    headless::Then([] {
        for (const YearCase& row : cases) {
            headless::SetWallClock(row.now[0], row.now[1], row.now[2], row.now[3], row.now[4], row.now[5]);
            // Called after each clock change so that the reading that follows compares against the
            // new moment without reopening the dialog.
            ReadClockNow();
            Fill(row.entered[0], row.entered[1], row.entered[2], row.entered[3], row.entered[4]);
            const INT result = ReadAlarmFields(Dialog());
            // A rejected row must have moved focus to the day field.
            if (row.year == 0) {
                EXPECT_EQ(result, 0) << row.name;
                EXPECT_EQ(GetFocus(), GetDlgItem(Dialog(), IDC_ALARM_DAY)) << row.name;
                continue;
            }
            EXPECT_EQ(result, 1) << row.name;
            EXPECT_EQ(AlarmSetting.year, row.year) << row.name;
        }
    });
    headless::Click(IDCANCEL);
    RunProgram();
}

// A month of 13 under OK beeps once and puts focus back on the month. The dialog stays open with
// the alarm off, and no message box appears.
TEST_F(AlarmDialogTest, ARejectedOkKeepsTheDialogOpen) {
    headless::Click(IDC_ALARM);
    headless::Then([] { SetDlgItemText(Dialog(), IDC_ALARM_MONTH, "13"); });
    headless::Click(IDOK);
    headless::Then([] {
        EXPECT_EQ(dialogMode, MODE_ALARM);
        EXPECT_TRUE(IsWindow(Dialog()));
        EXPECT_EQ(GetFocus(), GetDlgItem(Dialog(), IDC_ALARM_MONTH));
        EXPECT_EQ(AlarmSetting.armed, 0);
        EXPECT_EQ(headless::Beeps().size(), 1u);
    });
    headless::Click(IDCANCEL);
    RunProgram();
    EXPECT_TRUE(headless::CallsNamed("MessageBox").empty());
}

// Unpadded digits are accepted. OK arms the alarm and at once saves the settings file, whose last
// line is the alarm line with every field zero-padded. 16 June is after the clock's 15 June, so
// the year is 2026.
TEST_F(AlarmDialogTest, OkForALaterDayArmsTheAlarmAndWatchesForItsDay) {
    headless::Click(IDC_ALARM);
    headless::Then([] {
        Fill("6", "16", "7", "30", "0");
        SetDlgItemText(Dialog(), IDC_ALARM_TEXT, "Dentist");
    });
    headless::Click(IDOK);
    headless::Then([&] {
        EXPECT_EQ(dialogMode, MODE_MAIN);
        EXPECT_EQ(activeDialog, mainDialog);
        EXPECT_EQ(GetFocus(), GetDlgItem(mainDialog, IDC_COMMAND));
        EXPECT_EQ(AlarmSetting.armed, 1);
        EXPECT_EQ(AlarmSetting.runsCommand, 0);
        EXPECT_EQ(AlarmSetting.year, 2026);
        EXPECT_EQ(AlarmSetting.month, 6);
        EXPECT_EQ(AlarmSetting.day, 16);
        EXPECT_EQ(AlarmSetting.hour, 7);
        EXPECT_EQ(AlarmSetting.minute, 30);
        EXPECT_EQ(AlarmSetting.second, 0);
        EXPECT_STREQ(AlarmSetting.text, "Dentist");
        const std::string file = drive.Read("config/vinto/Vinto.INI");
        // The leading CR LF makes the match cover the whole last line, not just its end.
        const std::string line = "\r\n07:30:00  06/16/2026 MESSAGE: Dentist\r\n";  // the last
        EXPECT_EQ(file.substr(file.size() - line.size()), line);
    });
    RunProgram();
    // Not today: the minute timer looks out for its day.
    ASSERT_EQ(headless::CallsNamed("SetTimer").size(), 1u);
    EXPECT_EQ(headless::CallsNamed("SetTimer")[0].detail, "1 60000");
}

// The fields start at the present second: OK at once makes an alarm that is due, and it fires
// while the dialog is still on the screen.
TEST_F(AlarmDialogTest, OkWithTheFieldsAsTheyCameFiresOverTheDialog) {
    // The fields still hold the clock's present second, so the alarm is due at once. Its notice
    // box appears while the alarm dialog has ended but not yet been destroyed, with 15 beeps
    // before it.
    headless::Click(IDC_ALARM);
    headless::Then([] { SetDlgItemText(Dialog(), IDC_ALARM_TEXT, "Tea is ready"); });
    headless::Click(IDOK);
    headless::Then([] {
        EXPECT_EQ(dialogMode, MODE_MSGBOX);
        EXPECT_NE(activeDialog, mainDialog);
        EXPECT_TRUE(IsWindow(activeDialog));  // the alarm dialog, ended but not yet gone
        EXPECT_EQ(headless::Beeps().size(), 15u);
    });
    // This OK answers the notice box, not the alarm dialog.
    headless::Click(IDOK);
    headless::Then([] {
        EXPECT_EQ(activeDialog, mainDialog);
        EXPECT_EQ(dialogMode, MODE_MAIN);
        EXPECT_EQ(AlarmSetting.armed, 0);
    });
    RunProgram();
    ExpectCalls("the notice", {{"MessageBox", "Alarm Notice:|10:00:00  06/15/2026\n\nTea is ready|0030", IDOK}},
                {"MessageBox"});
}

// A memory button with a stored line copies it into the text, sets runsCommand and checks the box.
// An empty slot shows an error box and changes nothing. The check box flips runsCommand and swaps
// in the matching default text.
TEST_F(AlarmDialogTest, MemoryButtonsAndTheCheckBoxChooseACommand) {
    headless::Then([] { lstrcpy(memorySlots[3], "md backup"); });
    headless::Click(IDC_ALARM);
    headless::Click(253);
    headless::Then([] {
        EXPECT_EQ(AlarmSetting.runsCommand, 1);
        EXPECT_EQ(IsDlgButtonChecked(Dialog(), IDC_ALARM_COMMAND), 1u);
        EXPECT_EQ(Field(IDC_ALARM_TEXT), "md backup");
    });
    headless::Click(250);  // an empty slot
    // Dismisses the error box that the empty slot brought up.
    headless::Click(IDOK);  // its box
    headless::Then([] {
        EXPECT_EQ(dialogMode, MODE_ALARM);
        EXPECT_EQ(AlarmSetting.runsCommand, 1);
        EXPECT_EQ(Field(IDC_ALARM_TEXT), "md backup");
    });
    headless::Click(IDC_ALARM_COMMAND);
    headless::Then([] {
        EXPECT_EQ(AlarmSetting.runsCommand, 0);
        EXPECT_EQ(IsDlgButtonChecked(Dialog(), IDC_ALARM_COMMAND), 0u);
        EXPECT_EQ(Field(IDC_ALARM_TEXT), "Your Message Here");
    });
    headless::Click(IDC_ALARM_COMMAND);
    headless::Then([] {
        EXPECT_EQ(AlarmSetting.runsCommand, 1);
        EXPECT_EQ(Field(IDC_ALARM_TEXT), "Your Command Line Here");
    });
    headless::Click(IDCANCEL);
    headless::Then([] {
        // The dialog works on the live alarm's mode; Cancel does not put it back.
        EXPECT_EQ(AlarmSetting.runsCommand, 1);
        EXPECT_EQ(AlarmSetting.armed, 0);
    });
    RunProgram();
    ExpectCalls("the empty slot", {{"MessageBox", "ERROR|No command stored for this memory button|0000", IDOK}},
                {"MessageBox"});
}

// The initialiser follows the struct's order: armed, runsCommand, hour, minute, second, month,
// day, year, text. Opening clears runsCommand, as on any opening, and Cancel does not restore it;
// the rest of the armed alarm stays.
TEST_F(AlarmDialogTest, CancelOverAnArmedAlarmKeepsItButForItsMode) {
    headless::Then([] {
        AlarmSetting = {1, 1, 7, 30, 0, 6, 16, 2026, "md later"};
    });
    headless::Click(IDC_ALARM);
    // With an alarm armed, a box comes up before the dialog; Yes goes on into it.
    headless::Click(IDYES);
    headless::Then([] { EXPECT_EQ(dialogMode, MODE_ALARM); });
    headless::Click(IDCANCEL);
    headless::Then([] {
        EXPECT_EQ(AlarmSetting.armed, 1);
        EXPECT_EQ(AlarmSetting.runsCommand, 0);
        EXPECT_EQ(AlarmSetting.hour, 7);
        EXPECT_EQ(AlarmSetting.day, 16);
        EXPECT_STREQ(AlarmSetting.text, "md later");
        EXPECT_EQ(dialogMode, MODE_MAIN);
    });
    RunProgram();
}

// Close from the system menu goes the way of Cancel: the typed text is not kept and nothing is
// armed.
TEST_F(AlarmDialogTest, CloseFromTheSystemMenuEndsItLikeCancel) {
    headless::Click(IDC_ALARM);
    headless::Then([] {
        SetDlgItemText(Dialog(), IDC_ALARM_TEXT, "never");
        PostMessage(Dialog(), WM_SYSCOMMAND, SC_CLOSE | 2, 0);  // low bits are the system's own
    });
    headless::Then([] {
        EXPECT_EQ(dialogMode, MODE_MAIN);
        EXPECT_EQ(AlarmSetting.armed, 0);
        EXPECT_STREQ(AlarmSetting.text, "");
    });
    RunProgram();
}

TEST_F(AlarmDialogTest, ADialogThatCannotBeMadeIsReported) {
    // A resource table with only the main dialog, in the same order of arrays and counts as
    // programResources, so no alarm template can be found.
    static const platform::DialogTemplate* const onlyMain[] = {&mainDialogTemplate};
    static const platform::IconResource* const icons[] = {&vintoIcon};
    static const platform::ResourceTable withoutAlarm = {onlyMain, 1, icons, 1};
    platform::RegisterResources(&withoutAlarm);
    headless::Click(IDC_ALARM);
    // Dismisses the "Unable to display dialog" box; afterwards the main window is back in its own
    // mode, with focus on the command line.
    headless::Click(IDOK);
    headless::Then([] {
        EXPECT_EQ(dialogMode, MODE_MAIN);
        EXPECT_EQ(GetFocus(), GetDlgItem(mainDialog, IDC_COMMAND));
    });
    RunProgram();
    ExpectCalls("no template", {{"MessageBox", "System Error|Unable to display dialog|1010", IDOK}}, {"MessageBox"});
}

}  // namespace
