// The Quick Help screen through the real program: what it draws, scrolling by the keys and by
// its own scroll bar within lines 0 to 21, and the top line kept from one opening to the next.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/shared.h"
#include "dialogs/help.h"
#include "platform/core.h"
#include "tests/support/app_harness.h"

using harness::ExpectMessages;

namespace {

// Clicks aim BAR / 2 inside an end to hit the middle of an arrow; the thumb's travel is the client
// height less three BARs, two arrows and the thumb itself.
constexpr INT BAR = 16;  // the scroll bar's width, and the height of its arrows and thumb

// Each test drives the real program through queued keys, clicks and Then steps; RunProgram at the
// end of a test runs what was queued.
class HelpTest : public harness::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The screen keeps its top line from one opening to the next, so without this a test could
        // open at a line left by an earlier test.
        ResetHelpState();
    }

    static HWND Help() {
        // EXPECT rather than ASSERT: a wrong mode is reported, but the active dialog is still
        // returned so the checks that follow still run.
        EXPECT_EQ(dialogMode, MODE_HELP);
        return activeDialog;
    }

    // Counts top-level windows captioned "Vinto Quick Help"; tests use it to prove a second F1
    // opens no second screen and that closing destroys the one there was.
    static int OpenHelpScreens() {
        int count = 0;
        for (HWND window : platform::TopLevelWindows()) {
            const platform::Window* top = platform::Find(window);
            // A handle that Find does not resolve is skipped rather than counted.
            if (top && top->text == "Vinto Quick Help") ++count;
        }
        return count;
    }

    // The screen shows lines `top` to `top` + 22, 17 pixels apart, and its thumb stands at top.
    static void ExpectShowing(INT top, const std::string& label) {
        const HWND help = Help();
        EXPECT_EQ(helpTopLine, top) << label;
        EXPECT_EQ(GetScrollPos(help, SB_VERT), top) << label;
        const std::vector<platform::TextRun>& painted = platform::Find(help)->painted;
        // ASSERT stops this helper before the loop could compare a wrong number of runs line by
        // line.
        ASSERT_EQ(painted.size(), 23u) << label;
        for (size_t i = 0; i < painted.size(); ++i) {
            EXPECT_EQ(painted[i].x, 8) << label;
            // Each line is 17 pixels below the one before, so screen row i sits at y = 17 * i: 0,
            // 17, 34, up to 374 for row 22.
            EXPECT_EQ(painted[i].y, static_cast<INT>(17 * i)) << label;
            EXPECT_EQ(painted[i].text, helpLines[top + i]) << label << ", line " << top + i;
        }
    }

    // Counts WM_PAINT records for the window in the message log; tests clear the log first, so the
    // count covers only the last action.
    static int PaintsOf(HWND window) {
        int paints = 0;
        for (const platform::MessageRecord& record : headless::Messages()) {
            if (record.window == window && record.message == WM_PAINT) ++paints;
        }
        return paints;
    }

    // In screen coordinates, the ones mouse events use; the scroll bar lies just right of
    // client.right.
    static RECT Client(HWND window) { return platform::ClientOnScreen(*platform::Find(window)); }
};

TEST_F(HelpTest, TheTextKeepsItsFortyFourLinesAndTheirIndents) {
    // Leading blanks of each line, 0 to 43.
    const size_t blanks[HELP_LINE_COUNT] = {17, 29, 29, 40, 0,  0,  0,  0,  0, 18, 14, 18, 14, 18, 0,
                                            18, 0,  0,  0,  18, 10, 0,  27, 0, 0,  0,  0,  0,  0,  0,
                                            0,  14, 0,  0,  0,  0,  0,  28, 0, 0,  0,  0,  0,  0};
    const size_t emptyLines[] = {17, 21, 25, 30, 36, 42, 43};
    for (size_t i = 0; i < HELP_LINE_COUNT; ++i) {
        ASSERT_NE(helpLines[i], nullptr) << "line " << i;
        const std::string line = helpLines[i];
        // Counts leading blanks; a line of blanks only, or an empty one, counts its whole length,
        // so an empty line gives 0.
        EXPECT_EQ(line.find_first_not_of(' ') == std::string::npos ? line.size() : line.find_first_not_of(' '),
                  blanks[i])
            << "line " << i;
    }
    // Exactly these seven lines are empty; the other lines whose blank count is 0 must still hold
    // text.
    for (size_t i : emptyLines) EXPECT_STREQ(helpLines[i], "") << "line " << i;
    // Lines whose blank count alone could not tell them from an empty line are checked to hold
    // text.
    for (size_t i : {0, 1, 8, 37, 38, 39, 40, 41}) {
        EXPECT_NE(std::string(helpLines[i]).find_first_not_of(' '), std::string::npos) << "line " << i;
    }
    EXPECT_STREQ(helpLines[3], "                                        CONTROLS");
    EXPECT_EQ(std::strncmp(helpLines[8], "Mem:", 4), 0);
}

