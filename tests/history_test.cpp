// The ring of recent command lines: filling, wrapping at 20 and stepping the cursor.
#include "history/ring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The ring's state lives in globals that the tests read and set directly, so each test starts from
// a reset.
class HistoryRing : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSharedState();
        ResetHistory();
    }

    static void PushNumbered(int count) {
        for (int i = 1; i <= count; i++) PushHistory(("line " + std::to_string(i)).c_str());
    }

    // The entries held, oldest first, as the invariants say they run.
    static std::vector<std::string> Held() {
        std::vector<std::string> held;
        // Walks from the oldest entry forward, wrapping at HISTORY_SIZE; after 25 pushes it reads
        // indexes 6 to 19, then 0 to 5.
        INT index = historyOldest;
        for (INT i = 0; i < historyCount; i++) {
            held.push_back(historyRing[index]);
            index = (index + 1) % HISTORY_SIZE;
        }
        return held;
    }

    // The cursor positions visited by `steps` steps in one direction.
    static std::vector<INT> Walk(INT direction, int steps) {
        std::vector<INT> visited;
        for (int i = 0; i < steps; i++) {
            StepHistory(direction);
            visited.push_back(historyCursor);
        }
        return visited;
    }
};

TEST_F(HistoryRing, StepsOnAnEmptyRingStayOnEntryZero) {
    // With the fresh flag clear, steps actually move the cursor; even so, an empty ring keeps it
    // on index 0.
    historyFresh = 0;
    StepHistory(HISTORY_OLDER);
    EXPECT_EQ(historyCursor, 0);
    StepHistory(HISTORY_NEWER);
    EXPECT_EQ(historyCursor, 0);
    EXPECT_STREQ(historyRing[0], "");
}

struct FillCase {
    int pushes;
    INT count, oldest, newest;
    int firstHeld;  // number of the oldest push still held
};

TEST_F(HistoryRing, FillsAndWrapsAtTwenty) {
    // Entries fill from index 1 and the 20th push writes index 0; the 21st overwrites index 1 and
    // moves the oldest to 2, so 40 pushes keep pushes 21 to 40.
    static const FillCase cases[] = {
        {1, 1, 1, 1, 1},    {3, 3, 1, 3, 1},     {19, 19, 1, 19, 1}, {20, 20, 1, 0, 1},
        {21, 20, 2, 1, 2},  {25, 20, 6, 5, 6},   {40, 20, 1, 0, 21}, {41, 20, 2, 1, 22},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE("after " + std::to_string(c.pushes) + " pushes");
        ResetHistory();
        PushNumbered(c.pushes);
        EXPECT_EQ(historyCount, c.count);
        EXPECT_EQ(historyOldest, c.oldest);
        EXPECT_EQ(historyNewest, c.newest);
        EXPECT_EQ(historyCursor, c.newest);
        std::vector<std::string> expected;
        for (int i = c.firstHeld; i <= c.pushes; i++) expected.push_back("line " + std::to_string(i));
        EXPECT_EQ(Held(), expected);
        if (c.pushes < HISTORY_SIZE) {
            EXPECT_STREQ(historyRing[0], "") << "entry 0 is written by the 20th push";
        }
    }
}

TEST_F(HistoryRing, StepsStopAtOldestAndNewest) {
    PushNumbered(3);
    historyFresh = 0;
    // Three entries sit at 1 to 3: older steps go 2, 1 and then stay at the oldest.
    EXPECT_EQ(Walk(HISTORY_OLDER, 3), (std::vector<INT>{2, 1, 1}));
    EXPECT_EQ(Walk(HISTORY_NEWER, 3), (std::vector<INT>{2, 3, 3}));
}

