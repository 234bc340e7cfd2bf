// F8 and F7 in the main window: the newest line with the typed beginning, again for older
// ones, and the list to choose a line from; Up and Down go on as before.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/shared.h"
#include "history/recall.h"
#include "history/ring.h"
#include "platform/core.h"
#include "tests/support/app_harness.h"

namespace {

class RecallTest : public harness::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ResetRecallState();
    }

    // Lines in the history as if they had run, oldest first.
    static void Remember(const std::vector<std::string>& lines) {
        headless::Then([lines] {
            for (const std::string& line : lines) PushHistory(line.c_str());
            historyFresh = 1;
        });
    }

    static INT Caret() { return static_cast<INT>(LOWORD(SendDlgItemMessage(mainDialog, IDC_COMMAND, EM_GETSEL, 0, 0))); }
};

TEST_F(RecallTest, F8FindsTheNewestLineWithTheTypedBeginningThenOlderOnes) {
    Remember({"dir a", "cd x", "dir b", "", "DIR c", "dir b"});
    struct Step {
        const char* typed;  // typed first into an emptied line, when not null
        const char* shown;
        INT caret;
        size_t beeps;  // in all, so far
    };
    const Step steps[] = {
        {"di", "dir b", 2, 0},  // the newest match
        {nullptr, "DIR c", 2, 0},  // letters in either case
        {nullptr, "dir a", 2, 0},  // the older "dir b" is the one shown first, so skipped
        {nullptr, "dir b", 2, 0},  // past the oldest, from the newest again
        {"cd", "cd x", 2, 0},
        {nullptr, "cd x", 2, 1},  // no other: a beep, nothing changes
        {"zz", "zz", 2, 2},
        {"", "dir b", 0, 2},  // nothing typed: every line matches, empty lines are skipped
        {nullptr, "DIR c", 0, 2},
    };
    for (const Step& step : steps) {
        if (step.typed) {
            headless::Then([] { SetDlgItemText(mainDialog, IDC_COMMAND, ""); });
            headless::Type(step.typed);
        }
        headless::Key(VK_F8);
        headless::Then([this, step] {
            const std::string label = std::string("after F8 showing ") + step.shown;
            EXPECT_EQ(Text(IDC_COMMAND), step.shown) << label;
            EXPECT_EQ(Caret(), step.caret) << label;
            EXPECT_EQ(headless::Beeps().size(), step.beeps) << label;
        });
    }
    // Typing after a recall starts a new search from what is now before the caret.
    headless::Then([] { SetDlgItemText(mainDialog, IDC_COMMAND, "d"); });
    headless::Key(VK_F8);
    headless::Key(VK_F8);
    headless::Then([this] {
        EXPECT_EQ(Text(IDC_COMMAND), "DIR c");
        SendDlgItemMessage(mainDialog, IDC_COMMAND, EM_SETSEL, 0, MAKELPARAM(3, 3));
    });
    headless::Type("x");  // "DIRx c": no line begins with "DIRx"
    headless::Key(VK_F8);
    headless::Then([this] {
        EXPECT_EQ(Text(IDC_COMMAND), "DIRx c");
        EXPECT_EQ(headless::Beeps().size(), 3u);
    });
    RunProgram();
}

TEST_F(RecallTest, UpAndDownAreAsBeforeAfterF8) {
    Remember({"cd one", "cd two", "cd three"});
    headless::Type("cd o");
    headless::Key(VK_F8);
    headless::Then([] {
        EXPECT_EQ(historyFresh, 1);
        EXPECT_EQ(historyCursor, historyNewest);
    });
    headless::Key(VK_UP);
    headless::Then([this] { EXPECT_EQ(Text(IDC_COMMAND), "cd three"); });
    headless::Key(VK_UP);
    headless::Then([this] { EXPECT_EQ(Text(IDC_COMMAND), "cd two"); });
    RunProgram();
}

TEST_F(RecallTest, F7ListsTheLinesAndEnterPutsTheChosenOneIntoTheCommandLine) {
    Remember({"cd one", "", "cd two", "cd three"});
    headless::Type("typed");
    headless::Key(VK_F7);
    auto list = std::make_shared<HWND>(0);
    headless::Then([list] {
        EXPECT_EQ(dialogMode, MODE_HISTORY);
        *list = GetDlgItem(activeDialog, IDC_HISTORY_LIST);
        std::vector<std::string> rows;
        for (LONG i = 0; i < SendMessage(*list, LB_GETCOUNT, 0, 0); ++i) {
            char row[TEXT_LINE_SIZE];
            SendMessage(*list, LB_GETTEXT, static_cast<WPARAM>(i), MakeFarPointer(row));
            rows.push_back(row);
        }
        EXPECT_EQ(rows, (std::vector<std::string>{"cd one", "cd two", "cd three"}));
        EXPECT_EQ(SendMessage(*list, LB_GETCURSEL, 0, 0), 2);
        EXPECT_EQ(GetFocus(), *list);
    });
    // The hook makes the arrows scroll requests, which move the choice.
    headless::Key(VK_UP);
    headless::Key(VK_UP);
    headless::Key(VK_UP);
    headless::Key(VK_DOWN);
    headless::Then([list] { EXPECT_EQ(SendMessage(*list, LB_GETCURSEL, 0, 0), 1); });
    headless::Key(VK_RETURN);
    headless::Then([this] {
        EXPECT_EQ(Text(IDC_COMMAND), "cd two");
        EXPECT_EQ(dialogMode, MODE_MAIN);
        EXPECT_EQ(activeDialog, mainDialog);
        EXPECT_EQ(GetFocus(), GetDlgItem(mainDialog, IDC_COMMAND));
        EXPECT_EQ(historyCount, 4) << "the line is not run";
    });
    // Esc closes the list and leaves the line alone.
    headless::Key(VK_F7);
    headless::Key(VK_ESCAPE);
    headless::Then([this] {
        EXPECT_EQ(Text(IDC_COMMAND), "cd two");
        EXPECT_EQ(dialogMode, MODE_MAIN);
        EXPECT_TRUE(headless::Beeps().empty());
    });
    RunProgram();
}

TEST_F(RecallTest, F7WithNothingToListOnlyBeeps) {
    Remember({""});
    headless::Key(VK_F7);
    headless::Then([] {
        EXPECT_EQ(dialogMode, MODE_MAIN);
        EXPECT_EQ(headless::Beeps().size(), 1u);
        EXPECT_EQ(GetFocus(), GetDlgItem(mainDialog, IDC_COMMAND));
    });
    RunProgram();
}

}  // namespace
