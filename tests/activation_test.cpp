// Which of the program's windows has the activation and the keyboard while a box is up: the
// quick help over an error box hands them back to the box, a click into the main window takes
// them, and the program's own refocusing never does.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/shared.h"
#include "dialogs/help.h"
#include "platform/core.h"
#include "tests/support/app_harness.h"

using harness::ExpectMessages;

namespace {

class ActivationTest : public harness::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ResetHelpState();
    }

    // A line whose first command fails while another follows: the error box asks Yes or No.
    static void FailWithAQuestion() {
        headless::Type("cd \\nowhere ; cd \\");
        headless::Key(VK_RETURN);
    }

    static HWND ErrorBox() {
        const HWND active = GetActiveWindow();
        EXPECT_NE(active, mainDialog);
        EXPECT_TRUE(GetDlgItem(active, IDYES) && GetDlgItem(active, IDNO)) << "no error box is up";
        return active;
    }

    static POINT CommandLineCentre() {
        RECT rect;
        GetWindowRect(GetDlgItem(mainDialog, IDC_COMMAND), &rect);
        return {static_cast<INT>((rect.left + rect.right) / 2), static_cast<INT>((rect.top + rect.bottom) / 2)};
    }
};

TEST_F(ActivationTest, AfterTheHelpOverAnErrorBoxTheBoxAnswersKeysAndThenTheMainWindowRunsLines) {
    FailWithAQuestion();
    auto box = std::make_shared<HWND>(0);
    headless::Then([box] {
        *box = ErrorBox();
        headless::ClearLogs();
    });
    auto help = std::make_shared<HWND>(0);
    headless::Key(VK_F1);
    headless::Then([help] { *help = GetActiveWindow(); });
    headless::Key(VK_ESCAPE);
    headless::Then([box, help] {
        // The help came over the box and went; the box, not the help's owner, is active again.
        ExpectMessages("help over the box", {{*box, WM_ACTIVATE, 0}, {*help, WM_ACTIVATE, 1},
                                             {*help, WM_ACTIVATE, 0}, {*box, WM_ACTIVATE, 1}},
                       {WM_ACTIVATE});
        EXPECT_EQ(GetActiveWindow(), *box);
        EXPECT_TRUE(platform::IsDescendant(*box, GetFocus()));
    });
    headless::Key('N', platform::MOD_ALT);  // the box's "&No"
    headless::Then([box] {
        EXPECT_FALSE(IsWindow(*box));
        EXPECT_EQ(GetActiveWindow(), mainDialog);
        EXPECT_EQ(GetFocus(), GetDlgItem(mainDialog, IDC_COMMAND));
    });
    headless::Type("md typed1");
    headless::Key(VK_RETURN);
    headless::Then([&] { EXPECT_TRUE(drive.Exists("typed1")); });
    RunProgram();
}

TEST_F(ActivationTest, APaintKeepsTheKeyboardInTheBoxAndAClickIntoTheMainWindowTakesIt) {
    FailWithAQuestion();
    auto box = std::make_shared<HWND>(0);
    headless::Then([box] {
        *box = ErrorBox();
        // Every paint of the main window focuses its command line: not while the box has it.
        InvalidateRect(mainDialog, nullptr, TRUE);
        UpdateWindow(mainDialog);
        EXPECT_EQ(GetActiveWindow(), *box);
        EXPECT_TRUE(platform::IsDescendant(*box, GetFocus()));
        headless::MouseDown(CommandLineCentre());
        headless::MouseUp(CommandLineCentre());
    });
    headless::Key(VK_HOME);
    headless::Key(VK_END, platform::MOD_SHIFT);
    headless::Type("md typed1");
    headless::Then([box] {
        EXPECT_TRUE(IsWindow(*box)) << "the typing answered the box";
        EXPECT_EQ(GetActiveWindow(), mainDialog);
        char text[64] = "";
        GetDlgItemText(mainDialog, IDC_COMMAND, text, sizeof text);
        EXPECT_STREQ(text, "md typed1");
        // A paint now keeps the keyboard in the main window, where the user put it.
        InvalidateRect(mainDialog, nullptr, TRUE);
        UpdateWindow(mainDialog);
        EXPECT_EQ(GetFocus(), GetDlgItem(mainDialog, IDC_COMMAND));
    });
    // The line that failed ends with the box and empties the command line.
    headless::Click(IDNO);
    headless::Type("md typed1");
    headless::Key(VK_RETURN);
    headless::Then([&] { EXPECT_TRUE(drive.Exists("typed1")); });
    RunProgram();
}

}  // namespace