// Compares every line byte for byte, so any change to the help text must change this table too.
TEST_F(HelpTest, EveryLineReadsExactlyAsWritten) {
    const char* const expected[HELP_LINE_COUNT] = {
        "                 Vinto Command Shell, version 0.1",
        "                             written by the Vinto developers",
        "                             ----------------------------------------------------",
        "                                        CONTROLS",
        "DirS:      Brings up a select drive/directory dialog.",
        "DOS:      Starts a new DOS shell.",
        "Wait:      Pauses for a key to be pressed after a dos program",
        "Top:       Makes Vinto windows stay on top.",
        "Mem:      The ten memory buttons 0-9 can permanently",
        "                  store up to 10 command lines in the file Vinto.INI.",
        "              TO STORE A COMMAND: Press one of the 0-9 buttons when",
        "                  there is text on the command line.",
        "              TO RETRIEVE: Press one of the 0-9 buttons when the",
        "                  command line is empty.",
        "M:           Saves mem commands, window position, alarm info to",
        "                  vinto.ini file (also saved on CLOSE or ALT-F4).",
        "Alarm:   Sets up a date/time for reminder alarm or program execution.",
        "",
        "Keys:     F1=Help, F10 = default size, ALT+F4=EXIT.",
        "                  {Esc, UpArrow, DownArrow,}=DosKey.",
        "          Esc minimizes Vinto to icon when command line is empty.",
        "",
        "                           COMMANDLINE COMMANDS",
        "CD, MD, RD, DIR, COPY, DEL, REN, PATH, SET, <drive>: similar to DOS.",
        "Other entries will attempt program execution.",
        "",
        "MULTIPLE COMMANDS are possible with the ';' command seperator.",
        "Example:  D: ; CD \\BUSINESS\\ACCOUNT ; STARTUP.EXE ; ACCT.EXE",
        "Careful with multiple programms - in above, windows will not wait",
        "for STARTUP.EXE to finish before starting ACCOUNT.EXE.",
        "",
        "              EXAMPLE COMMAND-LINE WINDOWS PROGRAMS",
        "SOL                                     Solitaire game.",
        "NOTEPAD [filename]           The notepad editor.",
        "WRITE [filename]                Write program.",
        "PBRUSH [filename]             PaintBrush.",
        "",
        "                            ABOUT VINTO",
        "Vinto is a small DOS-style command line for Linux. Its drives",
        "stand for host directories; C: is the root, /, unless set otherwise.",
        "Vinto.INI lives in the vinto folder of your configuration directory.",
        "The README file that comes with Vinto tells how to build and test it.",
        "",
        "",
    };
    // A mismatch names the line index, 0 to 43.
    for (size_t i = 0; i < HELP_LINE_COUNT; ++i) EXPECT_STREQ(helpLines[i], expected[i]) << "line " << i;
}

