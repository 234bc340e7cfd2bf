// The keyboard hook through the real program: which keys it takes in which window and what it
// does with them: the history in the command line, Esc, F10, scroll requests, and F1 from
// every window, message boxes included.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/shared.h"
#include "dialogs/help.h"
#include "history/hook.h"
#include "history/ring.h"
#include "platform/core.h"
#include "tests/support/app_harness.h"

using harness::ANY;
using harness::ExpectMessages;

namespace {

constexpr int HOOKED = static_cast<int>(platform::Delivery::POSTED_HOOK);

class HookTest : public harness::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ResetHelpState();
    }

    // The hook's answer to the last press of `key` it saw: 1 taken, 0 passed on.
    static LONG Answer(WORD key) {
        LONG answer = -1;
        for (const platform::CallRecord& call : headless::CallsNamed("KeyboardHook")) {
            if (call.detail == std::to_string(key) + " down") answer = call.result;
        }
        return answer;
    }

    static bool AnyReleaseTaken() {
        for (const platform::CallRecord& call : headless::CallsNamed("KeyboardHook")) {
            if (call.detail.find(" up") != std::string::npos && call.result != 0) return true;
        }
        return false;
    }

    // Runs `line` from the command line.
    static void Execute(const std::string& line) {
        headless::Type(line);
        headless::Key(VK_RETURN);
    }
};

// ---- The key table ----------------------------------------------------------------------

// A window that stands for whichever window has the attention, and ignores what it gets.
LRESULT CALLBACK IgnoreAll(HWND, UINT, WPARAM, LPARAM) { return 0; }

enum Effect {
    PASS,      // passed on, nothing posted
    MAIN,      // taken by the main window's own action
    CLOSE,     // taken: the help is asked to close
    LINEUP,    // taken: a scroll request is posted
    LINEDOWN,
    PAGEUP,
    PAGEDOWN,
};

TEST_F(HookTest, EachKeyInEachModeIsTakenOrPassedOn) {
    const INT modes[] = {MODE_MAIN, MODE_SELDIR, MODE_HELP, MODE_ALARM, MODE_MSGBOX, MODE_CLOSING};
    struct Row {
        WORD key;
        Effect byMode[6];  // in the order of `modes`
    };
    const Row table[] = {
        {VK_ESCAPE, {MAIN, PASS, CLOSE, PASS, PASS, PASS}},
        {VK_PRIOR, {PASS, PAGEUP, PAGEUP, PAGEUP, PAGEUP, PAGEUP}},
        {VK_NEXT, {PASS, PAGEDOWN, PAGEDOWN, PAGEDOWN, PAGEDOWN, PAGEDOWN}},
        {VK_UP, {MAIN, LINEUP, LINEUP, LINEUP, LINEUP, LINEUP}},
        {VK_DOWN, {MAIN, LINEDOWN, LINEDOWN, LINEDOWN, LINEDOWN, LINEDOWN}},
        {VK_F10, {MAIN, PASS, PASS, PASS, PASS, PASS}},
        {VK_F7, {MAIN, PASS, PASS, PASS, PASS, PASS}},
        {VK_F8, {MAIN, PASS, PASS, PASS, PASS, PASS}},
        {VK_LEFT, {PASS, PASS, PASS, PASS, PASS, PASS}},
        {VK_HOME, {PASS, PASS, PASS, PASS, PASS, PASS}},
        {VK_TAB, {PASS, PASS, PASS, PASS, PASS, PASS}},  // no program's name begins with "~text"
        {VK_F9, {PASS, PASS, PASS, PASS, PASS, PASS}},
        {VK_F2, {PASS, PASS, PASS, PASS, PASS, PASS}},
        {'Q', {PASS, PASS, PASS, PASS, PASS, PASS}},
    };
    auto probe = std::make_shared<HWND>(0);
    headless::Then([probe] {
        platform::CreateParams params;
        params.className = "PROBE";
        params.proc = IgnoreAll;
        *probe = platform::CreateWindowInternal(params);
    });
    for (const Row& row : table) {
        for (size_t m = 0; m < std::size(modes); ++m) {
            const INT mode = modes[m];
            const Effect effect = row.byMode[m];
            headless::Then([probe, mode] {
                dialogMode = mode;
                activeDialog = mode == MODE_MAIN ? mainDialog : *probe;
                helpOpen = mode == MODE_HELP;
                SetDlgItemText(mainDialog, IDC_COMMAND, "~text");
                headless::ClearLogs();
            });
            headless::Key(row.key);
            headless::Then([probe, mode, effect, key = row.key] {
                const std::string label = "key " + std::to_string(key) + " in mode " + std::to_string(mode);
                EXPECT_EQ(Answer(key), effect == PASS ? 0 : 1) << label;
                EXPECT_FALSE(AnyReleaseTaken()) << label;
                std::vector<harness::MessageRow> posted;
                switch (effect) {
                case CLOSE: posted = {{*probe, WM_SYSCOMMAND, SC_CLOSE, 0, HOOKED}}; break;
                case LINEUP: posted = {{*probe, WM_VSCROLL, SB_LINEUP, 0, HOOKED}}; break;
                case LINEDOWN: posted = {{*probe, WM_VSCROLL, SB_LINEDOWN, 0, HOOKED}}; break;
                case PAGEUP: posted = {{*probe, WM_VSCROLL, SB_PAGEUP, 0, HOOKED}}; break;
                case PAGEDOWN: posted = {{*probe, WM_VSCROLL, SB_PAGEDOWN, 0, HOOKED}}; break;
                default: break;
                }
                ExpectMessages(label, posted, {WM_VSCROLL, WM_SYSCOMMAND}, *probe);
                ExpectMessages(label, {}, {WM_VSCROLL, WM_SYSCOMMAND}, mainDialog);
            });
        }
    }
    headless::Then([] {
        dialogMode = MODE_MAIN;
        activeDialog = mainDialog;
        helpOpen = 0;
    });
    RunProgram();
}

