// The system menu through the real program: opened by Alt+Space or a click on the caption's
// system-menu box, worked by the arrows, the underlined letters, Enter, Esc and the mouse, with
// the items a window cannot do greyed; each choice reaches the window as WM_SYSCOMMAND. Move
// and Size by the keyboard move an outline that the window hears of only when it is dropped.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shared.h"
#include "dialogs/help.h"
#include "platform/core.h"
#include "tests/support/app_harness.h"

using harness::ANY;
using harness::ExpectMessages;

namespace {

constexpr LONG BY_KEY = ' ';  // lParam of SC_KEYMENU when Alt+Space opened the menu

class SystemMenuTest : public harness::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ResetHelpState();
    }

    // The open popup menu, or 0.
    static HWND OpenMenu() {
        for (HWND window : platform::TopLevelWindows()) {
            const platform::Window* top = platform::Find(window);
            if (top && top->className == "#32768" && top->visible) return window;
        }
        return 0;
    }

    // The items as the menu shows them: the text, and "-" in front of a greyed one.
    static std::vector<std::string> Items() {
        std::vector<std::string> items;
        const platform::Window* menu = platform::Find(OpenMenu());
        if (!menu) return items;
        for (const platform::MenuItem& item : menu->menu.items) {
            if (item.command == 0) continue;
            items.push_back((item.grayed ? "-" : "") + item.text);
        }
        return items;
    }

    static POINT SystemBoxOf(HWND window) {
        const RECT box = platform::SystemBoxOnScreen(*platform::Find(window));
        return {static_cast<INT>((box.left + box.right) / 2), static_cast<INT>((box.top + box.bottom) / 2)};
    }

    // The middle of the item of the open menu that carries `command`.
    static POINT ItemOf(UINT command) {
        const platform::Window* menu = platform::Find(OpenMenu());
        EXPECT_NE(menu, nullptr) << "no menu is open";
        if (!menu) return {0, 0};
        for (size_t i = 0; i < menu->menu.items.size(); ++i) {
            if (menu->menu.items[i].command != command) continue;
            RECT item = platform::MenuItemRect(*menu, i);
            POINT middle = {static_cast<INT>((item.left + item.right) / 2), static_cast<INT>((item.top + item.bottom) / 2)};
            ClientToScreen(menu->handle, &middle);
            return middle;
        }
        ADD_FAILURE() << "no item " << command;
        return {0, 0};
    }

    static RECT MainRect() {
        RECT rect;
        GetWindowRect(mainDialog, &rect);
        return rect;
    }
};

// ---- Keys and letters on the main window ----------------------------------------------------

struct KeyCase {
    const char* name;
    std::vector<WORD> keys;  // after Alt+Space; a letter is typed as its character
    std::vector<LONG> commands;  // the WM_SYSCOMMANDs after SC_KEYMENU
    bool menuStaysOpen;
};

void PrintTo(const KeyCase& keyCase, std::ostream* out) { *out << keyCase.name; }

class SystemMenuKeys : public SystemMenuTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(SystemMenuKeys, ChoiceArrivesAsItsSystemCommand) {
    const KeyCase& keyCase = GetParam();
    headless::Then([] { headless::ClearLogs(); });
    headless::Key(VK_SPACE, platform::MOD_ALT);
    headless::Then([] {
        EXPECT_EQ(Items(), (std::vector<std::string>{"-&Restore", "&Move", "&Size", "Mi&nimize", "-Ma&ximize",
                                                     "&Close"}));
        EXPECT_EQ(GetActiveWindow(), mainDialog) << "the menu takes no activation";
    });
    for (WORD key : keyCase.keys) {
        if (key >= 'A' && key <= 'Z') {
            headless::Type(std::string(1, static_cast<char>(key - 'A' + 'a')));
        } else {
            headless::Key(key);
        }
    }
    headless::Then([keyCase] {
        EXPECT_EQ(OpenMenu() != 0, keyCase.menuStaysOpen);
        std::vector<harness::MessageRow> table = {{mainDialog, WM_SYSCOMMAND, SC_KEYMENU, BY_KEY}};
        for (LONG command : keyCase.commands) table.push_back({mainDialog, WM_SYSCOMMAND, command, 0});
        ExpectMessages(keyCase.name, table, {WM_SYSCOMMAND});
        if (keyCase.menuStaysOpen) headless::Key(VK_ESCAPE);
    });
    headless::Then([] { EXPECT_EQ(OpenMenu(), 0); });
    headless::Key(VK_F4, platform::MOD_ALT);
    RunProgram();
}