TEST_F(HelpTest, KeysScrollByLinesAndPagesWithinTheRange) {
    headless::Key(VK_F1);
    headless::Then([] {
        EXPECT_EQ(helpOpen, 1);
        INT low = -1, high = -1;
        // 44 lines less the 23 shown gives the highest top line, 21.
        GetScrollRange(Help(), SB_VERT, &low, &high);
        EXPECT_EQ(low, 0);
        EXPECT_EQ(high, 21);
        ExpectShowing(0, "opened");
    });
    // A page is the client height over 17 plus 1 (21 lines), so a page always reaches an end.
    struct Step {
        // The key pressed, the scroll code the hook must post for it, the top line expected
        // afterwards, and whether the window must repaint.
        WORD key;
        WPARAM code;
        INT top;
        bool repainted;
    };
    // Traces: a line up at top 0 stays at 0 with no paint; a page down from 1 gives 1 + 21 = 22,
    // held at 21; a page up from 20 gives -1, held at 0.
    const Step steps[] = {
        {VK_UP, SB_LINEUP, 0, false},     {VK_DOWN, SB_LINEDOWN, 1, true},  {VK_DOWN, SB_LINEDOWN, 2, true},
        {VK_UP, SB_LINEUP, 1, true},      {VK_NEXT, SB_PAGEDOWN, 21, true}, {VK_DOWN, SB_LINEDOWN, 21, false},
        {VK_NEXT, SB_PAGEDOWN, 21, false}, {VK_UP, SB_LINEUP, 20, true},    {VK_PRIOR, SB_PAGEUP, 0, true},
        {VK_PRIOR, SB_PAGEUP, 0, false},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        // Clearing before each key leaves only that key's messages and paints for the checks.
        headless::Then([] { headless::ClearLogs(); });
        headless::Key(steps[i].key, i % 2 ? platform::MOD_SHIFT : platform::MOD_NONE);  // Shift changes nothing
        // The step and its index are copied in, as the check runs later when the program reaches
        // it.
        headless::Then([step = steps[i], i] {
            const std::string label = "step " + std::to_string(i);
            // Every key, even one at an end that moves nothing, yields exactly one WM_VSCROLL
            // posted by the hook to the help window.
            ExpectMessages(label, {{Help(), WM_VSCROLL, static_cast<LONG>(step.code), 0,
                                    static_cast<int>(platform::Delivery::POSTED_HOOK)}},
                           {WM_VSCROLL}, Help());
            // A request that leaves the top line where it was draws nothing.
            EXPECT_EQ(PaintsOf(Help()), step.repainted ? 1 : 0) << label;
            ExpectShowing(step.top, label);
        });
    }
    headless::Key(VK_ESCAPE);
    RunProgram();
}

