// Completion on Tab in the command line: program names from the current directory, PATH and
// the built-ins as the first word, DOS paths after it, the round of choices on further Tabs,
// and Tab moving the focus as before wherever nothing completes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/shared.h"
#include "interp/complete.h"
#include "tests/support/app_harness.h"

namespace {

class CompleteTest : public harness::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ResetCompletionState();
        drive.Write("notes.txt");
        drive.Write("noted.bat");
        drive.Write(".hidden");
        drive.Write("Notebook/a.txt");
        drive.Write("Notebook/b.txt");
        drive.Write("My Documents/letter.txt");
        drive.Write("bin1/nocturne", "", true);
        drive.Write("bin1/nodoc");  // no execute bit: no program
        drive.Write("bin1/NOTEPAD.EXE");
        drive.Write("bin1/setup.com");
        drive.Write("bin1/nodir/x", "", true);  // a directory is no program
        drive.Write("bin2/nocturne", "", true);
        drive.Write("bin2/nomad.pif");
        drive.Write("bin2/cdplay", "", true);
        setenv("PATH", (drive.path() + "/bin1:" + drive.path() + "/nowhere:" + drive.path() + "/bin2").c_str(), 1);
    }

    harness::SavedVariable savedPath{"PATH"};
};

// 'T' Tab, 'S' Shift+Tab; after each, the line, or "focus" when the key moved the focus and
// left the line alone.
struct Case {
    const char* name;
    std::string typed;
    std::string keys;
    std::vector<std::string> after;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class Completing : public CompleteTest, public ::testing::WithParamInterface<Case> {};

const std::string FOCUS = "focus";

TEST_P(Completing, TabGivesTheChoicesInOrder) {
    const Case& c = GetParam();
    headless::Type(c.typed);
    for (size_t i = 0; i < c.keys.size(); ++i) {
        headless::Then([] { SetFocus(GetDlgItem(mainDialog, IDC_COMMAND)); });
        headless::Key(VK_TAB, c.keys[i] == 'S' ? platform::MOD_SHIFT : platform::MOD_NONE);
        headless::Then([this, &c, i] {
            const bool inBox = GetFocus() == GetDlgItem(mainDialog, IDC_COMMAND);
            if (c.after[i] == FOCUS) {
                EXPECT_FALSE(inBox) << "key " << i;
                EXPECT_EQ(Text(IDC_COMMAND), c.typed) << "key " << i;
            } else {
                EXPECT_TRUE(inBox) << "key " << i;
                EXPECT_EQ(Text(IDC_COMMAND), c.after[i]) << "key " << i;
            }
        });
    }
    RunProgram();
}

INSTANTIATE_TEST_SUITE_P(
    Lines, Completing,
    ::testing::Values(
        // Programs: a file with a launcher extension by its bare name, a host program by its
        // name, each once however many places hold it; Shift+Tab goes back.
        Case{"ProgramsAlongPath", "no", "TTTTTS",
             {"nocturne", "nomad", "noted", "NOTEPAD", "nocturne", "NOTEPAD"}},
        Case{"BuiltinsAmongPrograms", "co", "T", {"copy"}},
        // A word that is a choice already starts the round at the next one.
        Case{"CompleteWordShowsTheNext", "cd", "TT", {"cdplay", "cd"}},
        Case{"AfterASemicolonIsAFirstWord", "dir ; se", "TT", {"dir ; set", "dir ; setup"}},
        // Paths: directories with a backslash, then into them on the next Tab.
        Case{"NamesOfTheCurrentDirectory", "type no", "TTT",
             {"type Notebook\\", "type noted.bat", "type notes.txt"}},
        Case{"IntoADirectory", "type notebook\\", "TTT",
             {"type notebook\\a.txt", "type notebook\\b.txt", "type notebook\\a.txt"}},
        Case{"AFirstWordWithAPathIsAPath", "notebook\\a", "T", {"notebook\\a.txt"}},
        Case{"BlanksAreQuoted", "cd my", "T", {"cd \"My Documents\\\""}},
        Case{"AQuotedWordIsCompletedInside", "type \"My Documents\\\"", "T", {"type \"My Documents\\letter.txt\""}},
        Case{"Parent", "cd ..", "T", {"cd ..\\"}},
        Case{"DriveAndRoot", "type c", "TT", {"type c:\\", "type config\\"}},
        Case{"ADriveOfItsOwn", "type c:\\no", "T", {"type c:\\Notebook\\"}},
        Case{"HiddenNamesOnlyWhenAsked", "type .h", "T", {"type .hidden"}},
        // Nothing to complete: the focus moves exactly as it did.
        Case{"NothingMatches", "xyz", "T", {FOCUS}},
        Case{"HiddenNamesAreNotOffered", "type h", "T", {FOCUS}},
        Case{"TheWordIsEmpty", "type ", "T", {FOCUS}},
        Case{"ShiftTabBeforeAnyRound", "no", "S", {FOCUS}},
        Case{"TheOnlyChoiceIsThere", "nomad", "T", {FOCUS}},
        Case{"NoChoiceFitsTheLine", std::string(118, 'a') + " no", "T", {FOCUS}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST_F(CompleteTest, TabAndShiftTabMoveTheFocusAsBeforeWhenNothingCompletes) {
    struct Step {
        const char* text;  // put into the command line first
        INT caret;         // -1: at the end
        uint8_t modifiers;
        INT focus;  // the control that has the focus afterwards
    };
    const Step steps[] = {
        {"", -1, platform::MOD_NONE, IDC_DIRS},
        {"", -1, platform::MOD_SHIFT, IDC_CLOSE},
        {"no", 1, platform::MOD_NONE, IDC_DIRS},  // the caret is not at the end
        {"no", -1, platform::MOD_CONTROL, IDC_DIRS},
    };
    for (const Step& step : steps) {
        headless::Then([step] {
            const HWND box = GetDlgItem(mainDialog, IDC_COMMAND);
            SetFocus(box);
            SetDlgItemText(mainDialog, IDC_COMMAND, step.text);
            if (step.caret >= 0) SendMessage(box, EM_SETSEL, 0, MAKELPARAM(step.caret, step.caret));
        });
        headless::Key(VK_TAB, step.modifiers);
        headless::Then([this, step] {
            EXPECT_EQ(GetFocus(), GetDlgItem(mainDialog, step.focus)) << "\"" << step.text << "\"";
            EXPECT_EQ(Text(IDC_COMMAND), step.text);
        });
    }
    RunProgram();
}

TEST_F(CompleteTest, TypingStartsANewRound) {
    headless::Type("no");
    headless::Key(VK_TAB);
    headless::Key(VK_TAB);  // nomad
    headless::Key(VK_BACK);
    headless::Key(VK_BACK);
    headless::Key(VK_BACK);  // "no"
    headless::Key(VK_TAB);
    headless::Then([this] { EXPECT_EQ(Text(IDC_COMMAND), "nocturne"); });
    RunProgram();
}

}  // namespace
