// The program launcher: which file a command finds, by which road it starts, the batch file
// of the Wait option, and the DOS prompt button.
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/shared.h"
#include "interp/execute.h"
#include "interp/launcher.h"
#include "platform/backend.h"
#include "platform/core.h"
#include "platform/headless/headless.h"
#include "platform/kernel/dos_layer.h"
#include "platform/kernel/file_faults.h"
#include "platform/user/resource.h"
#include "platform/win16.h"
#include "tests/support/harness.h"
#include "tests/support/program_state.h"

namespace {

// A host script that exits at once; written as "lister" it stands for a console program, unlike
// the windowed scripts.
const char* const SCRIPT = "#!/bin/sh\nexit 0\n";
// The Wait option's batch file by its DOS path, as the launcher names it in calls; BATCH_FILE is
// the same file on the host, which the tests read back.
const char* const BATCH_DOS_PATH = "D:\\config\\vinto\\Vintobt.bat";
const char* const BATCH_FILE = "config/vinto/Vintobt.bat";  // the same, below the drive's root

// A DOS program: "MZ" and no newer header behind it.
std::string DosExe() {
    std::string image(0x40, '\0');
    image[0] = 'M';
    image[1] = 'Z';
    return image;
}

// Builds a 0x171-byte PIF image, all zero except 30 blanks at 0x02, the program at 0x24 and the
// parameters at 0xA5; each replace swaps exactly as many bytes as it inserts, so the image keeps
// its size.
std::string PifImage(const std::string& program, const std::string& parameters) {
    std::string image(0x171, '\0');
    image.replace(0x02, 30, std::string(30, ' '));
    image.replace(0x24, program.size(), program);
    image.replace(0xA5, parameters.size(), parameters);
    return image;
}

// A window with the command edit box and the "&DOS" button, for the focus.
const platform::DialogItemTemplate mainItems[] = {
    {"EDIT", "", IDC_COMMAND, 2, 2, 120, 12, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {"BUTTON", "&DOS", IDC_DOS, 2, 16, 30, 12, WS_VISIBLE | WS_TABSTOP},
};
// The count of 2 must match mainItems; RegisterResources makes the template findable by the name
// "Main".
const platform::DialogTemplate mainTemplate = {"Main", "Main", WS_POPUP | WS_CAPTION, 10, 10, 130, 30, mainItems, 2};
const platform::DialogTemplate* const dialogs[] = {&mainTemplate};
const platform::ResourceTable resources = {dialogs, 1, nullptr, 0};

// Answers TRUE only to WM_INITDIALOG and FALSE to all else, so the dialog does nothing but exist
// and hold focus.
BOOL CALLBACK MainProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// One expected call of the log; detail and result as the service recorded them.
struct CallRow {
    const char* call;
    std::string detail;
    // Compared exactly unless anyResult is set.
    LONG result;
    bool anyResult = false;  // a file handle, whose number does not matter
};

// A row whose result is never compared, for calls such as _lcreat that return a handle.
CallRow AnyResult(const char* call, const std::string& detail) { return {call, detail, 0, true}; }

// The calls that show what the launcher looked for and started.
std::vector<platform::CallRecord> LauncherCalls() {
    // Only these five calls enter the comparison, kept in the log's order; any other call the
    // launcher makes, such as MessageBox, is ignored.
    static const std::vector<std::string> wanted = {"DosSearchFile", "LoadModule", "WinExec", "_lcreat", "_lclose"};
    std::vector<platform::CallRecord> calls;
    for (const platform::CallRecord& record : headless::Calls()) {
        for (const std::string& name : wanted) {
            if (record.call == name) calls.push_back(record);
        }
    }
    return calls;
}

std::string ShowLog(const std::vector<platform::CallRecord>& calls, const std::vector<CallRow>& table) {
    std::ostringstream text;
    text << "\n  log:\n";
    for (const platform::CallRecord& record : calls) {
        text << "    " << record.call << " \"" << record.detail << "\" " << record.result << "\n";
    }
    text << "  table:\n";
    for (const CallRow& row : table) {
        text << "    " << row.call << " \"" << row.detail << "\" " << (row.anyResult ? std::string("*") : std::to_string(row.result))
             << "\n";
    }
    return text.str();
}

// Passes only when the filtered log has exactly the table's length and each row matches in call,
// detail and, unless anyResult, result; a table of 2 rows against a log of 3 calls fails on the
// size alone.
void ExpectCalls(const std::string& label, const std::vector<CallRow>& table) {
    std::vector<platform::CallRecord> calls = LauncherCalls();
    bool same = calls.size() == table.size();
    // The loop stops at the first mismatch, since same is part of its condition.
    for (size_t i = 0; same && i < table.size(); i++) {
        same = calls[i].call == table[i].call && calls[i].detail == table[i].detail &&
               (table[i].anyResult || calls[i].result == table[i].result);
    }
    EXPECT_TRUE(same) << label << ShowLog(calls, table);
}

// Drive D: is a temporary directory: the current directory D:\work, the Windows directory
// D:\config\vinto, PATH holding D:\bin and then D:\tools.
class LauncherTest : public harness::WorkDriveTest {
protected:
    // The drive gets bin and tools, which go on PATH in that order.
    LauncherTest() : WorkDriveTest({"bin", "tools"}) {}

    void SetUp() override {
        WorkDriveTest::SetUp();
        // Resets the program's shared state after the drive is made, so one test's settings do not
        // carry into the next.
        harness::ResetProgramState();
    }

    // prog lives both as work/prog.com and tools/prog, so the first launch case shows the .exe on
    // PATH winning over the .com in the current directory.
    void WriteFiles() override {
        drive.Write("work/prog.com", std::string(8, '\x90'));
        // Host programs with windows; "lister" is a console program.
        drive.Write("tools/prog", harness::WindowedScript(), true);  // answers to PROG.EXE
        drive.Write("bin/tool", harness::WindowedScript(), true);
        drive.Write("work/My Tool", harness::WindowedScript(), true);
        drive.Write("bin/lister", SCRIPT, true);
        drive.Write("work/game.com", std::string(8, '\x90'));
        // Written in capitals, so typing RUN.BAT takes the road of capital extensions, which skips
        // the search.
        drive.Write("work/RUN.BAT", "@echo off\r\n");
        drive.Write("work/dosprog.exe", DosExe());
        // app.pif names another program with parameters of its own, which the start puts ahead of
        // the typed tail.
        drive.Write("bin/app.pif", PifImage("C:\\APPS\\APP.EXE", "/q"));
        drive.Write("work/my app.pif", PifImage("EDIT.COM", ""));
    }

    // Runs command as the only command of a line.
    INT Launch(const std::string& command) {
        // Copies at most TEXT_LINE_SIZE characters into the shared command line; SplitCommands
        // must find exactly one command, or the expectation reports the command.
        lstrcpyn(commandLine, command.c_str(), TEXT_LINE_SIZE);
        EXPECT_EQ(SplitCommands(), 1) << command;
        // Returns CMD_DONE, a negated refusal code or LAUNCH_BATCH_FAILED, as the tests below
        // show.
        return LaunchProgram(1);
    }
};

struct LaunchCase {
    const char* label;
    std::string command;
    // Copied into waitAfterDos before the launch: 1 takes the batch file road for DOS starts.
    INT wait;
    INT result;
    std::vector<CallRow> calls;
};

// The rows show the search order: .exe, .com, .bat, .pif, each by DosSearchFile, stopping at the
// first that logs 0, while 2 means not found. A found .exe goes to LoadModule with "name| tail";
// when LoadModule logs 11 the command itself goes to WinExec, or the batch file under Wait. A
// found .com or .bat runs as "command.com /c" plus the line; a typed lower-case extension is
// searched alone; capitals skip the search.
TEST_F(LauncherTest, EachKindOfFileTakesItsRoad) {
    const std::vector<LaunchCase> cases = {
        {"extensions before places: the .exe on PATH beats the .com here", "prog a", 0, CMD_DONE,
         {{"DosSearchFile", "prog.exe", 0}, {"LoadModule", "prog.exe| a", 33}}},
        {"Windows program without arguments: empty tail", "tool", 0, CMD_DONE,
         {{"DosSearchFile", "tool.exe", 0}, {"LoadModule", "tool.exe|", 33}}},
        {"tail is the last blank before the arguments, inner blanks kept", "tool.exe   a  b", 0, CMD_DONE,
         {{"LoadModule", "tool.exe| a  b", 33}}},
        {"found as .com: through the interpreter", "game x", 0, CMD_DONE,
         {{"DosSearchFile", "game.exe", 2}, {"DosSearchFile", "game.com", 0}, {"WinExec", "command.com /c game x", 33}}},
        {"found as .bat: through the interpreter", "run", 0, CMD_DONE,
         {{"DosSearchFile", "run.exe", 2},
          {"DosSearchFile", "run.com", 2},
          {"DosSearchFile", "run.bat", 0},
          {"WinExec", "command.com /c run", 33}}},
        {"found as .pif: WinExec with the name and the tail", "app more", 0, CMD_DONE,
         {{"DosSearchFile", "app.exe", 2},
          {"DosSearchFile", "app.com", 2},
          {"DosSearchFile", "app.bat", 2},
          {"DosSearchFile", "app.pif", 0},
          {"WinExec", "app.pif more", 33}}},
        {"nothing found", "nothing at all", 0, -2,
         {{"DosSearchFile", "nothing.exe", 2},
          {"DosSearchFile", "nothing.com", 2},
          {"DosSearchFile", "nothing.bat", 2},
          {"DosSearchFile", "nothing.pif", 2}}},
        {"typed lower-case .com that exists", "game.com /y", 0, CMD_DONE,
         {{"DosSearchFile", "game.com", 0}, {"WinExec", "command.com /c game.com /y", 33}}},
        {"typed lower-case .com that does not exist: no start", "ghost.com /x", 0, -2,
         {{"DosSearchFile", "ghost.com", 2}}},
        {"typed lower-case .bat that does not exist: no start", "ghost.bat", 0, -2,
         {{"DosSearchFile", "ghost.bat", 2}}},
        {"the same name in capitals goes to LoadModule first", "GHOST.COM", 0, -2, {{"LoadModule", "GHOST.COM|", 2}}},
        {"capital .BAT: LoadModule says 11, then DOS runs the command itself", "RUN.BAT 1", 0, CMD_DONE,
         {{"LoadModule", "RUN.BAT| 1", 11}, {"WinExec", "RUN.BAT 1", 33}}},
        {"DOS program: LoadModule says 11, then the command itself", "dosprog x", 0, CMD_DONE,
         {{"DosSearchFile", "dosprog.exe", 0}, {"LoadModule", "dosprog.exe| x", 11}, {"WinExec", "dosprog x", 33}}},
        {"DOS program with Wait: the batch file", "dosprog x", 1, CMD_DONE,
         {{"DosSearchFile", "dosprog.exe", 0},
          {"LoadModule", "dosprog.exe| x", 11},
          AnyResult("_lcreat", BATCH_DOS_PATH),
          {"_lclose", BATCH_DOS_PATH, 0},
          {"WinExec", BATCH_DOS_PATH, 33}}},
        {"console program: LoadModule says 11, then the command itself", "lister -l", 0, CMD_DONE,
         {{"DosSearchFile", "lister.exe", 0}, {"LoadModule", "lister.exe| -l", 11}, {"WinExec", "lister -l", 33}}},
        {"console program with Wait: the batch file", "lister -l", 1, CMD_DONE,
         {{"DosSearchFile", "lister.exe", 0},
          {"LoadModule", "lister.exe| -l", 11},
          AnyResult("_lcreat", BATCH_DOS_PATH),
          {"_lclose", BATCH_DOS_PATH, 0},
          {"WinExec", BATCH_DOS_PATH, 33}}},
        {".com with Wait: the batch file, no interpreter line", "game", 1, CMD_DONE,
         {{"DosSearchFile", "game.exe", 2},
          {"DosSearchFile", "game.com", 0},
          AnyResult("_lcreat", BATCH_DOS_PATH),
          {"_lclose", BATCH_DOS_PATH, 0},
          {"WinExec", BATCH_DOS_PATH, 33}}},
        {"quoted name with a blank, quoted argument passed whole", "\"My Tool\" \"x y\"", 0, CMD_DONE,
         {{"DosSearchFile", "My Tool.exe", 0}, {"LoadModule", "My Tool.exe| \"x y\"", 33}}},
        {"quoted PIF name keeps its quotes for WinExec", "\"my app\" z", 0, CMD_DONE,
         {{"DosSearchFile", "my app.exe", 2},
          {"DosSearchFile", "my app.com", 2},
          {"DosSearchFile", "my app.bat", 2},
          {"DosSearchFile", "my app.pif", 0},
          {"WinExec", "\"my app.pif\" z", 33}}},
    };
    // ClearLogs before each row, so ExpectCalls sees that row's calls only; waitAfterDos keeps the
    // last row's value afterwards.
    for (const LaunchCase& row : cases) {
        headless::ClearLogs();
        waitAfterDos = row.wait;
        EXPECT_EQ(Launch(row.command), row.result) << row.label;
        ExpectCalls(row.label, row.calls);
    }
}

// The Windows start gets argv with the quotes removed and the host path found in D:\work; the PIF
// start hands the DOS window the PIF's program and its parameters followed by the typed tail, "/q"
// and " more" giving "/q more".
TEST_F(LauncherTest, StartsReachTheBackendWithTheirArguments) {
    ASSERT_EQ(Launch("\"My Tool\" \"x y\" z"), CMD_DONE);
    ASSERT_EQ(headless::Programs().size(), 1u);
    EXPECT_EQ(headless::Programs()[0].hostPath, root + "/work/My Tool");
    std::vector<std::string> argv = {"My Tool", "x y", "z"};
    EXPECT_EQ(headless::Programs()[0].argv, argv);

    headless::ClearLogs();
    ASSERT_EQ(Launch("app more"), CMD_DONE);
    ASSERT_EQ(headless::DosWindows().size(), 1u);
    EXPECT_EQ(headless::DosWindows()[0].kind, platform::DosWindowStart::PIF);
    EXPECT_EQ(headless::DosWindows()[0].target, "C:\\APPS\\APP.EXE");
    EXPECT_EQ(headless::DosWindows()[0].tail, "/q more");
}

// SetStartResult sets the code the backend's starts return; codes 2 to 31 come back negated, 0
// stays 0 and 32 counts as started, the same on the LoadModule road (tool) and the interpreter
// road (game).
TEST_F(LauncherTest, RefusalsComeBackNegated) {
    const struct {
        UINT platformCode;
        INT result;
    } rows[] = {{0, 0}, {2, -2}, {3, -3}, {8, -8}, {12, -12}, {14, -14}, {31, -31}, {32, CMD_DONE}};
    // The set code stays in force for both launches of the row, until the next row sets another.
    for (const auto& row : rows) {
        headless::SetStartResult(row.platformCode);
        EXPECT_EQ(Launch("tool"), row.result) << "Windows program, code " << row.platformCode;
        EXPECT_EQ(Launch("game"), row.result) << "DOS road, code " << row.platformCode;
    }
}

// The file holds the command, CRLF, "@pause" and CRLF, nothing more, and the DOS window is started
// on its DOS path as a BATCH start.
TEST_F(LauncherTest, WaitWritesExactlyTheCommandAndPause) {
    waitAfterDos = 1;
    ASSERT_EQ(RunThroughDos("dir /w *.txt", TRUE), CMD_DONE);
    EXPECT_EQ(drive.Read(BATCH_FILE), "dir /w *.txt\r\n@pause\r\n");
    ASSERT_EQ(headless::DosWindows().size(), 1u);
    EXPECT_EQ(headless::DosWindows()[0].kind, platform::DosWindowStart::BATCH);
    EXPECT_EQ(headless::DosWindows()[0].target, BATCH_DOS_PATH);

    // The next command replaces the file; nothing of the longer one stays.
    ASSERT_EQ(RunThroughDos("ver", FALSE), CMD_DONE);
    // "ver" is shorter than the command before it, so this proves the file is truncated and not
    // written over in place.
    EXPECT_EQ(drive.Read(BATCH_FILE), "ver\r\n@pause\r\n");
}

// With waitAfterDos 0, none of the three roads (an interpreter line, a .com, a DOS program's
// fallback) creates the file, so _lcreat never appears in the log.
TEST_F(LauncherTest, WithoutWaitNoFileIsWritten) {
    waitAfterDos = 0;
    EXPECT_EQ(RunThroughDos("dir", TRUE), CMD_DONE);
    EXPECT_EQ(Launch("game"), CMD_DONE);
    EXPECT_EQ(Launch("dosprog"), CMD_DONE);
    EXPECT_FALSE(drive.Exists(BATCH_FILE));
    EXPECT_TRUE(headless::CallsNamed("_lcreat").empty());
    ExpectCalls("without Wait", {{"WinExec", "command.com /c dir", 33},
                                 {"DosSearchFile", "game.exe", 2},
                                 {"DosSearchFile", "game.com", 0},
                                 {"WinExec", "command.com /c game", 33},
                                 {"DosSearchFile", "dosprog.exe", 0},
                                 {"LoadModule", "dosprog.exe|", 11},
                                 {"WinExec", "dosprog", 33}});
}

// A batch file that cannot be written in full must not run: what is there may be an older
// command.
TEST_F(LauncherTest, UnwritableBatchFileStartsNothing) {
    struct Fault {
        const char* label;
        bool failCreate;
        long writeLimit;  // -1: writes do not fail
    };
    // As the labels show, writeLimit counts the bytes that pass before writes fail: "new
    // command\r\n@pause\r\n" is 21 bytes, so 3 fails inside the first line, 13 right after "new
    // command\r\n", and 20 at the final line feed.
    const Fault faults[] = {
        {"cannot be created", true, -1},
        {"disk full in the first line", false, 3},
        {"disk full before the pause", false, 13},
        {"disk full at the last byte", false, 20},
    };
    for (const Fault& fault : faults) {
        // Each row starts from a stale command in the file, so any start would run that older
        // command.
        drive.Write(BATCH_FILE, "old command\r\n@pause\r\n");
        // Drops the previous row's faults, so each row carries only its own.
        platform::ClearFileFaults();
        if (fault.failCreate) platform::FailFileCreates("Vintobt.bat");
        if (fault.writeLimit >= 0) platform::FailFileWrites("Vintobt.bat", fault.writeLimit);
        headless::ClearLogs();
        waitAfterDos = 1;
        EXPECT_EQ(RunThroughDos("new command", TRUE), LAUNCH_BATCH_FAILED) << fault.label;
        EXPECT_TRUE(headless::CallsNamed("WinExec").empty()) << fault.label;
        EXPECT_TRUE(headless::DosWindows().empty()) << fault.label;
    }
}

// A line break would make a second line of the batch file: a second command nobody typed.
TEST_F(LauncherTest, ACommandWithALineBreakNeverReachesDos) {
    // Both with Wait and without, and for CRLF, LF and CR alone, the command is refused before any
    // start.
    for (int wait : {1, 0}) {
        for (const char* command : {"dir x\r\ndel *.*", "dir x\ndel *.*", "dir x\rdel *.*"}) {
            drive.Write(BATCH_FILE, "old command\r\n@pause\r\n");
            headless::ClearLogs();
            waitAfterDos = wait;
            EXPECT_EQ(RunThroughDos(command, TRUE), LAUNCH_BATCH_FAILED) << "Wait " << wait;
            // The old file is unchanged byte for byte, so the check comes before the file is
            // opened.
            EXPECT_EQ(drive.Read(BATCH_FILE), "old command\r\n@pause\r\n");
            EXPECT_TRUE(headless::CallsNamed("WinExec").empty());
            EXPECT_TRUE(headless::DosWindows().empty());
        }
    }
}

TEST_F(LauncherTest, WindowsDirectoryThatIsAFileStartsNothing) {
    drive.Write("other/vinto", "a file where the Windows directory belongs");
    // The Windows directory follows XDG_CONFIG_HOME as its vinto subdirectory; here that path is a
    // file, so under Wait the batch file cannot be made and game starts nothing.
    setenv("XDG_CONFIG_HOME", (root + "/other").c_str(), 1);
    waitAfterDos = 1;
    EXPECT_EQ(Launch("game"), LAUNCH_BATCH_FAILED);
    EXPECT_TRUE(headless::CallsNamed("WinExec").empty());
}

// A blank in the Windows directory's path: WinExec's detail gets the batch path in double quotes,
// while the DOS window records it bare.
TEST_F(LauncherTest, BatchPathWithBlankIsQuotedForWinExec) {
    setenv("XDG_CONFIG_HOME", (root + "/my config").c_str(), 1);
    waitAfterDos = 1;
    ASSERT_EQ(RunThroughDos("dir", TRUE), CMD_DONE);
    EXPECT_EQ(drive.Read("my config/vinto/Vintobt.bat"), "dir\r\n@pause\r\n");
    std::vector<platform::CallRecord> calls = headless::CallsNamed("WinExec");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].detail, "\"D:\\my config\\vinto\\Vintobt.bat\"");
    ASSERT_EQ(headless::DosWindows().size(), 1u);
    EXPECT_EQ(headless::DosWindows()[0].target, "D:\\my config\\vinto\\Vintobt.bat");
}