TEST_F(HelpTest, TheScrollBarScrollsAndTheThumbMovesTheTextWhenLetGo) {
    // The bar lies right of the client area: arrows of 16 pixels at its ends, a thumb of 16
    // pixels on a track between them.
    auto click = [](std::function<POINT(RECT)> where) {
        // The point is worked out only when the click runs, as the help window and its client
        // rectangle exist only then.
        headless::Then([where] {
            const POINT at = where(Client(Help()));
            headless::MouseDown(at);
            headless::MouseUp(at);
        });
    };
    // Horizontally, the middle of the bar, half its width right of the client area.
    auto bar = [](const RECT& client, INT y) { return POINT{static_cast<INT>(client.right + BAR / 2), y}; };
    headless::Key(VK_F1);
    // The middle of the down arrow; two clicks take the top line from 0 to 2.
    click([&](RECT c) { return bar(c, static_cast<INT>(c.bottom - BAR / 2)); });  // down arrow
    click([&](RECT c) { return bar(c, static_cast<INT>(c.bottom - BAR / 2)); });
    headless::Then([] { ExpectShowing(2, "two lines down"); });
    click([&](RECT c) { return bar(c, static_cast<INT>(c.top + BAR / 2)); });  // up arrow
    headless::Then([] { ExpectShowing(1, "one line up"); });
    // Two bars above the bottom is on the track just above the down arrow, below a thumb near the
    // top: a page down from 1 gives 22, held at 21.
    click([&](RECT c) { return bar(c, static_cast<INT>(c.bottom - 2 * BAR)); });  // below the thumb
    headless::Then([] { ExpectShowing(21, "a page down"); });
    // Just below the up arrow and above a thumb now at the bottom: a page up from 21 gives 0.
    click([&](RECT c) { return bar(c, static_cast<INT>(c.top + 2 * BAR)); });  // above the thumb
    headless::Then([] { ExpectShowing(0, "a page up"); });

    // Drag the thumb from the top to where line 10 lies on the track; nothing moves until
    // it is let go.
    headless::Then([&] {
        const RECT c = Client(Help());
        headless::MouseDown(bar(c, static_cast<INT>(c.top + BAR + BAR / 2)));
    });
    headless::Then([&] {
        ExpectShowing(0, "dragging");
        // A thumb on its way, wherever it is, moves nothing yet.
        SendMessage(Help(), WM_VSCROLL, SB_THUMBTRACK, MAKELONG(15, 0));
        ExpectShowing(0, "dragging past 15");
        const RECT c = Client(Help());
        // The pixels the thumb's middle can travel while the position runs from 0 to 21.
        const INT track = static_cast<INT>(c.bottom - c.top - 3 * BAR);
        // Adding 20 before dividing by 21 rounds the offset up; with a 100-pixel track, (1000 +
        // 20) / 21 = 48 pixels, where 1000 / 21 alone gives 47.
        headless::MouseUp(bar(c, static_cast<INT>(c.top + BAR + BAR / 2 + (10 * track + 20) / 21)));
    });
    headless::Then([] { ExpectShowing(10, "let go at 10"); });
    // Let go far below the bar: the last top line.
    headless::Then([&] {
        const RECT c = Client(Help());
        headless::MouseDown(bar(c, static_cast<INT>(c.top + BAR + BAR / 2 + (10 * (c.bottom - c.top - 3 * BAR)) / 21)));
        // Released far below and right of the bar, the thumb ends at the last position, 21.
        headless::MouseUp(POINT{static_cast<INT>(c.right + 200), static_cast<INT>(c.bottom + 300)});
    });
    headless::Then([] { ExpectShowing(21, "let go below"); });
    headless::Key(VK_ESCAPE);
    RunProgram();
}

TEST_F(HelpTest, QuickClicksOnAnArrowEachScrollALine) {
    // Five clicks in quick succession: the desktop reports the second and the fourth as
    // double clicks, which still scroll like any other click.
    headless::Key(VK_F1);
    headless::Then([] {
        const RECT c = Client(Help());
        const POINT arrow = {static_cast<INT>(c.right + BAR / 2), static_cast<INT>(c.bottom - BAR / 2)};
        for (int i = 0; i < 5; ++i) {
            platform::InputEvent press;
            // Odd presses, the second and the fourth, arrive as double clicks.
            press.kind = i % 2 ? platform::InputEvent::MOUSE_DBLCLK : platform::InputEvent::MOUSE_DOWN;
            press.point = arrow;
            headless::Event(press);
            headless::MouseUp(arrow);
        }
    });
    // Each of the five presses moved one line, plain or double.
    headless::Then([] { ExpectShowing(5, "five clicks"); });
    headless::Key(VK_ESCAPE);
    RunProgram();
}

TEST_F(HelpTest, DraggingTheThumbTracksAndTheReleaseGivesThePosition) {
    // The real window names the window under the pointer in every mouse event, the release
    // included; the thumb still hears where it was let go.
    headless::Key(VK_F1);
    headless::Then([] {
        const RECT c = Client(Help());
        const INT track = static_cast<INT>(c.bottom - c.top - 3 * BAR);
        // The thumb's middle for a position; adding 10 before dividing by 21 rounds to the nearest
        // pixel.
        auto at = [&](INT position) {
            return POINT{static_cast<INT>(c.right + BAR / 2),
                         static_cast<INT>(c.top + BAR + BAR / 2 + (position * track + 10) / 21)};
        };
        headless::MouseDown(at(0));
        // Two moves to 4 in a row give one tracking message at 4 in the expected list below.
        for (INT position : {4, 4, 12}) {
            platform::InputEvent move;
            move.kind = platform::InputEvent::MOUSE_MOVE;
            move.point = at(position);
            // Each move names the help window, as the real desktop names the window under the
            // pointer.
            move.window = Help();
            headless::Event(move);
        }
        platform::InputEvent release;
        release.kind = platform::InputEvent::MOUSE_UP;
        release.point = at(12);
        release.window = Help();
        headless::Event(release);
        // The events above are handled after this step, so clearing now drops only what came
        // before them.
        headless::ClearLogs();
    });
    headless::Then([] {
        const HWND help = Help();
        // WM_LBUTTONUP is among the kinds compared yet none is expected, so the release reaches
        // the help window only as these scroll messages.
        ExpectMessages("drag", {{help, WM_VSCROLL, SB_THUMBTRACK, 0}, {help, WM_VSCROLL, SB_THUMBTRACK, 4}, {help, WM_VSCROLL, SB_THUMBTRACK, 12},
                                {help, WM_VSCROLL, SB_THUMBPOSITION, 12}, {help, WM_VSCROLL, SB_ENDSCROLL, 0}},
                       {WM_VSCROLL, WM_LBUTTONUP});
        ExpectShowing(12, "let go at 12");
    });
    headless::Key(VK_ESCAPE);
    RunProgram();
}

