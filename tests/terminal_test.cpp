// Which terminal opens a DOS window and how each terminal is told the command: $TERMINAL
// with options of its own, the known terminals by name or behind a link, and none at all.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kernel/terminal.h"
#include "tests/support/harness.h"

namespace {

namespace fs = std::filesystem;

using Words = std::vector<std::string>;

std::string Joined(const Words& words) {
    std::string text;
    for (const std::string& word : words) text += "[" + word + "]";
    return text;
}

TEST(SplitCommandWordsTest, SplitsAsAShellWouldWithoutExpanding) {
    const struct {
        const char* text;
        bool ok;
        Words words;
    } cases[] = {
        {"xterm", true, {"xterm"}},
        {"  xterm  -fa  Mono ", true, {"xterm", "-fa", "Mono"}},
        {"xterm -fa 'DejaVu Sans Mono' -fs 12", true, {"xterm", "-fa", "DejaVu Sans Mono", "-fs", "12"}},
        {"\"/opt/my term/run\" -x", true, {"/opt/my term/run", "-x"}},
        {"a\\ b \"q\\\"uote\" '$HOME' $(rm -rf x)", true, {"a b", "q\"uote", "$HOME", "$(rm", "-rf", "x)"}},
        {"x''y \"\"", true, {"xy", ""}},
        {"xterm 'unfinished", false, {}},
        {"xterm \"unfinished", false, {}},
        {"", true, {}},
    };
    for (const auto& row : cases) {
        Words words;
        EXPECT_EQ(platform::SplitCommandWords(row.text, &words), row.ok) << row.text;
        if (row.ok) {
            EXPECT_EQ(Joined(words), Joined(row.words)) << row.text;
        }
    }
}

// A private PATH of fake terminals.
class TerminalTest : public ::testing::Test {
protected:
    harness::SavedVariable savedPath{"PATH"};
    harness::SavedVariable savedTerminal{"TERMINAL"};
    harness::TempDir dir;
    const std::string bin = dir.path() + "/bin";

    void SetUp() override {
        dir.MakeDir("bin");
        setenv("PATH", bin.c_str(), 1);
        unsetenv("TERMINAL");
    }

    void Install(const std::string& name) { dir.Write("bin/" + name, "#!/bin/sh\n", true); }
    void Link(const std::string& name, const std::string& to) { fs::create_symlink(bin + "/" + to, bin + "/" + name); }
    void Remove(const std::string& name) { fs::remove(bin + "/" + name); }

    // What the terminal found is told to run "/v/vinto-dos --cd C:\"; "" when none is found.
    std::string Started() {
        platform::Terminal terminal;
        if (!platform::FindTerminal(&terminal)) return "";
        EXPECT_EQ(fs::path(terminal.hostPath).parent_path(), fs::path(bin));
        return Joined(platform::TerminalArguments(terminal, {"/v/vinto-dos", "--cd", "C:\\"}));
    }
};

TEST_F(TerminalTest, EachKnownTerminalIsToldTheCommandItsOwnWay) {
    const struct {
        const char* name;
        const char* before;  // what comes between the terminal's name and the command
    } cases[] = {
        {"xterm", "[-e]"},           {"x-terminal-emulator", "[-e]"}, {"gnome-terminal", "[--]"},
        {"konsole", "[-e]"},         {"xfce4-terminal", "[-x]"},      {"kitty", ""},
        {"alacritty", "[-e]"},       {"foot", ""},                    {"wezterm", "[start][--]"},
        {"urxvt", "[-e]"},           {"some-new-term", "[-e]"},
    };
    for (const auto& row : cases) {
        Install(row.name);
        setenv("TERMINAL", row.name, 1);
        EXPECT_EQ(Started(), "[" + std::string(row.name) + "]" + row.before + "[/v/vinto-dos][--cd][C:\\]")
            << row.name;
        Remove(row.name);
    }
}

TEST_F(TerminalTest, TerminalVariableMayCarryOptionsAndNamesNoShell) {
    Install("foot");
    Install("xterm");
    setenv("TERMINAL", "foot --font='Mono:size=9' -T \"Vinto DOS\"", 1);
    EXPECT_EQ(Started(), "[foot][--font=Mono:size=9][-T][Vinto DOS][/v/vinto-dos][--cd][C:\\]");

    // A link is told as the terminal it leads to; x-terminal-emulator always takes "-e".
    Link("myterm", "foot");
    Link("x-terminal-emulator", "foot");
    setenv("TERMINAL", "myterm", 1);
    EXPECT_EQ(Started(), "[myterm][/v/vinto-dos][--cd][C:\\]");

    // What cannot be used as a command line, or is not there, leaves the choice to the list;
    // no shell ever sees the text.
    for (const char* unusable : {"", "foot 'unfinished", "missing-term -e", "xterm; rm -rf ~"}) {
        setenv("TERMINAL", unusable, 1);
        EXPECT_EQ(Started(), "[x-terminal-emulator][-e][/v/vinto-dos][--cd][C:\\]") << unusable;
    }
}

TEST_F(TerminalTest, WithoutTerminalVariableTheListDecidesAndMayFindNone) {
    Install("foot");
    Install("kitty");
    EXPECT_EQ(Started(), "[kitty][/v/vinto-dos][--cd][C:\\]") << "kitty comes before foot";
    Install("xterm");
    EXPECT_EQ(Started(), "[xterm][-e][/v/vinto-dos][--cd][C:\\]");
    Remove("xterm");
    Remove("kitty");
    Remove("foot");
    EXPECT_EQ(Started(), "");
    setenv("TERMINAL", "xterm", 1);
    EXPECT_EQ(Started(), "") << "a TERMINAL that is not installed";
}

}  // namespace
