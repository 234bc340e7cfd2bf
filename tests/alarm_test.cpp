// The alarm on the fake clock: timer 1's intervals towards it, waiting for its day, firing
// after a sleep, the beeps, the notice, the command line, the Alarm button's question, and
// firing over the program's other boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "alarm/alarm.h"
#include "alarm/alarm_dialog.h"
#include "app/shared.h"
#include "history/ring.h"
#include "platform/core.h"
#include "tests/support/app_harness.h"

using harness::ExpectCalls;

namespace {

// Arms the alarm as the dialog or the settings file would leave it.
void Arm(int year, int month, int day, int hour, int minute, int second, const char* text, int command = 0) {
    AlarmSetting.armed = 1;
    AlarmSetting.runsCommand = static_cast<INT>(command);
    AlarmSetting.year = static_cast<INT>(year);
    AlarmSetting.month = static_cast<INT>(month);
    AlarmSetting.day = static_cast<INT>(day);
    AlarmSetting.hour = static_cast<INT>(hour);
    AlarmSetting.minute = static_cast<INT>(minute);
    AlarmSetting.second = static_cast<INT>(second);
    lstrcpy(AlarmSetting.text, text);
}

const std::string INI = "config/vinto/Vinto.INI";

// A settings file as the program writes it, with the given alarm line.
std::string SettingsWithAlarm(const std::string& alarmLine) {
    std::string text;
    for (int k = 0; k < MEMORY_SLOT_COUNT; ++k) text += "\r\n";
    return text + "nowait notop\r\nleft=0100| top=0050| right=0560| bottom=0132\r\n" + alarmLine + "\r\n";
}

// The alarm's line, the last of the settings file.
std::string AlarmLine(const harness::TempDir& drive) {
    if (!drive.Exists(INI)) return "(no file)";
    std::string text = drive.Read(INI);
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.resize(text.size() - 2);
    return text.substr(text.rfind('\n') + 1);
}

// Timer ticks come only when nothing else waits, after any input: a step between the clock
// move and the answer lets the tick bring its box up first.
void AnswerAfterTheTick(INT id) {
    headless::Then([] {});
    headless::Click(id);
}

std::vector<std::string> TimerRequests() {
    std::vector<std::string> requests;
    for (const platform::CallRecord& call : headless::CallsNamed("SetTimer")) requests.push_back(call.detail);
    return requests;
}

size_t TimerTicks() {
    size_t count = 0;
    for (const platform::MessageRecord& message : headless::Messages()) {
        if (message.message == WM_TIMER && message.window == mainDialog) ++count;
    }
    return count;
}

class AlarmTest : public harness::AppTest {};

struct TimingCase {
    const char* name;
    int secondsAhead;
    std::vector<std::string> requests;  // SetTimer "id interval", in order
};

class AlarmTimingTest : public harness::AppTest, public ::testing::WithParamInterface<TimingCase> {};

// 10:00:00 and the alarm some seconds later the same day: the minute timer until its last
// minute, then one tick of the remaining seconds, then the firing at its very second.
TEST_P(AlarmTimingTest, TicksTowardsTheAlarmAndFiresAtItsSecond) {
    const TimingCase& row = GetParam();
    uint32_t start = 0;
    headless::Then([&] {
        headless::ClearLogs();
        start = headless::Now();
        const int at = 10 * 3600 + row.secondsAhead;
        Arm(2026, 6, 15, at / 3600, at / 60 % 60, at % 60, "now");
        EXPECT_EQ(CheckAlarm(), 0);
        EXPECT_EQ(AlarmSetting.armed, 1);
    });
    headless::AdvanceClock(static_cast<uint32_t>(row.secondsAhead) * 1000);
    AnswerAfterTheTick(IDOK);  // the notice
    headless::AdvanceClock(180000);  // no tick after the firing
    RunProgram();
    std::vector<std::string> expected = row.requests;
    EXPECT_EQ(TimerRequests(), expected) << row.name;
    EXPECT_EQ(TimerTicks(), expected.size()) << row.name;
    const std::vector<DWORD> beeps = headless::Beeps();
    ASSERT_EQ(beeps.size(), 15u) << row.name;
    EXPECT_EQ(beeps[0], start + static_cast<uint32_t>(row.secondsAhead) * 1000 + 50) << row.name;
    EXPECT_EQ(AlarmSetting.armed, 0) << row.name;
}

std::vector<std::string> Minutes(size_t count, std::vector<std::string> last) {
    std::vector<std::string> requests(count, "1 60000");
    requests.insert(requests.end(), last.begin(), last.end());
    return requests;
}

INSTANTIATE_TEST_SUITE_P(
    Intervals, AlarmTimingTest,
    ::testing::Values(TimingCase{"61 s ahead", 61, {"1 60000", "1 1000"}},
                      TimingCase{"60 s ahead", 60, {"1 60000"}},
                      TimingCase{"1 s ahead", 1, {"1 1000"}},
                      TimingCase{"90 s ahead", 90, {"1 60000", "1 30000"}},
                      TimingCase{"two hours ahead", 7200, Minutes(120, {})}),
    [](const ::testing::TestParamInfo<TimingCase>& info) { return "Ahead" + std::to_string(info.param.secondsAhead); });

TEST_F(AlarmTest, TheBeepsAreFiftyMillisecondsApartAndNothingIsHandledMeanwhile) {
    const UINT probe = WM_USER + 77;
    uint32_t start = 0;
    headless::Then([&] {
        headless::ClearLogs();
        start = headless::Now();
        PostMessage(mainDialog, probe, 0, 0);
        SoundAlarmBeeps();
        for (const platform::MessageRecord& message : headless::Messages()) {
            EXPECT_NE(message.message, probe) << "a message was handled during the beeps";
        }
    });
    headless::Then([&] {
        bool handled = false;
        for (const platform::MessageRecord& message : headless::Messages()) handled |= message.message == probe;
        EXPECT_TRUE(handled) << "the message waited for the beeps to end";
    });
    RunProgram();
    std::vector<harness::CallRow> sleeps;
    for (int i = 0; i < 15; ++i) {
        sleeps.push_back({"Pause", "50"});
        sleeps.push_back({"MessageBeep"});
    }
    ExpectCalls("15 sleeps and beeps", sleeps, {"Pause", "MessageBeep", "SetTimer", "MessageBox"});
    const std::vector<DWORD> beeps = headless::Beeps();
    ASSERT_EQ(beeps.size(), 15u);
    for (size_t i = 0; i < beeps.size(); ++i) EXPECT_EQ(beeps[i], start + 50 * (i + 1)) << "beep " << i;
}

TEST_F(AlarmTest, TheNoticeShowsTimeAndMessageAboveEverything) {
    headless::SetWallClock(2027, 3, 3, 9, 4, 0);
    headless::Then([&] {
        SetDlgItemText(mainDialog, IDC_COMMAND, "half typed");
        Arm(2027, 3, 3, 9, 5, 0, "Wake up");
        CheckAlarm();
    });
    headless::AdvanceClock(60000);
    headless::Then([] {
        EXPECT_EQ(dialogMode, MODE_MSGBOX);
        EXPECT_TRUE(headless::TopLevel(mainDialog)->topmost);
    });
    headless::Click(IDOK);
    headless::Then([&] {
        EXPECT_EQ(dialogMode, MODE_MAIN);
        EXPECT_FALSE(headless::TopLevel(mainDialog)->topmost);
        EXPECT_EQ(Text(IDC_COMMAND), "half typed");  // a message leaves the line alone
        EXPECT_EQ(AlarmSetting.armed, 0);
        EXPECT_EQ(AlarmLine(drive), "NoAlarm");
    });
    RunProgram();
    ExpectCalls("the notice", {{"MessageBox", "Alarm Notice:|9:05:00  03/03/2027\n\nWake up|0030", IDOK}},
                {"MessageBox"});
}

TEST_F(AlarmTest, AWindowKeptOnTopStaysOnTopThroughTheNotice) {
    headless::Click(IDC_TOP);
    headless::Then([] {
        Arm(2026, 6, 15, 10, 0, 1, "on top");
        CheckAlarm();
    });
    headless::AdvanceClock(1000);
    headless::Then([] { EXPECT_TRUE(headless::TopLevel(mainDialog)->topmost); });
    headless::Click(IDOK);
    headless::Then([] { EXPECT_TRUE(headless::TopLevel(mainDialog)->topmost); });
    RunProgram();
    EXPECT_EQ(headless::CallsNamed("MessageBox").size(), 1u);
}

TEST_F(AlarmTest, ACommandAlarmRunsItsLineLikeATypedOne) {
    headless::Then([] {
        SetDlgItemText(mainDialog, IDC_COMMAND, "half typed");
        Arm(2026, 6, 15, 10, 0, 30, "md x ; cd x", 1);
        CheckAlarm();
    });
    headless::AdvanceClock(30000);
    headless::Then([&] {
        EXPECT_TRUE(drive.Exists("x"));
        EXPECT_EQ(Caption().substr(0, 6), "c:\\x  ");
        EXPECT_EQ(Text(IDC_COMMAND), "");
        EXPECT_STREQ(historyRing[historyNewest], "md x ; cd x");
        EXPECT_EQ(historyFresh, 1);
        EXPECT_EQ(AlarmSetting.armed, 0);
        // A failing line is reported as a typed one is.
        Arm(2026, 6, 15, 10, 1, 0, "cd \\nowhere", 1);
        CheckAlarm();
    });
    headless::AdvanceClock(30000);
    AnswerAfterTheTick(IDOK);  // its error box
    RunProgram();
    ExpectCalls("the failing alarm line", {{"MessageBox", "Error: Invalid Directory|cd \\nowhere|0030", IDOK}},
                {"MessageBox"});
    EXPECT_EQ(headless::Beeps().size(), 30u);
}

// A machine asleep at the alarm's moment: the tick that comes when it wakes reads the clock
// and fires, although the moment is long gone.
TEST_F(AlarmTest, AnAlarmSleptThroughFiresWhenTheMachineWakes) {
    headless::Then([] {
        headless::ClearLogs();
        Arm(2026, 6, 15, 12, 0, 0, "Lunch");
        CheckAlarm();
    });
    headless::JumpClock(3 * 3600 * 1000);
    AnswerAfterTheTick(IDOK);
    RunProgram();
    const std::vector<DWORD> beeps = headless::Beeps();
    ASSERT_EQ(beeps.size(), 15u);
    EXPECT_EQ(beeps[0], 3u * 3600 * 1000 + 50);
    ExpectCalls("the notice after waking", {{"MessageBox", "Alarm Notice:|12:00:00  06/15/2026\n\nLunch|0030", IDOK}},
                {"MessageBox"});
}

// A date gone by is never reached, and keeps no timer.
TEST_F(AlarmTest, AnAlarmOfADayGoneByNeverFires) {
    headless::Then([] {
        headless::ClearLogs();
        Arm(2026, 6, 14, 10, 0, 0, "yesterday");
        EXPECT_EQ(CheckAlarm(), 0);
    });
    headless::AdvanceClock(3 * 24 * 3600 * 1000);
    RunProgram();
    EXPECT_TRUE(headless::Beeps().empty());
    EXPECT_EQ(AlarmSetting.armed, 1);
    EXPECT_TRUE(headless::CallsNamed("SetTimer").empty());
}

// An alarm for a later day keeps timer 1 looking once a minute, and the last tick before
// midnight comes at midnight, so that the alarm fires at its very second on its day in a
// run that keeps going.
TEST_F(AlarmTest, ALaterDaysAlarmFiresAtItsSecond) {
    headless::Then([] {
        Arm(2026, 6, 16, 0, 0, 30, "tomorrow");
        CheckAlarm();
        headless::ClearLogs();
    });
    headless::AdvanceClock(14 * 3600 * 1000 + 30 * 1000);
    AnswerAfterTheTick(IDOK);
    RunProgram();
    const std::vector<DWORD> beeps = headless::Beeps();
    ASSERT_EQ(beeps.size(), 15u);
    EXPECT_EQ(beeps[0], (14u * 3600 + 30) * 1000 + 50);
    ExpectCalls("tomorrow's notice", {{"MessageBox", "Alarm Notice:|0:00:30  06/16/2026\n\ntomorrow|0030", IDOK}},
                {"MessageBox"});
}

// A command alarm whose line fails leaves its error box up, and the main window usable
// under it: an alarm entered meanwhile is a new one, and the old firing must not disarm it.
TEST_F(AlarmTest, AnAlarmEnteredUnderTheFiredOnesBoxSurvives) {
    headless::Then([] {
        Arm(2026, 6, 15, 10, 1, 0, "cd \\nowhere", 1);
        CheckAlarm();
    });
    headless::AdvanceClock(60000);
    headless::Then([] {
        EXPECT_EQ(dialogMode, MODE_MSGBOX);
        // The user enters a new alarm from the main window under the box.
        Arm(2026, 6, 15, 18, 0, 0, "evening");
    });
    headless::Click(IDOK);  // the error box
    RunProgram();
    EXPECT_EQ(AlarmSetting.armed, 1);
    EXPECT_EQ(AlarmSetting.hour, 18);
    EXPECT_EQ(AlarmLine(drive), "18:00:00  06/15/2026 MESSAGE: evening");
}

// A timer still running from an earlier alarm looks at the new one every minute, and so
// brings an alarm for tomorrow on its day.
TEST_F(AlarmTest, ATimerStillRunningBringsALaterDaysAlarm) {
    headless::Then([] {
        Arm(2026, 6, 15, 12, 0, 0, "replaced");
        CheckAlarm();
        Arm(2026, 6, 16, 0, 0, 30, "after midnight");
        CheckAlarm();
        headless::ClearLogs();
    });
    headless::AdvanceClock(14 * 3600 * 1000 + 30 * 1000);
    AnswerAfterTheTick(IDOK);
    RunProgram();
    const std::vector<DWORD> beeps = headless::Beeps();
    ASSERT_EQ(beeps.size(), 15u);
    EXPECT_EQ(beeps[0], (14u * 3600 + 30) * 1000 + 50);
    ExpectCalls("tomorrow's notice",
                {{"MessageBox", "Alarm Notice:|0:00:30  06/16/2026\n\nafter midnight|0030", IDOK}}, {"MessageBox"});
}

TEST_F(AlarmTest, ARefusedTimerIsReportedAndTheAlarmWaits) {
    headless::Then([] { platform::SetTimerCapacity(0); });
    headless::Click(IDC_ALARM);
    headless::Then([] {
        SetDlgItemText(activeDialog, IDC_ALARM_HOUR, "11");
        SetDlgItemText(activeDialog, IDC_ALARM_TEXT, "no timer");
    });
    headless::Click(IDOK);  // the dialog
    headless::Then([] { EXPECT_EQ(dialogMode, MODE_ALARM); });  // the report leaves it alone
    headless::Click(IDOK);  // the report
    headless::Then([] {
        EXPECT_EQ(AlarmSetting.armed, 1);
        EXPECT_EQ(dialogMode, MODE_MAIN);
    });
    RunProgram();
    ExpectCalls("no timer left",
                {{"MessageBox",
                  "Alarm Error|The system or other applications are using all\navailable system timers. Restart "
                  "alarm later!|0000",
                  IDOK}},
                {"MessageBox"});
}

struct StartCase {
    const char* name;
    const char* alarmLine;
    std::vector<std::string> requests;  // SetTimer at start-up
    const char* notice;                 // the box, or nullptr
    const char* lineAfter;              // the file's alarm line afterwards
};

class AlarmStartTest : public harness::AppTest, public ::testing::WithParamInterface<StartCase> {};

// The settings file re-arms the alarm while the main window is being made, 15 June 10:00:00.
TEST_P(AlarmStartTest, TheSettingsFileReArmsTheAlarm) {
    const StartCase& row = GetParam();
    drive.Write(INI, SettingsWithAlarm(row.alarmLine));
    if (row.notice) headless::Click(IDOK);  // the box comes before the window is shown
    headless::Then([&] { EXPECT_EQ(TimerRequests(), row.requests) << row.name; });
    RunProgram();
    if (row.notice) {
        ExpectCalls(row.name, {{"MessageBox", row.notice, IDOK}}, {"MessageBox"});
    } else {
        EXPECT_TRUE(headless::CallsNamed("MessageBox").empty()) << row.name;
    }
    EXPECT_EQ(AlarmLine(drive), row.lineAfter) << row.name;
}

INSTANTIATE_TEST_SUITE_P(
    Alarms, AlarmStartTest,
    ::testing::Values(
        StartCase{"PassedEarlierToday", "09:00:00  06/15/2026 MESSAGE: Missed standup", {},
                  "Alarm Notice:|9:00:00  06/15/2026\n\nMissed standup|0030", "NoAlarm"},
        StartCase{"DueThisSecond", "10:00:00  06/15/2026 MESSAGE: Now", {}, "Alarm Notice:|10:00:00  06/15/2026\n\nNow|0030",
                  "NoAlarm"},
        StartCase{"LaterToday", "10:00:30  06/15/2026 MESSAGE: Soon", {"1 30000"}, nullptr,
                  "10:00:30  06/15/2026 MESSAGE: Soon"},
        StartCase{"Tomorrow", "10:00:00  06/16/2026 TO_EXEC: md later", {"1 60000"}, nullptr,
                  "10:00:00  06/16/2026 TO_EXEC: md later"}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return info.param.name; });

// Timer ticks still come while the program waits in a box of its own; the notice comes up
// over it, and afterwards the keyboard belongs to the main window again.
TEST_F(AlarmTest, TheAlarmFiresWhileAnErrorBoxIsUp) {
    headless::Then([] {
        Arm(2026, 6, 15, 10, 1, 0, "over the box");
        CheckAlarm();
    });
    headless::Type("cd \\nowhere");
    headless::Key(VK_RETURN);
    headless::Then([] { EXPECT_EQ(dialogMode, MODE_MSGBOX); });
    headless::AdvanceClock(60000);
    headless::Then([] {
        char caption[64];
        GetWindowText(GetActiveWindow(), caption, sizeof caption);
        EXPECT_STREQ(caption, "Alarm Notice:");
    });
    headless::Click(IDOK);  // the notice
    headless::Then([] {
        EXPECT_EQ(dialogMode, MODE_MSGBOX);  // the error box has the keys again
        EXPECT_EQ(AlarmSetting.armed, 0);
    });
    headless::Click(IDOK);  // the error box
    headless::Then([] { EXPECT_EQ(dialogMode, MODE_MAIN); });
    RunProgram();
    ExpectCalls("notice inside the error box",
                {{"MessageBox", "Alarm Notice:|10:01:00  06/15/2026\n\nover the box|0030", IDOK},
                 {"MessageBox", "Error: Invalid Directory|cd \\nowhere|0030", IDOK}},
                {"MessageBox"});
}

// The notice over the Quick Help: when it closes, the keys belong to the help again.
TEST_F(AlarmTest, TheAlarmFiresWhileTheHelpScreenIsUp) {
    HWND help = 0;
    headless::Then([] {
        Arm(2026, 6, 15, 10, 1, 0, "over the help");
        CheckAlarm();
    });
    headless::Key(VK_F1);
    headless::Then([&] {
        EXPECT_EQ(dialogMode, MODE_HELP);
        help = activeDialog;
    });
    headless::AdvanceClock(60000);
    headless::Then([] { EXPECT_EQ(dialogMode, MODE_MSGBOX); });
    headless::Click(IDOK);
    headless::Then([&] {
        EXPECT_EQ(dialogMode, MODE_HELP);
        EXPECT_EQ(activeDialog, help);
        EXPECT_TRUE(IsWindow(help));
        EXPECT_EQ(helpOpen, 1);
        EXPECT_EQ(AlarmSetting.armed, 0);
    });
    // Esc closes the help, as before the notice; it does not minimise the window under it.
    headless::Key(VK_ESCAPE);
    headless::Then([&] {
        EXPECT_FALSE(IsWindow(help));
        EXPECT_FALSE(IsIconic(mainDialog));
        EXPECT_EQ(activeDialog, mainDialog);
        EXPECT_EQ(dialogMode, MODE_MAIN);
    });
    RunProgram();
    ExpectCalls("notice over the help",
                {{"MessageBox", "Alarm Notice:|10:01:00  06/15/2026\n\nover the help|0030", IDOK}}, {"MessageBox"});
}

// A command alarm whose line fails over the Quick Help: once its error box is answered the
// keys belong to the help again, and Esc closes it rather than minimising the main window.
TEST_F(AlarmTest, AFailingAlarmLineOverTheHelpGivesTheKeysBackToTheHelp) {
    HWND help = 0;
    headless::Then([] {
        Arm(2026, 6, 15, 10, 1, 0, "cd \\nowhere", 1);
        CheckAlarm();
    });
    headless::Key(VK_F1);
    headless::Then([&] { help = activeDialog; });
    headless::AdvanceClock(60000);
    headless::Then([] { EXPECT_EQ(dialogMode, MODE_MSGBOX); });
    headless::Click(IDOK);  // the error box
    headless::Then([] { EXPECT_EQ(dialogMode, MODE_HELP); });
    headless::Key(VK_ESCAPE);
    headless::Then([&] {
        EXPECT_FALSE(IsWindow(help));
        EXPECT_FALSE(IsIconic(mainDialog));
        EXPECT_EQ(dialogMode, MODE_MAIN);
    });
    RunProgram();
}

struct QuestionCase {
    const char* name;
    bool escape;  // answered with Esc rather than a click
    INT answer;
    INT armedAfter;
    INT modeInside;  // dialogMode right after the answer, before the script goes on
};

class AlarmQuestionTest : public harness::AppTest, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(AlarmQuestionTest, TheAlarmButtonAsksAboutTheAlarmThatIsSet) {
    const QuestionCase& row = GetParam();
    headless::SetWallClock(2027, 3, 3, 8, 0, 0);
    headless::Then([] {
        Arm(2027, 3, 3, 9, 5, 0, "Wake up");
        CheckAlarm();
        headless::ClearLogs();
    });
    headless::Click(IDC_ALARM);
    headless::Then([] { EXPECT_EQ(dialogMode, MODE_MSGBOX); });
    if (row.escape) {
        headless::Key(VK_ESCAPE);
    } else {
        headless::Click(row.answer);
    }
    headless::Then([&] { EXPECT_EQ(dialogMode, row.modeInside) << row.name; });
    if (row.answer == IDYES) headless::Click(IDCANCEL);  // the dialog
    headless::Then([&] {
        EXPECT_EQ(AlarmSetting.armed, row.armedAfter) << row.name;
        EXPECT_EQ(AlarmSetting.hour, 9) << row.name;
        EXPECT_EQ(dialogMode, MODE_MAIN) << row.name;
        EXPECT_EQ(activeDialog, mainDialog) << row.name;
        EXPECT_EQ(GetFocus(), GetDlgItem(mainDialog, IDC_COMMAND)) << row.name;
    });
    headless::AdvanceClock(120000);  // the timer goes on ticking whatever the answer
    RunProgram();
    ExpectCalls(row.name,
                {{"MessageBox",
                  "Alarm Notice|Alarm is already set to\r\n9:05:00  03/03/2027\n\nWake up\n\nContinue (Yes/No) or\n"
                  "turn off (Cancel) alarm?|0103",
                  row.answer}},
                {"MessageBox"});
    EXPECT_EQ(TimerTicks(), 2u) << row.name;
    // Only turning the alarm off is saved.
    EXPECT_EQ(AlarmLine(drive), row.armedAfter ? "(no file)" : "NoAlarm") << row.name;
}

INSTANTIATE_TEST_SUITE_P(Answers, AlarmQuestionTest,
                         ::testing::Values(QuestionCase{"No", false, IDNO, 1, MODE_MAIN},
                                           QuestionCase{"Cancel", false, IDCANCEL, 0, MODE_MAIN},
                                           QuestionCase{"Esc", true, IDCANCEL, 0, MODE_MAIN},
                                           QuestionCase{"Yes", false, IDYES, 1, MODE_ALARM}),
                         [](const ::testing::TestParamInfo<QuestionCase>& info) { return info.param.name; });

}  // namespace