INSTANTIATE_TEST_SUITE_P(
    Main, SystemMenuKeys,
    ::testing::Values(KeyCase{"EscLeaves", {VK_ESCAPE}, {}, false},
                      KeyCase{"EnterOnTheGreyedRestoreDoesNothing", {VK_RETURN}, {}, true},
                      KeyCase{"DownsAndEnterMinimise", {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, {SC_MINIMIZE}, false},
                      KeyCase{"UpWrapsToClose", {VK_UP, VK_RETURN}, {SC_CLOSE}, false},
                      KeyCase{"HomeAfterEnd", {VK_END, VK_HOME, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, {SC_MINIMIZE},
                              false},
                      KeyCase{"LetterMinimises", {'N'}, {SC_MINIMIZE}, false},
                      KeyCase{"LetterOfAGreyedItemDoesNothing", {'X'}, {}, true},
                      KeyCase{"LetterNobodyHasDoesNothing", {'Q'}, {}, true},
                      KeyCase{"LetterCloses", {'C'}, {SC_CLOSE}, false}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST_F(SystemMenuTest, CloseFromTheMenuEndsTheProgramAndEscGivesTheKeyboardBack) {
    headless::Key(VK_SPACE, platform::MOD_ALT);
    headless::Key(VK_ESCAPE);
    headless::Type("md back");
    headless::Key(VK_RETURN);
    headless::Then([&] { EXPECT_TRUE(drive.Exists("back")); });
    headless::Key(VK_SPACE, platform::MOD_ALT);
    headless::Type("c");
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_FALSE(IsWindow(mainDialog));
}

TEST_F(SystemMenuTest, GreyedItemsFollowTheWindowsStylesAndState) {
    headless::Key(VK_ESCAPE);  // an empty command line: Esc minimises
    headless::Key(VK_SPACE, platform::MOD_ALT);
    headless::Then([] {
        EXPECT_TRUE(IsIconic(mainDialog));
        EXPECT_EQ(Items(), (std::vector<std::string>{"&Restore", "-&Move", "-&Size", "-Mi&nimize", "-Ma&ximize",
                                                     "&Close"}));
    });
    headless::Type("r");
    headless::Then([] { EXPECT_FALSE(IsIconic(mainDialog)); });
    // The help has no sizing frame and no minimise box; its keys go to the menu, not to the
    // keyboard hook that scrolls it.
    headless::Key(VK_F1);
    headless::Key(VK_SPACE, platform::MOD_ALT);
    headless::Then([] {
        EXPECT_EQ(Items(), (std::vector<std::string>{"-&Restore", "&Move", "-&Size", "-Mi&nimize", "-Ma&ximize",
                                                     "&Close"}));
    });
    headless::Key(VK_UP);
    headless::Key(VK_RETURN);
    headless::Then([] {
        EXPECT_EQ(helpOpen, 0);
        EXPECT_EQ(helpTopLine, 0);
        EXPECT_EQ(dialogMode, MODE_MAIN);
    });
    headless::Key(VK_F4, platform::MOD_ALT);
    RunProgram();
}

// ---- The mouse -----------------------------------------------------------------------------

TEST_F(SystemMenuTest, AClickOnTheBoxOpensTheMenuAndAClickOnAnItemChoosesIt) {
    headless::Then([] {
        headless::ClearLogs();
        headless::MouseDown(SystemBoxOf(mainDialog));
        headless::MouseUp(SystemBoxOf(mainDialog));
    });
    headless::Then([] {
        ASSERT_NE(OpenMenu(), 0);
        headless::MouseDown(ItemOf(SC_MAXIMIZE));  // greyed: nothing
        headless::MouseUp(ItemOf(SC_MAXIMIZE));
    });
    headless::Then([] {
        ASSERT_NE(OpenMenu(), 0);
        headless::MouseDown(ItemOf(SC_MINIMIZE));
        headless::MouseUp(ItemOf(SC_MINIMIZE));
    });
    headless::Then([] {
        EXPECT_EQ(OpenMenu(), 0);
        EXPECT_TRUE(IsIconic(mainDialog));
        ExpectMessages("click, click", {{mainDialog, WM_SYSCOMMAND, SC_MOUSEMENU, ANY},
                                        {mainDialog, WM_SYSCOMMAND, SC_MINIMIZE, 0}},
                       {WM_SYSCOMMAND});
        headless::ClearLogs();
        // A click away from the menu closes it and chooses nothing.
        headless::Key(VK_SPACE, platform::MOD_ALT);
        headless::MouseDown({600, 700});
        headless::MouseUp({600, 700});
    });
    headless::Then([] {
        EXPECT_EQ(OpenMenu(), 0);
        ExpectMessages("click away", {{mainDialog, WM_SYSCOMMAND, SC_KEYMENU, BY_KEY}}, {WM_SYSCOMMAND});
    });
    headless::Key(VK_F4, platform::MOD_ALT);
    RunProgram();
}

TEST_F(SystemMenuTest, ADoubleClickOnTheBoxCloses) {
    headless::Key(VK_F1);
    auto help = std::make_shared<HWND>(0);
    headless::Then([help] {
        *help = activeDialog;
        headless::ClearLogs();
        headless::DoubleClick(SystemBoxOf(*help));
    });
    headless::Then([help] {
        EXPECT_EQ(OpenMenu(), 0);
        EXPECT_EQ(helpOpen, 0);
        ExpectMessages("double click", {{*help, WM_SYSCOMMAND, SC_MOUSEMENU, ANY}, {*help, WM_SYSCOMMAND, SC_CLOSE, 0}},
                       {WM_SYSCOMMAND});
    });
    headless::Key(VK_F4, platform::MOD_ALT);
    RunProgram();
}

// ---- Move and Size by the keyboard -------------------------------------------------------------

TEST_F(SystemMenuTest, MoveAndSizeByTheKeyboardReachTheWindowWhenDropped) {
    auto start = std::make_shared<RECT>();
    headless::Then([start] {
        MoveWindow(mainDialog, 200, 150, 460, 79, TRUE);
        *start = MainRect();
        headless::ClearLogs();
    });
    // Esc puts the outline back: the window hears nothing.
    headless::Key(VK_SPACE, platform::MOD_ALT);
    headless::Type("m");
    headless::Key(VK_RIGHT);
    headless::Key(VK_ESCAPE);
    headless::Then([start] {
        const RECT now = MainRect();
        EXPECT_EQ(now.left, start->left);
        ExpectMessages("move cancelled", {}, {WM_MOVE, WM_SIZE}, mainDialog);
    });
    headless::Key(VK_SPACE, platform::MOD_ALT);
    headless::Type("m");
    headless::Key(VK_RIGHT);
    headless::Key(VK_RIGHT);
    headless::Key(VK_DOWN);
    headless::Then([start] {
        ExpectMessages("moving", {}, {WM_MOVE, WM_SIZE}, mainDialog);
        EXPECT_EQ(MainRect().left, start->left);
    });
    headless::Key(VK_RETURN);
    headless::Then([start] {
        const RECT now = MainRect();
        EXPECT_EQ(now.left, start->left + 16);
        EXPECT_EQ(now.top, start->top + 8);
        EXPECT_EQ(now.bottom - now.top, 79);
        ExpectMessages("moved", {{mainDialog, WM_SYSCOMMAND, SC_KEYMENU, BY_KEY}, {mainDialog, WM_SYSCOMMAND, SC_MOVE, 0},
                                 {mainDialog, WM_SYSCOMMAND, SC_KEYMENU, BY_KEY}, {mainDialog, WM_SYSCOMMAND, SC_MOVE, 0},
                                 {mainDialog, WM_MOVE, 0, ANY}},
                       {WM_SYSCOMMAND, WM_MOVE, WM_SIZE}, mainDialog);
        headless::ClearLogs();
    });
    // Size: the first arrow picks the bottom edge, twenty more drag it 160 pixels down; the
    // window hears one size, tall enough to stay.
    headless::Key(VK_SPACE, platform::MOD_ALT);
    headless::Type("s");
    for (int i = 0; i < 21; ++i) headless::Key(VK_DOWN);
    headless::Key(VK_RETURN);
    headless::Then([start] {
        const RECT now = MainRect();
        EXPECT_EQ(now.left, start->left + 16);
        EXPECT_EQ(now.top, start->top + 8);
        EXPECT_EQ(now.right - now.left, 460);
        EXPECT_EQ(now.bottom - now.top, 79 + 160);
        ExpectMessages("sized", {{mainDialog, WM_SIZE, SIZE_RESTORED, ANY}}, {WM_SIZE}, mainDialog);
    });
    headless::Key(VK_F4, platform::MOD_ALT);
    RunProgram();
}

TEST_F(SystemMenuTest, TheMouseMovesTooAndLosingTheKeyboardEndsMenusAndMoves) {
    auto start = std::make_shared<RECT>();
    auto move = [](POINT at) {
        platform::InputEvent event;
        event.kind = platform::InputEvent::MOUSE_MOVE;
        event.point = at;
        headless::Event(event);
    };
    auto cancel = [] {
        platform::InputEvent event;
        event.kind = platform::InputEvent::CANCEL_MODE;
        headless::Event(event);
    };
    headless::Then([start] {
        *start = MainRect();
        headless::ClearLogs();
    });
    // The desktop gives the keyboard to another program: the menu goes, choosing nothing,
    // and a move in progress is put back.
    headless::Key(VK_SPACE, platform::MOD_ALT);
    headless::Then(cancel);
    headless::Then([] { EXPECT_EQ(OpenMenu(), 0); });
    headless::Key(VK_SPACE, platform::MOD_ALT);
    headless::Type("m");
    headless::Key(VK_RIGHT);
    headless::Then(cancel);
    headless::Then([start] {
        EXPECT_EQ(MainRect().left, start->left);
        ExpectMessages("cancelled", {{mainDialog, WM_SYSCOMMAND, SC_KEYMENU, BY_KEY},
                                     {mainDialog, WM_SYSCOMMAND, SC_KEYMENU, BY_KEY},
                                     {mainDialog, WM_SYSCOMMAND, SC_MOVE, 0}},
                       {WM_SYSCOMMAND, WM_MOVE}, mainDialog);
    });
    // After Move, the window follows the mouse until a click drops it.
    headless::Key(VK_SPACE, platform::MOD_ALT);
    headless::Type("m");
    headless::Then([move] {
        move({500, 500});
        move({540, 520});
        headless::MouseDown({540, 520});
        headless::MouseUp({540, 520});
    });
    headless::Then([start] {
        EXPECT_EQ(MainRect().left, start->left + 40);
        EXPECT_EQ(MainRect().top, start->top + 20);
    });
    headless::Key(VK_F4, platform::MOD_ALT);
    RunProgram();
}

TEST_F(SystemMenuTest, ABoxThatComesUpWhileTheMenuIsOpenPutsTheMenuAwayAndGetsTheKeys) {
    headless::Key(VK_SPACE, platform::MOD_ALT);
    // The alarm's notice, arriving while the menu waits for a key.
    headless::Then([] {
        ASSERT_NE(OpenMenu(), 0);
        PostMessage(mainDialog, WM_ALARMNOTICE, 0, 0);
    });
    headless::Then([] {
        EXPECT_EQ(OpenMenu(), 0);
        EXPECT_EQ(dialogMode, MODE_MSGBOX);
    });
    headless::Key(VK_RETURN);  // answers the notice
    headless::Then([] {
        EXPECT_EQ(dialogMode, MODE_MAIN);
        EXPECT_EQ(GetFocus(), GetDlgItem(mainDialog, IDC_COMMAND));
    });
    headless::Key(VK_F4, platform::MOD_ALT);
    RunProgram();
}

}  // namespace
