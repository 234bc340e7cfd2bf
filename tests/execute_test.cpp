// Running a command line: splitting it into commands, running them in order, the error
// boxes and their answers, the history entry, and a line that arrives while a box is up.
#include "interp/execute.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "alarm/alarm.h"
#include "history/ring.h"
#include "platform/core.h"
#include "tests/support/app_harness.h"

using harness::CallRow;
using harness::ExpectCalls;

namespace {

// ---- Splitting ---------------------------------------------------------------------------

struct SplitCase {
    const char* label;
    std::string line;
    std::vector<std::string> commands;
};

// The commands are joined by ";" without blanks: 64 copies of "a" make a 127-character line.
std::string Repeated(const std::string& command, int times) {
    std::string line;
    for (int i = 0; i < times; i++) line += (i ? ";" : "") + command;
    return line;
}

// Numbering starts at 1, so Numbered("md d", 2) gives "md d1" and "md d2".
std::vector<std::string> Numbered(const std::string& prefix, int count) {
    std::vector<std::string> commands;
    for (int i = 1; i <= count; i++) commands.push_back(prefix + std::to_string(i));
    return commands;
}

std::string Joined(const std::vector<std::string>& commands, const std::string& separator) {
    std::string line;
    for (size_t i = 0; i < commands.size(); i++) line += (i ? separator : "") + commands[i];
    return line;
}

// The rows show that empty commands are skipped and the remaining ones numbered from 1 without
// gaps. Only the space counts as a blank, so tabs stay. A line of 64 commands is the largest
// tried.
std::vector<SplitCase> SplitCases() {
    return {
        {"four commands with blanks around the separators",
         "D: ; CD \\BUSINESS\\ACCOUNT ; STARTUP.EXE ; ACCT.EXE",
         {"D:", "CD \\BUSINESS\\ACCOUNT", "STARTUP.EXE", "ACCT.EXE"}},
        {"empty line", "", {}},
        {"blanks only", "      ", {}},
        {"separator only", ";", {}},
        {"separators and blanks", " ;  ; ;;  ", {}},
        {"separator at the end adds nothing", "dir;", {"dir"}},
        {"empty commands before give up their numbers", ";; ;dir; ;cd", {"dir", "cd"}},
        {"inner blanks stay", "  ren  a.txt   b.txt  ", {"ren  a.txt   b.txt"}},
        {"one-character command", " x ", {"x"}},
        {"only the space is a blank", "\tdir\t; cd", {"\tdir\t", "cd"}},
        {"twelve commands", Joined(Numbered("md d", 12), ";"), Numbered("md d", 12)},
        {"thirteen commands", Joined(Numbered("md d", 13), " ; "), Numbered("md d", 13)},
        {"the most a line holds", Repeated("a", 64), std::vector<std::string>(64, "a")},
    };
}

TEST(SplitCommands, CutsAtEverySeparatorAndTrimsBlanks) {
    for (const SplitCase& c : SplitCases()) {
        SCOPED_TRACE(c.label);
        // The line must fit in commandLine together with its terminator.
        ASSERT_LT(c.line.size(), sizeof commandLine);
        // Clears what the previous row left, including old pointers in CommandList.
        ResetExecuteState();
        lstrcpy(commandLine, c.line.c_str());
        INT count = SplitCommands();
        std::vector<std::string> commands;
        for (INT k = 1; k <= count; k++) {
            // Commands are pointers into commandLine itself, not copies, so each must lie inside
            // the buffer.
            ASSERT_GE(CommandList[k], commandLine) << "command " << k << " lies in the line";
            ASSERT_LT(CommandList[k], commandLine + sizeof commandLine) << "command " << k << " lies in the line";
            commands.push_back(CommandText(k));
        }
        EXPECT_EQ(commands, c.commands);
        // Indexes just outside 1..count give an empty text rather than a stale command.
        EXPECT_STREQ(CommandText(0), "");
        EXPECT_STREQ(CommandText(count + 1), "");
    }
}

TEST(SplitCommands, CommandsReferIntoTheLineCutInPlace) {
    ResetExecuteState();
    lstrcpy(commandLine, "a: ; cd x");
    ASSERT_EQ(SplitCommands(), 2);
    EXPECT_EQ(CommandList[1], commandLine + 0);
    EXPECT_EQ(CommandList[2], commandLine + 5);
    // In "a: ; cd x" the trailing blank at 2 and the separator at 3 become NULs, and the second
    // command starts after its leading blank, at 5. The length of 9 lets the comparison see the
    // embedded NULs.
    EXPECT_EQ(std::string(commandLine, 9), std::string("a:\0\0 cd x", 9));
}

// ---- Running a line in the main window ------------------------------------------------

// The real program: a line is put into the edit box and run with Enter, the answers to its
// boxes follow it in the script, and a step checks what it did once it has ended.
class ExecuteTest : public harness::AppTest {
protected:
    // Queues a line put into the edit box and Enter, which runs it.
    static void Execute(const std::string& line) {
        // Queued steps run later inside the program's message loop, so the line is captured by
        // value.
        headless::Then([line] { SetDlgItemText(mainDialog, IDC_COMMAND, line.c_str()); });
        headless::Key(VK_RETURN);
    }

