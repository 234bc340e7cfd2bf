// The program's own windows as the user sees them, drawn on the headless backend and
// compared with the pictures kept in tests/golden: the main window at its default size and
// tall with the information panel, an error box with Yes and No, the memory question box,
// the quick help, the directory picker (also with accented names) and the main window's
// system menu.
#include <gtest/gtest.h>

#include "app/shared.h"
#include "platform/core.h"
#include "tests/support/app_harness.h"
#include "tests/support/golden.h"

using harness::ExpectGolden;
using harness::Snapshot;

namespace {

class ScreensTest : public harness::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(harness::OpenFontForPictures());
    }
};

TEST_F(ScreensTest, MainWindowAtDefaultSize) {
    headless::Type("notepad readme.txt");
    headless::Then([] { ExpectGolden("main_default", Snapshot(GetActiveWindow())); });
    RunProgram();
}

TEST_F(ScreensTest, TallMainWindowWithTheInformationPanel) {
    headless::Then([] {
        RECT rect;
        GetWindowRect(mainDialog, &rect);
        MoveWindow(mainDialog, rect.left, rect.top, 460, 300, TRUE);
    });
    headless::Then([] { ExpectGolden("main_tall", Snapshot(mainDialog)); });
    RunProgram();
}

TEST_F(ScreensTest, ErrorBoxAsksWhetherToGoOn) {
    headless::Type("cd \\none;md made");
    headless::Key(VK_RETURN);
    headless::Then([] { ExpectGolden("error_yes_no", Snapshot(GetActiveWindow())); });
    headless::Click(IDNO);
    RunProgram();
}

TEST_F(ScreensTest, MemoryButtonAsksBeforeReplacing) {
    headless::Type("notepad");
    headless::Click(IDC_MEMORY_FIRST);
    headless::Type("calc");
    headless::Click(IDC_MEMORY_FIRST);
    headless::Then([] { ExpectGolden("memory_question", Snapshot(GetActiveWindow())); });
    headless::Click(IDNO);
    RunProgram();
}

TEST_F(ScreensTest, QuickHelp) {
    headless::Key(VK_F1);
    headless::Then([] { ExpectGolden("quick_help", Snapshot(GetActiveWindow())); });
    headless::Key(VK_ESCAPE);
    RunProgram();
}

TEST_F(ScreensTest, DirectoryPicker) {
    drive.MakeDir("games");
    drive.MakeDir("letters");
    drive.MakeDir("windows");
    headless::Click(IDC_DIRS);
    headless::Then([] { ExpectGolden("directory_picker", Snapshot(GetActiveWindow())); });
    headless::Key(VK_ESCAPE);
    RunProgram();
}

TEST_F(ScreensTest, SystemMenuOfTheMainWindow) {
    headless::Key(VK_SPACE, platform::MOD_ALT);
    headless::Key(VK_DOWN);
    headless::Then([] {
        HWND menu = 0;
        for (HWND window : platform::TopLevelWindows()) {
            const platform::Window* top = platform::Find(window);
            if (top && top->className == "#32768") menu = window;
        }
        ExpectGolden("system_menu", Snapshot(menu));
    });
    headless::Key(VK_ESCAPE);
    RunProgram();
}

// Accented names as themselves; a name the code page cannot hold by its alias.
TEST_F(ScreensTest, DirectoryPickerWithAccentedNames) {
    drive.MakeDir("Donn\xC3\xA9" "es");
    drive.MakeDir("Caf\xC3\xA9 cr\xC3\xA8me");
    drive.MakeDir("na\xC3\xAFve \xC5\x92uvre");
    drive.MakeDir("\xCE\xA9mega");
    headless::Click(IDC_DIRS);
    headless::Then([] { ExpectGolden("directory_picker_accents", Snapshot(GetActiveWindow())); });
    headless::Key(VK_ESCAPE);
    RunProgram();
}

}  // namespace