TEST_F(HelpTest, ReopensAtTheLineWhereItWasClosed) {
    headless::Key(VK_F1);
    // Ten lines down from 0 leave the top line at 10.
    for (int i = 0; i < 10; ++i) headless::Key(VK_DOWN);
    headless::Key(VK_ESCAPE);
    headless::Then([] {
        EXPECT_EQ(OpenHelpScreens(), 0);
        EXPECT_EQ(helpOpen, 0);
        EXPECT_EQ(dialogMode, MODE_MAIN);
        EXPECT_EQ(activeDialog, mainDialog);
        // The top line outlives the window that showed it.
        EXPECT_EQ(helpTopLine, 10);
    });
    headless::Key(VK_F1);
    headless::Then([] { ExpectShowing(10, "reopened"); });
    // Alt+F4 while the help is up closes the help, not the main window.
    headless::Key(VK_F4, platform::MOD_ALT);  // the system menu's Close also closes it
    headless::Then([] {
        EXPECT_EQ(OpenHelpScreens(), 0);
        EXPECT_EQ(dialogMode, MODE_MAIN);
        EXPECT_TRUE(IsWindow(mainDialog));
    });
    RunProgram();
}

TEST_F(HelpTest, F1AndEnterDoNothingWhileItIsUpAndEscClosesIt) {
    headless::Key(VK_F1);
    headless::Then([] {
        // The main window stays disabled while the help is up.
        EXPECT_FALSE(IsWindowEnabled(mainDialog));
        char caption[64];
        GetWindowText(Help(), caption, sizeof caption);
        EXPECT_STREQ(caption, "Vinto Quick Help");
        // Clearing here means the hook's record below starts at the second F1.
        headless::ClearLogs();
    });
    headless::Key(VK_F1);
    headless::Key(VK_RETURN);
    headless::Then([] {
        EXPECT_EQ(OpenHelpScreens(), 1);
        EXPECT_EQ(helpOpen, 1);
        // Neither key drew anything in the help window.
        EXPECT_EQ(PaintsOf(Help()), 0);
    });
    headless::Key(VK_ESCAPE);
    headless::Then([] {
        EXPECT_EQ(OpenHelpScreens(), 0);
        EXPECT_EQ(helpOpen, 0);
        EXPECT_TRUE(IsWindowEnabled(mainDialog));
    });
    RunProgram();
    // Key codes 112, 13 and 27 are F1, Enter and Esc; 1 means the hook took the press, 0 that it
    // passed it on.
    harness::ExpectCalls("F1 passed on, Enter passed on, Esc taken",
                         {{"KeyboardHook", "112 down", 0},
                          {"KeyboardHook", "112 up", 0},
                          {"KeyboardHook", "13 down", 0},
                          {"KeyboardHook", "13 up", 0},
                          {"KeyboardHook", "27 down", 1},
                          {"KeyboardHook", "27 up", 0},
                          // The F1 that opened the screen returns when the screen is closed.
                          {"KeyboardHook", "112 down", 1}},
                         {"KeyboardHook"});
}

}  // namespace
