// The history file: the exact bytes after every line that runs, the lines back on Up after a
// restart, and files that are not the program's own, which are ignored whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/geometry.h"
#include "app/main_window.h"
#include "app/shared.h"
#include "history/ring.h"
#include "history/store.h"
#include "interp/execute.h"
#include "platform/kernel/file_faults.h"
#include "settings/settings.h"
#include "tests/support/app_harness.h"

namespace {

const std::string HST = "config/vinto/Vinto.HST";
const std::string INI = "config/vinto/Vinto.INI";

// Whether a temporary file of the history was left behind.
bool TemporaryLeft(const harness::TempDir& drive) {
    for (const auto& entry : std::filesystem::directory_iterator(drive.path() + "/config/vinto")) {
        if (entry.path().filename().string().rfind("VintoHST", 0) == 0) return true;
    }
    return false;
}

std::string File(const std::vector<std::string>& lines) {
    std::string text = "Vinto history " + std::to_string(lines.size()) + "\r\n";
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

class HistoryFileTest : public harness::AppTest {
protected:
    static void Execute(const std::string& line) {
        headless::Type(line);
        headless::Key(VK_RETURN);
    }

    // Closes the program and starts it again with nothing but its files.
    void Restart() {
        headless::Key(VK_F4, platform::MOD_ALT);
        RunProgram();
        harness::ResetProgramState();
    }

    // The lines Up shows from the start, newest first, until it shows the same one twice.
    std::vector<std::string> RecallAll() {
        auto shown = std::make_shared<std::vector<std::string>>();
        for (int i = 0; i <= HISTORY_SIZE; ++i) {
            headless::Key(VK_UP);
            headless::Then([this, shown] { shown->push_back(Text(IDC_COMMAND)); });
        }
        RunProgram();
        std::vector<std::string> distinct;
        for (const std::string& line : *shown) {
            if (!distinct.empty() && distinct.back() == line) break;
            distinct.push_back(line);
        }
        return distinct;
    }
};

TEST_F(HistoryFileTest, EachLineIsOnDiskBeforeItRunsAndComesBackAfterARestart) {
    // The file is checked while the program still runs: killed now, it would lose nothing.
    struct Step {
        const char* line;
        std::vector<std::string> held;
    };
    const std::vector<Step> steps = {
        {"cd \\", {"cd \\"}},
        {"cd \\", {"cd \\"}},  // the newest line again adds nothing
        {"", {"cd \\", ""}},
        {"cd \\nowhere ; cd \\", {"cd \\", "", "cd \\nowhere ; cd \\"}},
    };
    for (const Step& step : steps) {
        Execute(step.line);
        // The failing line's question is still up: its commands have not all run.
        headless::Then([&] {
            EXPECT_EQ(drive.Read(HST), File(step.held)) << step.line;
            EXPECT_FALSE(TemporaryLeft(drive)) << step.line;
        });
        if (std::string(step.line).find("nowhere") != std::string::npos) headless::Key(VK_RETURN);
    }
    Restart();
    EXPECT_EQ(RecallAll(), (std::vector<std::string>{"cd \\nowhere ; cd \\", "", "cd \\"}));
    EXPECT_FALSE(drive.Exists(INI)) << "the settings file is no part of it";
}

TEST_F(HistoryFileTest, AFullRingComesBackInItsOrderAndTheRepeatWritesNothing) {
    std::vector<std::string> lines;
    for (int i = 1; i <= HISTORY_SIZE + 3; ++i) lines.push_back("md d" + std::to_string(i));
    drive.Write(HST, File(std::vector<std::string>(lines.begin() + 3, lines.end())));
    headless::Then([] { headless::ClearLogs(); });
    Execute(lines.back());
    headless::Then([] { EXPECT_TRUE(headless::CallsNamed("DosReplaceFile").empty()); });
    Execute("md d24");
    headless::Then([&] {
        lines.push_back("md d24");
        EXPECT_EQ(drive.Read(HST), File(std::vector<std::string>(lines.begin() + 4, lines.end())));
    });
    Restart();
    std::vector<std::string> newestFirst(lines.rbegin(), lines.rbegin() + HISTORY_SIZE);
    EXPECT_EQ(RecallAll(), newestFirst);
}

TEST_F(HistoryFileTest, AFileNotWrittenHereIsIgnoredWhole) {
    const std::string good = File({"md a", "md b"});
    const std::string longest(TEXT_LINE_SIZE - 1, 'x');
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"another program's file", "[recent]\r\nmd a\r\nmd b\r\n"},
        {"empty", ""},
        {"cut in its last line", good.substr(0, good.size() - 3)},
        {"cut after its line end", good.substr(0, good.size() - 1)},
        {"a line more than it says", good + "md c\r\n"},
        {"more than twenty lines", "Vinto history 21\r\n" + std::string(21 * 3, 'x')},
        {"a count with no digits", "Vinto history \r\n"},
        {"lines ended by LF alone", "Vinto history 2\nmd a\nmd b\n"},
        {"a line too long", File({longest + "y"})},
        {"a NUL inside a line", File({std::string("md\0a", 4)})},
        {"a lone CR inside a line", File({"md\ra"})},
        {"larger than any history", File({longest}) + std::string(HISTORY_FILE_MAX, ' ')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetHistory();
        drive.Write(HST, c.bytes);
        LoadHistory();
        EXPECT_EQ(historyCount, 0);
        EXPECT_EQ(drive.Read(HST), c.bytes) << "reading leaves the file alone";
    }
    // The longest lines and a full count are the program's own.
    ResetHistory();
    drive.Write(HST, File({longest, ""}));
    LoadHistory();
    EXPECT_EQ(historyCount, 2);
    EXPECT_EQ(std::string(historyRing[historyOldest]), longest);
}

TEST_F(HistoryFileTest, AWriteThatFailsKeepsTheOldFileAndSaysNothing) {
    drive.Write(HST, File({"md kept"}));
    headless::Then([] { platform::FailFileWrites(".TMP", 20); });
    Execute("md lost on disk");
    headless::Then([&] {
        EXPECT_EQ(drive.Read(HST), File({"md kept"}));
        EXPECT_FALSE(TemporaryLeft(drive));
        EXPECT_TRUE(headless::CallsNamed("MessageBox").empty());
        EXPECT_STREQ(historyRing[historyNewest], "md lost on disk");
    });
    RunProgram();
}

}  // namespace