TEST_F(HookTest, OnlyKeysTakenOffTheQueueAreActedOn) {
    headless::Then([] {
        SetDlgItemText(mainDialog, IDC_COMMAND, "typed");
        // A peek that leaves the key queued, and a negative code: passed on untouched.
        for (INT code : {static_cast<INT>(HC_NOREMOVE), static_cast<INT>(-1)}) {
            for (WORD key : {VK_UP, VK_ESCAPE, VK_F10}) EXPECT_EQ(KYBDHOOKFUNC(code, key, 0x00480001L), 0) << code;
        }
        EXPECT_EQ(historyFresh, 1);
        EXPECT_EQ(helpOpen, 0);
        EXPECT_FALSE(IsIconic(mainDialog));
    });
    headless::Then([&] { EXPECT_EQ(Text(IDC_COMMAND), "typed"); });
    RunProgram();
}

// ---- The main window ----------------------------------------------------------------------

TEST_F(HookTest, UpAndDownWalkTheHistory) {
    Execute("md first");
    Execute("md second");
    Execute("md third");
    struct Step {
        WORD key;
        const char* shown;
        INT fresh;
    };
    const Step steps[] = {
        {VK_UP, "md third", 0},  {VK_UP, "md second", 0}, {VK_UP, "md first", 0}, {VK_UP, "md first", 0},
        {VK_DOWN, "md second", 0}, {VK_DOWN, "md third", 0}, {VK_DOWN, "", 1},      {VK_DOWN, "", 1},
        {VK_UP, "md third", 0},
    };
    headless::Type("lost");  // typed text is replaced
    for (size_t i = 0; i < std::size(steps); ++i) {
        headless::Key(steps[i].key, i == 1 ? platform::MOD_SHIFT : platform::MOD_NONE);
        headless::Then([&, step = steps[i], i] {
            EXPECT_EQ(Text(IDC_COMMAND), step.shown) << "step " << i;
            EXPECT_EQ(historyFresh, step.fresh) << "step " << i;
        });
    }
    // Held down, Up steps once for each repeated press.
    headless::KeyDown(VK_UP);
    headless::KeyDown(VK_UP, platform::MOD_NONE, true);
    headless::KeyUp(VK_UP);
    headless::Then([&] { EXPECT_EQ(Text(IDC_COMMAND), "md first"); });
    RunProgram();
}

TEST_F(HookTest, BeforeAnyRunUpEmptiesTheLineAndAfterOneRunShowsItAlways) {
    headless::Type("typed");
    headless::Key(VK_UP);
    headless::Then([&] { EXPECT_EQ(Text(IDC_COMMAND), ""); });
    headless::Key(VK_DOWN);
    headless::Key(VK_UP);
    headless::Key(VK_DOWN);
    headless::Then([&] { EXPECT_EQ(Text(IDC_COMMAND), ""); });
    Execute("md only");
    for (int i = 0; i < 3; ++i) {
        headless::Key(VK_UP);
        headless::Then([&] { EXPECT_EQ(Text(IDC_COMMAND), "md only"); });
    }
    headless::Key(VK_DOWN);
    headless::Then([&] { EXPECT_EQ(Text(IDC_COMMAND), ""); });
    RunProgram();
}

TEST_F(HookTest, EscEmptiesTheLineThenMinimisesTheWindow) {
    Execute("md one");
    Execute("md two");
    headless::Key(VK_UP);
    headless::Key(VK_UP);
    headless::Key(VK_ESCAPE);
    headless::Then([&] {
        EXPECT_EQ(Text(IDC_COMMAND), "");
        EXPECT_EQ(historyFresh, 1);
        EXPECT_EQ(historyCursor, historyNewest);
        EXPECT_FALSE(IsIconic(mainDialog));
    });
    headless::Key(VK_UP);  // the newest line, wherever the cursor stood
    headless::Then([&] { EXPECT_EQ(Text(IDC_COMMAND), "md two"); });
    headless::Key(VK_UP);
    headless::Key(VK_ESCAPE);
    headless::Key(VK_ESCAPE);
    headless::Then([&] {
        EXPECT_TRUE(IsIconic(mainDialog));
        EXPECT_EQ(historyFresh, 1);
        EXPECT_EQ(historyCursor, historyNewest);
        ShowWindow(mainDialog, SW_RESTORE);
    });
    // Minimising on an empty line leaves the history where it is.
    headless::Key(VK_UP);
    headless::Key(VK_UP);
    headless::Then([] { SetDlgItemText(mainDialog, IDC_COMMAND, ""); });
    headless::Key(VK_ESCAPE);
    headless::Then([&] {
        EXPECT_TRUE(IsIconic(mainDialog));
        EXPECT_EQ(historyFresh, 0);
        EXPECT_EQ(historyCursor, historyOldest);
    });
    RunProgram();
}