TEST_F(HistoryRing, OlderStepsWrapBelowZeroInAFullRing) {
    PushNumbered(25);
    historyFresh = 0;
    // After 25 pushes the newest is at 5; older steps wrap from 0 to 19 and stop at the oldest, 6,
    // after 19 steps.
    EXPECT_EQ(Walk(HISTORY_OLDER, 21),
              (std::vector<INT>{4, 3, 2, 1, 0, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 6, 6}));
    EXPECT_STREQ(historyRing[historyCursor], "line 6");
    // Nineteen newer steps lead from 6 back to the newest, 5; the twentieth stays there.
    EXPECT_EQ(Walk(HISTORY_NEWER, 20).back(), 5);
}

TEST_F(HistoryRing, FreshFlagHoldsTheCursorOnOlderStepsOnly) {
    PushNumbered(3);
    historyFresh = 1;
    // With the flag set, the first older step shows the newest entry itself: the cursor stays at
    // 3.
    StepHistory(HISTORY_OLDER);
    EXPECT_EQ(historyCursor, 3);

    historyFresh = 0;
    Walk(HISTORY_OLDER, 2);
    historyFresh = 1;
    // The flag does not hold newer steps: from 1 the cursor moves to 2.
    StepHistory(HISTORY_NEWER);
    EXPECT_EQ(historyCursor, 2);
    EXPECT_EQ(historyFresh, 1) << "the ring only reads the flag";
}

TEST_F(HistoryRing, AnyNonzeroDirectionIsNewer) {
    PushNumbered(3);
    historyFresh = 0;
    Walk(HISTORY_OLDER, 2);
    // -1 steps newer here, as any value other than HISTORY_OLDER does.
    StepHistory(-1);
    EXPECT_EQ(historyCursor, 2);
    StepHistory(7);
    EXPECT_EQ(historyCursor, 3);
}

TEST_F(HistoryRing, OnlyARepeatOfTheNewestLineIsNoNewEntry) {
    // The push reports whether the ring changed, so that the caller writes the file only then.
    struct Step {
        const char* line;
        BOOL added;
    };
    // Only a line equal to the newest entry is refused; "" after "dir" is new, and case counts, so
    // "DIR" after "dir" is new.
    const Step steps[] = {{"dir", TRUE}, {"dir", FALSE}, {"", TRUE}, {"", FALSE}, {"dir", TRUE}, {"DIR", TRUE}};
    for (const Step& step : steps) EXPECT_EQ(PushHistory(step.line), step.added) << "\"" << step.line << "\"";
    EXPECT_EQ(Held(), (std::vector<std::string>{"dir", "", "dir", "DIR"}));
    // A repeat still puts the cursor back on the newest entry.
    historyFresh = 0;
    Walk(HISTORY_OLDER, 2);
    EXPECT_FALSE(PushHistory("DIR"));
    EXPECT_EQ(historyCursor, historyNewest);
    // A line cut to 127 characters repeats the entry it left.
    const std::string longLine(200, 'x');
    EXPECT_TRUE(PushHistory(longLine.c_str()));
    // The 200-character line was stored cut to 127 characters, so its first 127 characters equal
    // the newest entry.
    EXPECT_FALSE(PushHistory(longLine.substr(0, TEXT_LINE_SIZE - 1).c_str()));
}

TEST_F(HistoryRing, PushMovesTheCursorFromAnOlderEntryToTheNewest) {
    PushNumbered(5);
    historyFresh = 0;
    Walk(HISTORY_OLDER, 3);
    ASSERT_EQ(historyCursor, 2);
    // The push writes after the newest entry, at 6, not at the cursor's 2.
    PushHistory("cd \\");
    EXPECT_EQ(historyCursor, 6);
    EXPECT_STREQ(historyRing[historyCursor], "cd \\");
}

TEST_F(HistoryRing, OverlongLineIsCutToOneTextLine) {
    std::string longLine(300, 'x');
    PushHistory(longLine.c_str());
    // The first push lands at index 1 and leaves index 2 empty.
    EXPECT_EQ(std::string(historyRing[1]), longLine.substr(0, TEXT_LINE_SIZE - 1));
    EXPECT_STREQ(historyRing[2], "");
}

}  // namespace