// The longest commands a line can hold pass whole through every buffer.
TEST_F(LauncherTest, LongestCommandsAreNeitherCutNorRefused) {
    // 127 - 5 = 122 characters after "game ", making a 127-character command; with "command.com /c
    // " (15 characters) the interpreter line is 142 and must reach WinExec uncut.
    const std::string arguments(127 - 5, 'x');  // "game " and the rest of the line
    ASSERT_EQ(Launch("game " + arguments), CMD_DONE);
    ExpectCalls("interpreter line of 15 + 127 characters",
                {{"DosSearchFile", "game.exe", 2},
                 {"DosSearchFile", "game.com", 0},
                 {"WinExec", "command.com /c game " + arguments, 33}});

    headless::ClearLogs();
    waitAfterDos = 1;
    ASSERT_EQ(Launch("game " + arguments), CMD_DONE);
    EXPECT_EQ(drive.Read(BATCH_FILE), "game " + arguments + "\r\n@pause\r\n");
    // Set back so the launches below take the roads without Wait.
    waitAfterDos = 0;

    headless::ClearLogs();
    // A 127-character name plus each 4-character extension gives 131-character search names, all
    // tried, none found, so -2.
    const std::string name(127, 'n');
    EXPECT_EQ(Launch(name), -2);
    ExpectCalls("a 127-character name with each extension",
                {{"DosSearchFile", name + ".exe", 2},
                 {"DosSearchFile", name + ".com", 2},
                 {"DosSearchFile", name + ".bat", 2},
                 {"DosSearchFile", name + ".pif", 2}});

    headless::ClearLogs();
    const std::string pifName(60, 'p');
    // 62 characters of tail: 2 quotes, 60 of name, a blank, "q" and a blank make 65, so the typed
    // line is 127; WinExec's detail adds ".pif" inside the quotes.
    const std::string tail(127 - 65, 't');  // quotes, name, blank, "q", blank, tail
    drive.Write("work/" + pifName + " q.pif", PifImage("EDIT.COM", ""));
    ASSERT_EQ(Launch("\"" + pifName + " q\" " + tail), CMD_DONE);
    std::vector<platform::CallRecord> calls = headless::CallsNamed("WinExec");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].detail, "\"" + pifName + " q.pif\" " + tail);
}

