// The memory buttons in the running main window: recall into the edit box, store into an
// empty slot, replace only after Yes, and the stored lines reaching the settings file.
#include <gtest/gtest.h>

#include <string>

#include "app/geometry.h"
#include "app/main_window.h"
#include "app/shared.h"
#include "settings/settings.h"
#include "tests/support/app_harness.h"

using harness::ExpectCalls;

namespace {

const std::string INI = "config/vinto/Vinto.INI";

class MemoryTest : public harness::AppTest {
protected:
    // Puts text into the edit box, then presses a memory button.
    static void Press(INT slot, const std::string& text) {
        headless::Then([text] { SetDlgItemText(mainDialog, IDC_COMMAND, text.c_str()); });
        headless::Click(static_cast<INT>(IDC_MEMORY_FIRST + slot));
    }

    static void ExpectEditBox(const std::string& label, const std::string& text) {
        char box[TEXT_LINE_SIZE + 1];
        GetDlgItemText(mainDialog, IDC_COMMAND, box, sizeof box);
        EXPECT_EQ(std::string(box), text) << label;
        EXPECT_EQ(GetFocus(), GetDlgItem(mainDialog, IDC_COMMAND)) << label;
    }
};

TEST_F(MemoryTest, AnEmptyLineRecallsTheSlot) {
    headless::Then([] { lstrcpy(memorySlots[3], "   dir /w"); });
    Press(3, "");
    headless::Then([] { ExpectEditBox("recalled", "   dir /w"); });
    Press(3, "    ");  // blanks alone count as empty
    headless::Then([] { ExpectEditBox("over blanks", "   dir /w"); });
    Press(4, "");
    headless::Then([] {
        ExpectEditBox("empty slot", "");
        EXPECT_EQ(settingsDirty, 0);
    });
    Press(5, "\t");  // a tab is text: stored, not a recall
    headless::Then([] { EXPECT_STREQ(memorySlots[5], "\t"); });
    RunProgram();
    EXPECT_TRUE(headless::CallsNamed("MessageBox").empty());
}

TEST_F(MemoryTest, TextIsStoredInAnEmptySlotWithoutAQuestion) {
    Press(0, "  cd \\windows");
    headless::Then([] {
        EXPECT_STREQ(memorySlots[0], "  cd \\windows");
        EXPECT_EQ(settingsDirty, 1);
        ExpectEditBox("stored", "  cd \\windows");
    });
    RunProgram();
    EXPECT_TRUE(headless::CallsNamed("MessageBox").empty());
}

TEST_F(MemoryTest, AStoredLineIsReplacedOnlyAfterYes) {
    headless::Then([] { lstrcpy(memorySlots[7], "old line"); });
    Press(7, "new line");
    headless::Then([] { EXPECT_EQ(dialogMode, MODE_MSGBOX); });
    headless::Click(IDNO);
    headless::Then([] {
        EXPECT_EQ(dialogMode, MODE_MAIN);
        EXPECT_STREQ(memorySlots[7], "old line");
        EXPECT_EQ(settingsDirty, 0);
        ExpectEditBox("kept", "new line");
    });
    Press(7, "new line");
    headless::Click(IDYES);
    headless::Then([] {
        EXPECT_STREQ(memorySlots[7], "new line");
        EXPECT_EQ(settingsDirty, 1);
        ExpectEditBox("replaced", "new line");
    });
    RunProgram();
    ExpectCalls("the stored line is shown both times",
                {{"MessageBox", "Replace command|old line|0024", IDNO},
                 {"MessageBox", "Replace command|old line|0024", IDYES}},
                {"MessageBox"});
}

TEST_F(MemoryTest, TheLongestLineIsStoredWhole) {
    const std::string longest(TEXT_LINE_SIZE - 1, 'k');
    Press(9, longest);
    headless::Then([&] { EXPECT_EQ(std::string(memorySlots[9]), longest); });
    RunProgram();
}

TEST_F(MemoryTest, StoredLinesReachTheFileOnlyWhenSaved) {
    // Nothing changed yet: "&M" writes nothing. A stored line makes the next "&M" save it,
    // and a second "&M" with nothing new writes nothing again.
    headless::Then([] { headless::ClearLogs(); });
    headless::Click(IDC_SAVE);
    headless::Then([&] {
        EXPECT_TRUE(headless::CallsNamed("_lcreat").empty());
        EXPECT_FALSE(drive.Exists(INI));
    });
    Press(2, "edit autoexec.bat");
    headless::Click(IDC_SAVE);
    headless::Then([&] {
        EXPECT_EQ(settingsDirty, 0);
        EXPECT_EQ(drive.Read(INI).substr(0, 25), "\r\n\r\nedit autoexec.bat\r\n\r\n");
        headless::ClearLogs();
    });
    headless::Click(IDC_SAVE);
    RunProgram();
    EXPECT_TRUE(headless::CallsNamed("_lcreat").empty());
}

TEST_F(MemoryTest, AStoredLineSurvivesARestartThroughTheClose) {
    Press(1, "notepad");
    headless::Key(VK_F4, platform::MOD_ALT);
    RunProgram();

    harness::ResetProgramState();
    Press(1, "");
    headless::Then([] {
        ExpectEditBox("after the restart", "notepad");
        EXPECT_EQ(settingsDirty, 0);
    });
    RunProgram();
}

}  // namespace