    // Queued after a line whose box is to come: the alarm is set to run `line` while that box
    // waits for its answer, and its tick comes before the answer.
    void AlarmRunsWhileBoxIsUp(const std::string& line) {
        headless::Then([line] {
            // The clock starts at 10:00:00 on 15 June 2026: the alarm is due a second later.
            AlarmSetting.armed = 1;
            AlarmSetting.runsCommand = 1;
            AlarmSetting.year = 2026;
            AlarmSetting.month = 6;
            AlarmSetting.day = 15;
            AlarmSetting.hour = 10;
            AlarmSetting.minute = 0;
            AlarmSetting.second = 1;
            lstrcpyn(AlarmSetting.text, line.c_str(), TEXT_LINE_SIZE);
            // Checked once on arming; the alarm fires on the tick that the one-second advance
            // brings.
            CheckAlarm();
        });
        headless::AdvanceClock(1000);
        headless::Then([this] {
            EXPECT_EQ(Text(IDC_COMMAND), "") << "the arriving line is taken from the edit box at once";
        });
    }

    void RemoveDirectoryIfThere(const std::string& name) {
        std::error_code ignored;
        // The error_code overload keeps a directory that is not there from throwing.
        std::filesystem::remove(drive.path() + "/" + name, ignored);
    }

    static std::vector<std::string> HistoryHeld() {
        std::vector<std::string> held;
        // Walks the ring from the oldest entry with wrap-around. With historyOldest at
        // HISTORY_SIZE - 1 and two entries, it reads that index and then 0.
        for (INT i = 0, index = historyOldest; i < historyCount; i++, index = (index + 1) % HISTORY_SIZE)
            held.push_back(historyRing[index]);
        return held;
    }
};

const char* const QUESTION = "0024";  // MB_ICONQUESTION | MB_YESNO
const char* const NOTICE = "0030";    // MB_OK | MB_ICONEXCLAMATION

// The MessageBox log's detail format: caption, text and style joined by "|".
std::string Box(const std::string& caption, const std::string& text, const char* style) {
    return caption + "|" + text + "|" + style;
}

// A command that is not the last gets this Yes/No question; a failing last command gets an OK box
// with just its text.
std::string Asking(const std::string& command) { return command + "\r\n Continue with next Command?"; }

TEST_F(ExecuteTest, ALineWithoutCommandsRunsNothingButIsRemembered) {
    for (const char* line : {"", "      ", " ; ;;  ;"}) {
        headless::Then([] {
            // Reset before each line, so a 1 afterwards is set by this line alone.
            historyFresh = 0;
            headless::ClearLogs();
        });
        Execute(line);
        headless::Then([this, line] {
            SCOPED_TRACE(std::string("\"") + line + "\"");
            EXPECT_TRUE(headless::CallsNamed("MessageBox").empty());
            EXPECT_TRUE(headless::CallsNamed("WinExec").empty());
            EXPECT_TRUE(headless::CallsNamed("LoadModule").empty());
            EXPECT_EQ(Text(IDC_COMMAND), "");
            EXPECT_EQ(historyFresh, 1);
            EXPECT_STREQ(historyRing[historyNewest], line);
        });
    }
    RunProgram();
    // Each of the three lines is kept, even though none held a command.
    EXPECT_EQ(historyCount, 3);
}

struct FailureCase {
    const char* label;
    std::string line;
    std::vector<INT> answers;
    std::vector<CallRow> boxes;
    std::vector<std::string> made;     // directories below C: afterwards
    std::vector<std::string> notMade;
};

TEST_F(ExecuteTest, EachFailureShowsItsCommandAndYesGoesOn) {
    const std::string invalidDirectory = "Error: Invalid Directory";
    const std::string boxes[] = {
        Box(invalidDirectory, Asking("cd \\x"), QUESTION),
        Box(invalidDirectory, "cd \\y", NOTICE),
        Box("Error: File not found", Asking("nosuchprogram arg"), QUESTION),
    };
    const FailureCase cases[] = {
        {"yes goes on", "cd \\x; md a; md b", {IDYES}, {{"MessageBox", boxes[0].c_str(), IDYES}}, {"a", "b"}, {}},
        {"no ends the line", "cd \\x; md a; md b", {IDNO}, {{"MessageBox", boxes[0].c_str(), IDNO}}, {}, {"a", "b"}},
        {"the last command gets an OK box", "md a ;  cd \\y  ", {IDOK}, {{"MessageBox", boxes[1].c_str(), IDOK}},
         {"a"}, {}},
        {"every failure has its box", "cd \\x;nosuchprogram arg ;md a;cd \\y", {IDYES, IDYES, IDOK},
         {{"MessageBox", boxes[0].c_str(), IDYES}, {"MessageBox", boxes[2].c_str(), IDYES},
          {"MessageBox", boxes[1].c_str(), IDOK}},
         {"a"}, {}},
        {"no after a later failure", "md a; cd \\x; md b", {IDNO}, {{"MessageBox", boxes[0].c_str(), IDNO}}, {"a"},
         {"b"}},
    };
    for (const FailureCase& c : cases) {
        // c refers into cases, which lives until RunProgram returns at the end of the test, after
        // every queued step has run.
        headless::Then([this, &c] {
            // Removes directories an earlier row made, so Exists checks only this row's work.
            for (const std::string& name : c.made) RemoveDirectoryIfThere(name);
            for (const std::string& name : c.notMade) RemoveDirectoryIfThere(name);
            headless::ClearLogs();
        });
        Execute(c.line);
        // One answer per expected box, used in order as the boxes come up.
        for (INT answer : c.answers) headless::Click(answer);
        headless::Then([this, &c] {
            SCOPED_TRACE(c.label);
            ExpectCalls(c.label, c.boxes, {"MessageBox"});
            for (const std::string& name : c.made) EXPECT_TRUE(drive.Exists(name)) << name;
            for (const std::string& name : c.notMade) EXPECT_FALSE(drive.Exists(name)) << name;
            EXPECT_EQ(Text(IDC_COMMAND), "");
            // The history keeps the line as typed, blanks and all, not the split commands.
            EXPECT_EQ(historyRing[historyNewest], c.line) << "the line as read, before it was split";
            EXPECT_EQ(dialogMode, MODE_MAIN);
        });
    }
    RunProgram();
}

TEST_F(ExecuteTest, EveryCommandOfALongLineRunsInOrder) {
    for (int count : {12, 13, 20}) {
        // "md\" followed by the number; 12, 13 and 20 commands in turn.
        const std::string line = Joined(Numbered("md\\", count), ";");
        ASSERT_LT(line.size(), static_cast<size_t>(TEXT_LINE_SIZE));
        headless::Then([this, count] {
            for (int i = 1; i <= count; i++) RemoveDirectoryIfThere(std::to_string(i));
            headless::ClearLogs();
        });
        Execute(line);
        headless::Then([count, line] {
            SCOPED_TRACE(std::to_string(count) + " commands");
            std::vector<std::string> details;
            // The logged detail is the command without its "md" prefix, such as "\1".
            for (const std::string& command : Numbered("md\\", count)) details.push_back(command.substr(2));
            std::vector<CallRow> made;
            // details stays alive through ExpectCalls, so the c_str pointers held by the rows
            // remain valid.
            for (const std::string& detail : details) made.push_back({"DosMakeDir", detail.c_str(), 0});
            ExpectCalls(line, made, {"DosMakeDir"});
            EXPECT_TRUE(headless::CallsNamed("MessageBox").empty());
        });
    }
    RunProgram();
}

// With Wait on every DOS command rewrites the one batch file: each window must carry the
// text it was started for, and the windows of one line must keep the line's order.
TEST_F(ExecuteTest, EachDosWindowOfALineRunsItsOwnCommandAfterTheOnesBefore) {
    // With this set, each DOS command becomes a batch file run in its own window and followed by
    // @pause.
    headless::Then([] { waitAfterDos = 1; });
    Execute("copy *.doc backup ; del *.doc");
    Execute("dir");
    headless::Click(IDC_DOS);
    headless::Then([] {
        const std::vector<platform::DosWindowStart>& windows = headless::DosWindows();
        ASSERT_EQ(windows.size(), 4u);
        const char* const texts[] = {"copy *.doc backup\r\n@pause\r\n", "del *.doc\r\n@pause\r\n",
                                     "dir\r\n@pause\r\n"};
        for (size_t i = 0; i < 3; i++) {
            EXPECT_EQ(windows[i].kind, platform::DosWindowStart::BATCH) << i;
            EXPECT_TRUE(windows[i].batchTaken) << i;
            EXPECT_EQ(windows[i].batchText, texts[i]) << i;
        }
        // Windows from one line share a nonzero line tag, a later line gets a different tag, and
        // the DOS button's prompt gets 0.
        EXPECT_NE(windows[0].line, 0u);
        EXPECT_EQ(windows[1].line, windows[0].line) << "one line: the del waits for the copy";
        EXPECT_NE(windows[2].line, 0u);
        EXPECT_NE(windows[2].line, windows[0].line) << "a later line waits for nothing of the first";
        EXPECT_EQ(windows[3].kind, platform::DosWindowStart::PROMPT);
        EXPECT_EQ(windows[3].line, 0u) << "the DOS button belongs to no line";
    });
    RunProgram();
}

TEST_F(ExecuteTest, AFailedStartIsCaptionedByItsCode) {
    struct Case {
        UINT startResult;
        const char* caption;  // nullptr: started, no box
    };
    static const Case cases[] = {
        {33, nullptr},
        {0, "Error: Out of memory"},
        {2, "Error: File not found"},
        {3, "Error: File not found"},
        {12, "Error: Windows cannot exec OS/2 application"},
        {14, "Error: Invalid exec file"},
        {5, "Program Execution Error:"},
        {31, "Program Execution Error:"},
        {EXEC_NO_TERMINAL, "Error: No terminal program found: install xterm or set TERMINAL"},
    };
    // An executable file, so the lookup finds it and the start result set below decides the box.
    drive.Write("prog", "#!/bin/sh\n", true);
    for (const Case& c : cases) {
        headless::Then([&c] {
            headless::SetStartResult(c.startResult);
            headless::ClearLogs();
        });
        Execute("prog /x");
        // An answer is queued only for codes that bring up a box; code 33 brings none.
        if (c.caption) headless::Click(IDOK);
        headless::Then([&c] {
            SCOPED_TRACE(c.startResult);
            std::vector<CallRow> boxes;
            std::string box;
            if (c.caption) {
                box = Box(c.caption, "prog /x", NOTICE);
                boxes.push_back({"MessageBox", box.c_str(), IDOK});
            }
            ExpectCalls("start", boxes, {"MessageBox"});
        });
    }
    RunProgram();
}

// Each run is started from a step and the next is queued once it has ended, so that the
// script is empty afterwards only if the run's boxes took all of it.
TEST_F(ExecuteTest, ABoxIsUpInMessageBoxModeAndBelowATopmostWindowOnlyWithTop) {
    // The recursive std::function is captured by reference and lives until RunProgram returns,
    // after every step it queued has run.
    std::function<void(INT)> queueRun = [&queueRun](INT top) {
        headless::Then([&queueRun, top] {
            SCOPED_TRACE(top ? "Top on" : "Top off");
            stayOnTop = top;
            // Making the window topmost before each run lets the check after the run show that the
            // run restores it.
            SetWindowPos(mainDialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            // As Enter does: the hidden default button's click.
            SetDlgItemText(mainDialog, IDC_COMMAND, "cd \\x; cd \\y");
            SendMessage(mainDialog, WM_COMMAND, IDC_EXECUTE, MAKELONG(GetDlgItem(mainDialog, IDC_EXECUTE), BN_CLICKED));
            // The run's two boxes took every step queued after this one, since those steps ran
            // inside the boxes' waits.
            EXPECT_TRUE(headless::ScriptEmpty());
            EXPECT_EQ(dialogMode, MODE_MAIN);
            EXPECT_TRUE(headless::TopLevel(mainDialog)->topmost);
            // The Top-off run is queued only now, after the Top-on run's steps are used up, so the
            // two runs cannot interleave.
            if (top) queueRun(0);
        });
        headless::Then([top] {
            EXPECT_EQ(dialogMode, MODE_MSGBOX);
            // While a box is up, the main window is topmost exactly when Top is off.
            EXPECT_EQ(headless::TopLevel(mainDialog)->topmost, !top) << "the window would hide the box";
        });
        headless::Click(IDYES);
        headless::Then([top] {
            EXPECT_EQ(dialogMode, MODE_MSGBOX);
            EXPECT_EQ(headless::TopLevel(mainDialog)->topmost, !top);
        });
        headless::Click(IDOK);
    };
    queueRun(1);
    RunProgram();
}

// The alarm's line arrives while a box of the running line waits. It is taken from the edit
// box at once and runs, history entry and all, once the running line has ended, so that the
// running line keeps its remaining commands after Yes.
TEST_F(ExecuteTest, ALineArrivingWhileABoxIsUpRunsAfterTheRunningLine) {
    Execute("cd \\x; md \\first");
    AlarmRunsWhileBoxIsUp("md \\late");
    // While the box is up, only the running line is in the history; the arriving line is added
    // when it runs.
    headless::Then([] { EXPECT_EQ(HistoryHeld(), (std::vector<std::string>{"cd \\x; md \\first"})); });
    headless::Click(IDYES);
    headless::Then([this] {
        // md \first comes before md \late: the waiting line runs only after the first line's
        // remaining commands.
        ExpectCalls("made", {{"DosMakeDir", "\\first", 0}, {"DosMakeDir", "\\late", 0}}, {"DosMakeDir"});
        EXPECT_EQ(HistoryHeld(), (std::vector<std::string>{"cd \\x; md \\first", "md \\late"}));
        EXPECT_EQ(Text(IDC_COMMAND), "");
        EXPECT_EQ(historyFresh, 1);
    });
    RunProgram();
}

TEST_F(ExecuteTest, AWaitingLineThatFailsShowsItsBoxAfterTheFirstLineEnds) {
    Execute("cd \\x; md \\first");
    AlarmRunsWhileBoxIsUp("md \\late; cd \\gone");
    headless::Click(IDYES);
    headless::Click(IDOK);
    RunProgram();
    const std::string first = Box("Error: Invalid Directory", Asking("cd \\x"), QUESTION);
    const std::string second = Box("Error: Invalid Directory", "cd \\gone", NOTICE);
    // The full order: the first line's failure, its box and its rest, then the waiting line, whose
    // failing last command gets an OK box.
    ExpectCalls("in order",
                {{"DosChangeDir", "\\x"}, {"MessageBox", first.c_str(), IDYES}, {"DosMakeDir", "\\first"},
                 {"DosMakeDir", "\\late"}, {"DosChangeDir", "\\gone"}, {"MessageBox", second.c_str(), IDOK}},
                {"MessageBox", "DosMakeDir", "DosChangeDir"});
    EXPECT_EQ(dialogMode, MODE_MAIN);
}

TEST_F(ExecuteTest, LinesBeyondTheWaitingRoomAreRefusedWithABeep) {
    Execute("cd \\x");
    headless::Then([this] {
        // Sent straight to the window while the first line's box is up. Eight lines wait, and the
        // ninth is refused.
        for (int i = 1; i <= 9; i++) {
            SetDlgItemText(mainDialog, IDC_COMMAND, ("md \\w" + std::to_string(i)).c_str());
            SendMessage(mainDialog, WM_COMMAND, IDC_EXECUTE, IDC_EXECUTE);
        }
        EXPECT_EQ(headless::Beeps().size(), 1u);
        // The refused line stays in the edit box, while every accepted line was taken out.
        EXPECT_EQ(Text(IDC_COMMAND), "md \\w9");
    });
    // Answers the first line's box, after which the eight waiting lines run in order.
    headless::Click(IDOK);
    RunProgram();

    for (int i = 1; i <= 8; i++) EXPECT_TRUE(drive.Exists("w" + std::to_string(i))) << i;
    EXPECT_FALSE(drive.Exists("w9"));
    // The first line plus the eight that waited; the refused line is not remembered.
    EXPECT_EQ(historyCount, 9);
}

}  // namespace