// StartDosPrompt tries WinExec on DOSPRMPT.PIF, and only when that fails, on COMMAND.COM; whatever
// the outcome, focus ends on the command edit box, and no MessageBox appears when both fail.
TEST_F(LauncherTest, DosPromptFallsBackToTheInterpreter) {
    platform::RegisterResources(&resources);
    HWND window = CreateDialog(1, "Main", 0, MainProc);
    ASSERT_NE(window, 0);
    const HWND button = GetDlgItem(window, IDC_DOS);
    const HWND edit = GetDlgItem(window, IDC_COMMAND);

    // Focus starts on the button, so each check shows StartDosPrompt moving it to the edit box.
    SetFocus(button);
    headless::ClearLogs();
    StartDosPrompt(window);
    ExpectCalls("no DOSPRMPT.PIF anywhere: a prompt all the same", {{"WinExec", "DOSPRMPT.PIF", 33}});
    EXPECT_EQ(GetFocus(), edit);

    SetFocus(button);
    headless::ClearLogs();
    // The damaged file in the current directory makes the PIF start log 14, which leads to the
    // COMMAND.COM fallback.
    drive.Write("work/DOSPRMPT.PIF", "damaged");
    StartDosPrompt(window);
    ExpectCalls("a damaged DOSPRMPT.PIF", {{"WinExec", "DOSPRMPT.PIF", 14}, {"WinExec", "COMMAND.COM", 33}});
    ASSERT_EQ(headless::DosWindows().size(), 1u);
    EXPECT_EQ(headless::DosWindows()[0].kind, platform::DosWindowStart::PROMPT);
    EXPECT_EQ(GetFocus(), edit);

    SetFocus(button);
    headless::ClearLogs();
    // Makes the fallback refuse with 8 as well; the PIF try still logs 14 from the damaged file,
    // as the table shows.
    headless::SetStartResult(8);
    StartDosPrompt(window);
    ExpectCalls("both refused, nothing shown", {{"WinExec", "DOSPRMPT.PIF", 14}, {"WinExec", "COMMAND.COM", 8}});
    EXPECT_TRUE(headless::CallsNamed("MessageBox").empty());
    EXPECT_EQ(GetFocus(), edit);
}

}  // namespace
