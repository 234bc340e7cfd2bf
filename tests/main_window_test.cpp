// The main window driven through the real message loop: typing and running lines, error
// boxes, the topmost state, the buttons, dropped files, closing, and the height rule.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "app/geometry.h"
#include "app/main_window.h"
#include "app/shared.h"
#include "platform/core.h"
#include "platform/kernel/dos_layer.h"
#include "platform/kernel/file_faults.h"
#include "platform/kernel/instance.h"
#include "platform/user/resource.h"
#include "settings/settings.h"
#include "tests/support/app_harness.h"

using harness::ANY;
using harness::ExpectCalls;

namespace {

class MainWindowTest : public harness::AppTest {};

TEST_F(MainWindowTest, StartsWithTheDefaultWindowAndCaption) {
    headless::Then([&] {
        RECT rect;
        GetWindowRect(mainDialog, &rect);
        EXPECT_EQ(rect.right - rect.left, 460);
        EXPECT_EQ(rect.bottom - rect.top, 79);
        // The caption: the current directory, 8 blanks, the title, blanks up to 255.
        const std::string caption = Caption();
        EXPECT_EQ(caption.size(), 255u);
        EXPECT_EQ(caption.substr(0, 3 + 8 + 19), std::string("c:\\") + "        " + "Vinto Command Shell");
        EXPECT_STREQ(driveSpec, "c:");
        EXPECT_EQ(GetFocus(), GetDlgItem(mainDialog, IDC_COMMAND));
        EXPECT_EQ(startupPhase, STARTUP_SHOWN);
        EXPECT_EQ(settingsDirty, 0);
        EXPECT_EQ(dialogMode, MODE_MAIN);
    });
    EXPECT_EQ(RunProgram(), 0);
}

// The main window's messages from its creation to its first paint, and what it recorded of
// its place: with no settings file it takes the template's rectangle when first shown (so
// that a save writes where it stands), a saved rectangle is applied before it is shown, and
// a minimised start records nothing until the window is restored.
TEST_F(MainWindowTest, StartUpMessagesAndTheRecordedPlace) {
    using harness::MessageRow;
    const HWND any = 0;
    // The template: client 452 x 52 at 22, 117; the outer rectangle 18, 94 to 478, 173.
    const LONG templateClient = MAKELONG(452, 52);
    const LONG templatePlace = MAKELONG(22, 117);
    const LONG savedPlace = MAKELONG(104, 73);
    const LONG savedClient = MAKELONG(452, 55);
    struct Case {
        const char* name;
        const char* file;  // nullptr: no settings file
        INT show;
        std::vector<MessageRow> messages;
        WINDOWGEOMETRY recorded;
    };
    const Case cases[] = {
        {"no settings file",
         nullptr,
         SW_SHOWNORMAL,
         {{any, WM_INITDIALOG},
          {any, WM_SHOWWINDOW, TRUE},
          {any, WM_SIZE, SIZE_RESTORED, templateClient},
          {any, WM_MOVE, 0, templatePlace},
          {any, WM_PAINT}},
         {18, 94, 478, 173, 460, 79}},
        {"saved rectangle",
         "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nnowait notop\r\nleft=0100| top=0050| right=0560| bottom=0132\r\n"
         "NoAlarm\r\n",
         SW_SHOWNORMAL,
         {{any, WM_INITDIALOG},
          {any, WM_SIZE, SIZE_RESTORED, savedClient},
          {any, WM_MOVE, 0, savedPlace},
          {any, WM_SHOWWINDOW, TRUE},
          {any, WM_PAINT}},
         {100, 50, 560, 132, 460, 82}},
        {"a rectangle of no size, from a faulty save",
         "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nnowait notop\r\nleft=0000| top=0000| right=0000| bottom=0000\r\n"
         "NoAlarm\r\n",
         SW_SHOWNORMAL,
         {{any, WM_INITDIALOG},
          {any, WM_SHOWWINDOW, TRUE},
          {any, WM_SIZE, SIZE_RESTORED, templateClient},
          {any, WM_MOVE, 0, templatePlace},
          {any, WM_PAINT}},
         {18, 94, 478, 173, 460, 79}},
        {"minimised start",
         nullptr,
         SW_SHOWMINIMIZED,
         {{any, WM_INITDIALOG},
          {any, WM_SIZE, SIZE_MINIMIZED},
          {any, WM_SHOWWINDOW, TRUE},
          {any, WM_PAINT}},
         {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ResetCore();
        headless::Install();
        harness::ResetProgramState();
        std::remove((drive.path() + "/config/vinto/Vinto.INI").c_str());
        if (c.file) drive.Write("config/vinto/Vinto.INI", c.file);
        headless::Then([&] {
            harness::ExpectMessages(c.name, c.messages, {WM_INITDIALOG, WM_SHOWWINDOW, WM_SIZE, WM_MOVE, WM_PAINT},
                                    mainDialog);
            const WINDOWGEOMETRY& g = WindowGeometry;
            EXPECT_EQ((std::vector<INT>{g.left, g.top, g.right, g.bottom, g.width, g.height}),
                      (std::vector<INT>{c.recorded.left, c.recorded.top, c.recorded.right, c.recorded.bottom,
                                        c.recorded.width, c.recorded.height}));
            EXPECT_EQ(startupPhase, STARTUP_SHOWN);
            EXPECT_EQ(settingsDirty, 0);
            EXPECT_EQ(IsIconic(mainDialog), c.show == SW_SHOWMINIMIZED);
        });
        RunProgram(0, c.show);
    }
}

// On a fresh machine a save before the window was ever moved writes where it stands, and the
// next start puts it there.
TEST_F(MainWindowTest, ASaveBeforeAnyMoveWritesTheWindowsPlace) {
    headless::Click(IDC_WAIT);
    headless::Click(IDC_SAVE);
    RunProgram();
    const std::string file = drive.Read("config/vinto/Vinto.INI");
    EXPECT_NE(file.find("\r\nleft=0018| top=0094| right=0478| bottom=0173\r\n"), std::string::npos) << file;
}

// The caption names the current directory in lower case; one too long for it shows its end
// behind "...", and one that cannot be read leaves the caption as it was.
TEST_F(MainWindowTest, TheCaptionFollowsTheDirectoryHoweverLong) {
    std::string host = "Deep";
    for (int i = 0; i < 6; ++i) host += "/Directory-With-A-Long-Name-" + std::to_string(i);
    drive.MakeDir(host);
    std::string dos = "c:\\" + host;
    for (char& c : dos) c = c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ASSERT_GT(dos.size(), 127u);
    const std::string shown = "..." + dos.substr(dos.size() - 124);
    headless::Then([&] {
        ASSERT_EQ(dos::ChangeDir("C:\\" + host), 0);
        SendMessage(mainDialog, WM_PAINT, 0, 0);
        EXPECT_EQ(Caption().substr(0, 127 + 8), shown + "        ") << Caption();
        EXPECT_EQ(std::string(currentDir), shown);
        EXPECT_STREQ(driveSpec, "c:");
        ASSERT_TRUE(dos::MapDrive(2, ""));  // C: goes: the directory cannot be read
        SendMessage(mainDialog, WM_PAINT, 0, 0);
        EXPECT_EQ(Caption().substr(0, 127), shown);
        EXPECT_EQ(std::string(currentDir), shown);
        EXPECT_STREQ(driveSpec, "c:");
    });
    RunProgram();
}

TEST_F(MainWindowTest, EnterRunsTheLineAndEmptiesTheBox) {
    headless::Type("md Work ; cd work");
    headless::Key(VK_RETURN);
    headless::Then([&] {
        EXPECT_TRUE(drive.Exists("Work"));
        EXPECT_EQ(Caption().substr(0, 8), "c:\\work ");
        EXPECT_EQ(Text(IDC_COMMAND), "");
        EXPECT_EQ(historyFresh, 1);
    });
    RunProgram();
}

TEST_F(MainWindowTest, ErrorBoxesAskWhetherToGoOn) {
    // Two failing commands then one that works: Yes goes on after the first, No ends the
    // line after the second, so the third never runs.
    headless::Type("cd \\none;cd \\neither;md made");
    headless::Key(VK_RETURN);
    headless::Then([] { EXPECT_EQ(dialogMode, MODE_MSGBOX); });
    headless::Click(IDYES);
    headless::Click(IDNO);
    headless::Then([&] { EXPECT_EQ(dialogMode, MODE_MAIN); });
    RunProgram();
    EXPECT_FALSE(drive.Exists("made"));
    ExpectCalls("yes then no",
                {{"MessageBox", "Error: Invalid Directory|cd \\none\r\n Continue with next Command?|0024", IDYES},
                 {"MessageBox", "Error: Invalid Directory|cd \\neither\r\n Continue with next Command?|0024", IDNO}},
                {"MessageBox"});
}

// The error box has no owner, so the main window stays usable under it: a memory button
// pressed meanwhile must not touch the line being run, whose commands still follow on Yes.
TEST_F(MainWindowTest, AMemoryButtonUnderAnErrorBoxLeavesTheRunningLineAlone) {
    headless::Type("cd \\none;md made");
    headless::Key(VK_RETURN);
    headless::Then([] {
        SetDlgItemText(mainDialog, IDC_COMMAND, "md stored;md another;md third");
        SendMessage(mainDialog, WM_COMMAND, IDC_MEMORY_FIRST,
                    MAKELONG(GetDlgItem(mainDialog, IDC_MEMORY_FIRST), BN_CLICKED));
    });
    headless::Click(IDYES);
    RunProgram();
    EXPECT_TRUE(drive.Exists("made"));
    EXPECT_STREQ(memorySlots[0], "md stored;md another;md third");
    EXPECT_FALSE(drive.Exists("stored") || drive.Exists("another") || drive.Exists("third"));
}

// Closing the window while an error box waits answers the box No: the rest of the line
// never runs, and nothing of the program stays behind.
TEST_F(MainWindowTest, ClosingUnderAnErrorBoxAnswersItNo) {
    headless::Type("cd \\none;md made");
    headless::Key(VK_RETURN);
    headless::Then([] { PostMessage(mainDialog, WM_SYSCOMMAND, SC_CLOSE, 0); });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_FALSE(IsWindow(mainDialog));
    EXPECT_FALSE(drive.Exists("made"));
    EXPECT_TRUE(platform::TopLevelWindows().empty());
    ExpectCalls("the box answered No",
                {{"MessageBox", "Error: Invalid Directory|cd \\none\r\n Continue with next Command?|0024", IDNO}},
                {"MessageBox"});
}

TEST_F(MainWindowTest, TopmostStateIsDroppedWhileAnErrorBoxIsUp) {
    headless::Click(IDC_TOP);
    headless::Then([] {
        EXPECT_EQ(stayOnTop, 1);
        EXPECT_TRUE(headless::TopLevel(mainDialog)->topmost);
        EXPECT_EQ(settingsDirty, 1);
    });
    headless::Type("cd \\nowhere");
    headless::Key(VK_RETURN);
    headless::Then([] { EXPECT_FALSE(headless::TopLevel(mainDialog)->topmost); });
    headless::Key(VK_RETURN);  // OK
    headless::Then([] { EXPECT_TRUE(headless::TopLevel(mainDialog)->topmost); });
    RunProgram();
    ExpectCalls("the last command's box", {{"MessageBox", "Error: Invalid Directory|cd \\nowhere|0030", IDOK}},
                {"MessageBox"});
}

TEST_F(MainWindowTest, CommandsFromNoControlAreIgnored) {
    headless::Then([] {
        SetDlgItemText(mainDialog, IDC_COMMAND, "md fromalarm");
        SendMessage(mainDialog, WM_COMMAND, IDC_EXECUTE, 0);
    });
    headless::Then([&] { EXPECT_FALSE(drive.Exists("fromalarm")); });
    headless::Then([] { SendMessage(mainDialog, WM_COMMAND, IDC_EXECUTE, MAKELONG(IDC_EXECUTE, 0)); });
    headless::Then([&] { EXPECT_TRUE(drive.Exists("fromalarm")); });
    RunProgram();
}

// Every control's command, not only Enter's, is ignored when it names no control.
TEST_F(MainWindowTest, CommandsFromNoControlAreIgnoredForEveryControl) {
    const WPARAM ids[] = {IDC_EXECUTE, IDC_DIRS, IDC_DOS,   IDC_WAIT,         IDC_TOP,
                          IDC_SAVE,    IDC_ALARM, IDC_CLOSE, IDC_MEMORY_FIRST, IDC_MEMORY_LAST};
    headless::Then([&] {
        MoveWindow(mainDialog, 300, 200, 600, 300, TRUE);
        SetDlgItemText(mainDialog, IDC_COMMAND, "md x");
        settingsDirty = 1;
        headless::ClearLogs();
        for (const WPARAM id : ids) SendMessage(mainDialog, WM_COMMAND, id, MAKELONG(0, BN_CLICKED));
    });
    headless::Then([&] {
        EXPECT_EQ(Text(IDC_COMMAND), "md x");
        EXPECT_FALSE(drive.Exists("x"));
        EXPECT_EQ(waitAfterDos, 0);
        EXPECT_EQ(stayOnTop, 0);
        EXPECT_STREQ(memorySlots[0], "");
        EXPECT_STREQ(memorySlots[9], "");
        EXPECT_TRUE(headless::DosWindows().empty());
        EXPECT_FALSE(drive.Exists("config/vinto/Vinto.INI"));
        RECT rect;
        GetWindowRect(mainDialog, &rect);
        EXPECT_EQ(rect.right - rect.left, 600);
        EXPECT_EQ(rect.bottom - rect.top, 300);
        EXPECT_TRUE(headless::CallsNamed("MessageBox").empty());
        settingsDirty = 0;
    });
    RunProgram();
}

// The command edit box stretches to the window's width, but not in a window of 26 pixels
// or less, whatever its width.
TEST_F(MainWindowTest, TheEditBoxFollowsTheWidthOnlyAbove26Pixels) {
    struct Case {
        INT height;
        INT editWidth;
    };
    const Case cases[] = {{26, 448}, {27, 288}, {79, 288}};
    for (const Case& c : cases) {
        headless::Then([c] {
            MoveWindow(mainDialog, 10, 10, 460, 79, TRUE);
            MoveWindow(GetDlgItem(mainDialog, IDC_COMMAND), 2, 2, 448, 26, FALSE);
            WindowGeometry.width = 300;
            WindowGeometry.height = c.height;
            SyncWindowRect(mainDialog, SYNC_APPLY);
            RECT edit;
            GetWindowRect(GetDlgItem(mainDialog, IDC_COMMAND), &edit);
            EXPECT_EQ(edit.right - edit.left, c.editWidth) << "height " << c.height;
        });
    }
    RunProgram();
}

// A main window that cannot be made is reported, and the program ends.
TEST_F(MainWindowTest, AMainWindowThatCannotBeMadeIsReported) {
    static const platform::ResourceTable noResources = {nullptr, 0, nullptr, 0};
    platform::RegisterResources(&noResources);
    headless::Key(VK_RETURN);
    EXPECT_EQ(RunProgram(), 0);
    ExpectCalls("reported", {{"MessageBox", "System Error|Unable to display main dialog|0000", IDOK}},
                {"MessageBox"});
}

// The error boxes of a line have no owner, so that the main window stays usable under them;
// the questions about the window's own things belong to it.
TEST_F(MainWindowTest, ErrorBoxesHaveNoOwnerAndTheWindowsQuestionsHaveIt) {
    headless::Then([] { lstrcpy(memorySlots[1], "dir"); });
    headless::Type("cd \\none;cd \\neither");
    headless::Key(VK_RETURN);
    headless::Click(IDYES);
    headless::Click(IDOK);
    headless::Type("md x");
    headless::Click(IDC_MEMORY_FIRST + 1);
    headless::Click(IDNO);  // "Replace command"
    RunProgram();
    const std::string owner = std::to_string(mainDialog);
    ExpectCalls("owners", {{"MessageBoxOwner", "0"}, {"MessageBoxOwner", "0"}, {"MessageBoxOwner", owner.c_str()}},
                {"MessageBoxOwner"});
}

TEST_F(MainWindowTest, WaitTogglesAndTabFollowsTheTemplateOrder) {
    headless::Click(IDC_WAIT);
    headless::Click(IDC_WAIT);
    headless::Then([] {
        EXPECT_EQ(waitAfterDos, 0);
        EXPECT_EQ(settingsDirty, 1);
        EXPECT_EQ(GetFocus(), GetDlgItem(mainDialog, IDC_COMMAND));
    });
    // The check boxes are no tab stops: from the edit box, Tab reaches DirS, DOS, then 0.
    headless::Key(VK_TAB);
    headless::Then([] { EXPECT_EQ(GetFocus(), GetDlgItem(mainDialog, IDC_DIRS)); });
    headless::Key(VK_TAB);
    headless::Key(VK_TAB);
    headless::Then([] { EXPECT_EQ(GetFocus(), GetDlgItem(mainDialog, IDC_MEMORY_FIRST)); });
    headless::Key(VK_TAB, platform::MOD_SHIFT);
    headless::Then([] { EXPECT_EQ(GetFocus(), GetDlgItem(mainDialog, IDC_DOS)); });
    RunProgram();
}

TEST_F(MainWindowTest, MnemonicsPressTheirButtons) {
    headless::Then([] { headless::ClearLogs(); });
    headless::Key('D', platform::MOD_ALT);  // "&DOS"
    headless::Key('A', platform::MOD_ALT);  // "&Alarm", whose dialog Esc cancels
    headless::Key(VK_ESCAPE);
    headless::Key('M', platform::MOD_ALT);  // "&M"
    RunProgram();
    // The buttons' clicks, leaving out the edit box's notifications.
    std::vector<WPARAM> clicked;
    for (const platform::MessageRecord& record : headless::Messages()) {
        if (record.window == mainDialog && record.message == WM_COMMAND && HIWORD(record.lParam) == BN_CLICKED) {
            clicked.push_back(record.wParam);
        }
    }
    EXPECT_EQ(clicked, (std::vector<WPARAM>{IDC_DOS, IDC_ALARM, IDC_SAVE}));
    ASSERT_EQ(headless::DosWindows().size(), 1u);
    EXPECT_EQ(headless::DosWindows()[0].kind, platform::DosWindowStart::PROMPT);
}

TEST_F(MainWindowTest, CloseEndsTheProgramWithoutAQuestion) {
    headless::Key(VK_F4, platform::MOD_ALT);
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_FALSE(IsWindow(mainDialog));
    EXPECT_TRUE(headless::CallsNamed("MessageBox").empty());
}

TEST_F(MainWindowTest, AsTheShellCloseIsRefusedWhileOtherTasksRun) {
    headless::SetTasks(1);
    headless::Then([] {
        EXPECT_EQ(shellMode, 1);
        headless::SetTasks(3);  // programs started since
    });
    headless::Key(VK_F4, platform::MOD_ALT);
    headless::Then([] { EXPECT_EQ(dialogMode, MODE_CLOSING); });
    headless::Key(VK_RETURN);
    headless::Then([] {
        EXPECT_EQ(dialogMode, MODE_MAIN);
        EXPECT_TRUE(IsWindow(mainDialog));
        headless::SetTasks(1);
    });
    headless::Key(VK_F4, platform::MOD_ALT);
    headless::Click(IDCANCEL);
    headless::Then([] { EXPECT_TRUE(IsWindow(mainDialog)); });
    headless::Key(VK_F4, platform::MOD_ALT);
    headless::Click(IDOK);
    RunProgram();
    EXPECT_FALSE(IsWindow(mainDialog));
    ExpectCalls("refused, cancelled, accepted",
                {{"MessageBox",
                  "Notice:|             Other tasks are still active.\nQuit other applications before quiting "
                  "Windows.|0000",
                  IDOK},
                 {"MessageBox", "Vinto Command Shell|Quit Windows?|0001", IDCANCEL},
                 {"MessageBox", "Vinto Command Shell|Quit Windows?|0001", IDOK}},
                {"MessageBox"});
}

TEST_F(MainWindowTest, DroppedFilesBecomeCommands) {
    drive.Write("a.txt");
    drive.Write("b.txt");
    drive.Write("My Notes.txt");
    drive.Write("x;rm.txt");
    headless::Then([&] {
        headless::Drop(mainDialog, {drive.path() + "/a.txt", drive.path() + "/b.txt"});
    });
    headless::Then([&] {
        EXPECT_EQ(Text(IDC_COMMAND), "C:\\a.txt ;C:\\b.txt");
        SetDlgItemText(mainDialog, IDC_COMMAND, "notepad");
        headless::Drop(mainDialog, {drive.path() + "/My Notes.txt", drive.path() + "/x;rm.txt"});
    });
    headless::Then([&] {
        // The name with a blank is quoted; the one with ";" would run as a command of its own.
        EXPECT_EQ(Text(IDC_COMMAND), "notepad ;\"C:\\My Notes.txt\"");
        EXPECT_EQ(headless::Beeps().size(), 1u);
        EXPECT_EQ(GetFocus(), GetDlgItem(mainDialog, IDC_COMMAND));
    });
    RunProgram();
}

// A dropped name never brings what would change what the line does (a redirection, a pipe,
// a line break that would split the line in the settings file): such a name reaches the
// program by its DOS alias, or is refused with a beep as ";" is.
TEST_F(MainWindowTest, DroppedNamesNeverRedirectOrBreakTheLine) {
    const char* const names[] = {"x>y.bat", "x<y.txt", "x|more", "two\nlines", "tab\there", "esc\x1b" "ape"};
    for (const char* name : names) drive.Write(name);
    headless::Then([&] {
        std::vector<std::string> paths;
        for (const char* name : names) paths.push_back(drive.path() + "/" + name);
        SetDlgItemText(mainDialog, IDC_COMMAND, "dir");
        headless::Drop(mainDialog, paths);
    });
    headless::Then([&] {
        const std::string text = Text(IDC_COMMAND);
        for (const char c : text) {
            EXPECT_TRUE(c != '<' && c != '>' && c != '|' && static_cast<unsigned char>(c) >= ' ') << text;
        }
        size_t commands = 1;
        for (const char c : text) commands += c == ';' ? 1 : 0;
        EXPECT_EQ(commands + headless::Beeps().size(), 1 + std::size(names)) << text;
    });
    RunProgram();
}

// What the command box shows is what runs: it takes no more than the 127 characters a line
// holds, typed or pasted, and beeps at the rest.
TEST_F(MainWindowTest, TheCommandBoxHolds127Characters) {
    headless::Type(std::string(130, 'a'));
    headless::Then([&] {
        EXPECT_EQ(Text(IDC_COMMAND), std::string(127, 'a'));
        EXPECT_EQ(headless::Beeps().size(), 3u);
        SetDlgItemText(mainDialog, IDC_COMMAND, "");
        platform::CurrentBackend().SetClipboardText(std::string(130, 'b'));
    });
    headless::Key('V', platform::MOD_CONTROL);
    headless::Then([&] { EXPECT_EQ(Text(IDC_COMMAND), std::string(127, 'b')); });
    RunProgram();
}

TEST_F(MainWindowTest, ADroppedNameThatDoesNotFitIsSkipped) {
    // 100 characters, then names whose addition would pass 127 with the separator.
    const std::string hundred(100, 'x');
    drive.Write(std::string(22, 'n'));  // "C:\" + 22 = 25, + " ;" = 127: fits
    drive.Write(std::string(23, 'n'));  // 128: does not
    headless::Then([&] {
        SetDlgItemText(mainDialog, IDC_COMMAND, hundred.c_str());
        headless::Drop(mainDialog, {drive.path() + "/" + std::string(23, 'n'), drive.path() + "/" + std::string(22, 'n')});
    });
    headless::Then([&] {
        EXPECT_EQ(Text(IDC_COMMAND), hundred + " ;C:\\" + std::string(22, 'n'));
        EXPECT_EQ(Text(IDC_COMMAND).size(), 127u);
    });
    RunProgram();
}

TEST_F(MainWindowTest, HeightRuleSnapsDraggedHeights) {
    struct Case {
        INT dragged;
        INT kept;
        bool paused;
    };
    const Case cases[] = {{150, 79, true},  {90, 79, false},  {237, 237, false}, {79, 79, false},
                          {80, 79, false},  {99, 79, false},  {100, 79, true},   {236, 79, true}};
    for (const Case& c : cases) {
        headless::Then([c] {
            headless::ClearLogs();
            RECT rect;
            GetWindowRect(mainDialog, &rect);
            platform::InputEvent drag;
            drag.kind = platform::InputEvent::MOVED;
            drag.window = mainDialog;
            drag.rect = {rect.left, rect.top, rect.right, static_cast<INT>(rect.top + c.dragged)};
            headless::Event(drag);
        });
        headless::Then([c] {
            RECT rect;
            GetWindowRect(mainDialog, &rect);
            EXPECT_EQ(rect.bottom - rect.top, c.kept) << "dragged to " << c.dragged;
            EXPECT_EQ(WindowGeometry.height, c.kept);
            EXPECT_EQ(!headless::CallsNamed("Pause").empty(), c.paused) << "dragged to " << c.dragged;
            EXPECT_EQ(settingsDirty, 1);
            // The panel is drawn only in the tall window.
            EXPECT_EQ(!platform::Find(mainDialog)->painted.empty(), c.kept >= 237) << "dragged to " << c.dragged;
        });
    }
    RunProgram();
}

// In the tall window the information panel's words stay clear of the "Close" button.
TEST_F(MainWindowTest, ThePanelLeavesTheCloseButtonsPlaceEmpty) {
    headless::Then([] { MoveWindow(mainDialog, 10, 10, 460, 300, TRUE); });
    headless::Then([] {
        const platform::Window* window = platform::Find(mainDialog);
        ASSERT_EQ(window->painted.size(), 12u);
        RECT button;
        GetWindowRect(GetDlgItem(mainDialog, IDC_CLOSE), &button);
        POINT corner = {button.left, button.top};
        ScreenToClient(mainDialog, &corner);
        const RECT place = {corner.x, corner.y, static_cast<INT>(corner.x + button.right - button.left),
                            static_cast<INT>(corner.y + button.bottom - button.top)};
        for (const platform::TextRun& run : window->painted) {
            const INT right = static_cast<INT>(run.x + platform::TextWidth(run.text, run.text.size()));
            const INT bottom = static_cast<INT>(run.y + platform::LINE_HEIGHT);
            const bool overlaps = !run.text.empty() && run.x < place.right && right > place.left &&
                                  run.y < place.bottom && bottom > place.top;
            EXPECT_FALSE(overlaps) << "\"" << run.text << "\" at " << run.y;
        }
    });
    RunProgram();
}

TEST_F(MainWindowTest, CloseButtonGivesTheDefaultSizeAtThePresentPlace) {
    QueueDefaultSizeCheck([] { headless::Click(IDC_CLOSE); });
    headless::Then([] {
        RECT edit;
        GetWindowRect(GetDlgItem(mainDialog, IDC_COMMAND), &edit);
        EXPECT_EQ(edit.right - edit.left, 448);
    });
    RunProgram();
}

TEST_F(MainWindowTest, MinimisedTheWindowShowsItsIconWithoutTitle) {
    headless::Then([] { CloseWindow(mainDialog); });
    headless::Then([&] {
        EXPECT_STREQ(Caption().c_str(), " ");
        EXPECT_NE(platform::Find(mainDialog)->paintedIcon, 0);
        ShowWindow(mainDialog, SW_RESTORE);
    });
    headless::Then([&] { EXPECT_EQ(Caption().substr(0, 3), "c:\\"); });
    RunProgram();
}

TEST_F(MainWindowTest, ASecondCopyIsRefused) {
    headless::Key(VK_RETURN);
    EXPECT_EQ(RunProgram(1), 0);
    EXPECT_EQ(mainDialog, 0);
    ExpectCalls("refused", {{"MessageBox", "Notice|Vinto already running|1010", ANY}}, {"MessageBox"});
    // The lock that decides it: held by the first copy, free again once it is gone.
    const std::string lock = drive.path() + "/vinto.lock";
    EXPECT_TRUE(platform::AcquireInstanceLock(lock));
    EXPECT_FALSE(platform::AcquireInstanceLock(lock));
    platform::ReleaseInstanceLock();
    EXPECT_TRUE(platform::AcquireInstanceLock(lock));
    platform::ReleaseInstanceLock();
}

// The desktop session ends (logout, SIGTERM): what changed is kept without a question, even
// while a box waits for an answer, and the program leaves with code 0. A save that fails
// then still leaves the old file as it was.
TEST_F(MainWindowTest, TheSessionEndingKeepsWhatChangedAndLeaves) {
    const std::string ini = "config/vinto/Vinto.INI";
    std::string old;
    for (int line = 0; line < 10; ++line) old += "\r\n";
    old += "nowait notop\r\nleft=0000| top=0000| right=0460| bottom=0079\r\nNoAlarm\r\n";
    struct Case {
        const char* label;
        bool boxUp;
        bool saveFails;
        const char* kept;  // the options line the file holds afterwards
    };
    const Case cases[] = {
        {"in the main window", false, false, "wait notop"},
        {"while an error box waits", true, false, "wait notop"},
        {"with a disk that refuses the new file", false, true, "nowait notop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        drive.Write(ini, old);
        EXPECT_EXIT(
            {
                if (c.saveFails) platform::FailFileCreates(".TMP");
                headless::Click(IDC_WAIT);
                if (c.boxUp) {
                    headless::Type("cd \\nowhere");
                    headless::Key(VK_RETURN);
                }
                platform::InputEvent end;
                end.kind = platform::InputEvent::END_SESSION;
                headless::Event(end);
                RunProgram();
                std::exit(3);  // not reached: the end of the session ends the program
            },
            ::testing::ExitedWithCode(0), "");
        const std::string now = drive.Read(ini);
        EXPECT_NE(now.find("\n" + std::string(c.kept) + "\r\n"), std::string::npos) << now;
        if (c.saveFails) {
            EXPECT_EQ(now, old);
        }
    }
}

}  // namespace