TEST_F(HookTest, F10GivesTheDefaultSizeAtThePresentPlace) {
    QueueDefaultSizeCheck([] { headless::Key(VK_F10); });
    RunProgram();
}

// ---- F1 from every window ------------------------------------------------------------------

// A window of the program that has the attention, how to bring it up and how to end it.
struct Attention {
    const char* name;
    INT mode;
    UINT tasks;  // 1: the program is the shell, so that closing asks first
    void (*open)();
    void (*close)();
};

void PrintTo(const Attention& window, std::ostream* out) { *out << window.name; }

class HelpFromEveryWindow : public HookTest, public ::testing::WithParamInterface<Attention> {};

TEST_P(HelpFromEveryWindow, F1OpensTheHelpOverItAndGivesTheKeysBack) {
    const Attention& window = GetParam();
    headless::SetTasks(window.tasks);
    window.open();
    auto before = std::make_shared<HWND>(0);
    headless::Then([before, mode = window.mode] {
        EXPECT_EQ(dialogMode, mode);
        *before = activeDialog;
    });
    headless::Key(VK_F1);
    headless::Then([before] {
        EXPECT_EQ(dialogMode, MODE_HELP);
        EXPECT_EQ(helpOpen, 1);
        EXPECT_EQ(platform::Find(activeDialog)->owner, *before);
        EXPECT_EQ(platform::Find(activeDialog)->text, "Vinto Quick Help");
    });
    headless::Key(VK_DOWN);
    headless::Then([] { EXPECT_EQ(helpTopLine, 1); });
    headless::Key(VK_ESCAPE);
    headless::Then([before, mode = window.mode] {
        EXPECT_EQ(helpOpen, 0);
        EXPECT_EQ(dialogMode, mode);
        EXPECT_EQ(activeDialog, *before);
    });
    window.close();
    headless::Then([] {
        EXPECT_EQ(dialogMode, MODE_MAIN);
        EXPECT_EQ(activeDialog, mainDialog);
    });
    RunProgram();
    EXPECT_EQ(Answer(VK_F1), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, HelpFromEveryWindow,
    ::testing::Values(
        Attention{"Main", MODE_MAIN, 2, [] {}, [] {}},
        Attention{"SelectDirectory", MODE_SELDIR, 2, [] { headless::Click(IDC_DIRS); },
               [] { headless::Key(VK_ESCAPE); }},
        Attention{"Alarm", MODE_ALARM, 2, [] { headless::Click(IDC_ALARM); }, [] { headless::Key(VK_ESCAPE); }},
        Attention{"ErrorBox", MODE_MSGBOX, 2,
               [] {
                   headless::Type("cd \\nowhere");
                   headless::Key(VK_RETURN);
               },
               // The box has the keyboard again once the help has gone.
               [] { headless::Key(VK_ESCAPE); }},
        Attention{"QuitQuestion", MODE_CLOSING, 1, [] { headless::Key(VK_F4, platform::MOD_ALT); },
               [] { headless::Key(VK_ESCAPE); }}),
    [](const ::testing::TestParamInfo<Attention>& info) { return info.param.name; });

TEST_F(HookTest, InsideAMessageBoxTheArrowsAreSwallowedAndEscReachesTheBox) {
    headless::Type("cd \\nowhere");
    headless::Key(VK_RETURN);
    headless::Then([] {
        EXPECT_EQ(dialogMode, MODE_MSGBOX);
        headless::ClearLogs();
    });
    headless::Key(VK_UP);
    headless::Key(VK_NEXT);
    headless::Then([&] {
        // The requests go to the window that has the attention, which ignores them; the
        // command line keeps what it had.
        ExpectMessages("arrows in the box",
                       {{activeDialog, WM_VSCROLL, SB_LINEUP, 0, HOOKED},
                        {activeDialog, WM_VSCROLL, SB_PAGEDOWN, 0, HOOKED}},
                       {WM_VSCROLL});
        EXPECT_EQ(Text(IDC_COMMAND), "cd \\nowhere");
    });
    headless::Key(VK_ESCAPE);
    headless::Then([] { EXPECT_EQ(dialogMode, MODE_MAIN); });
    RunProgram();
    EXPECT_EQ(Answer(VK_ESCAPE), 0);
    harness::ExpectCalls("the box was answered by Esc", {{"MessageBox", nullptr, ANY}}, {"MessageBox"});
}

}  // namespace
