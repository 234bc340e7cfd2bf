// Telling console programs from programs with windows: ELF programs by the libraries they
// load, scripts by their interpreter, and desktop entries before both; and the answer kept
// only as long as the file stays the same.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kernel/console_check.h"
#include "tests/support/harness.h"

namespace {

namespace fs = std::filesystem;

// Desktop entries in a private data directory, PATH on a private bin directory.
class ConsoleCheckTest : public ::testing::Test {
protected:
    // SetUp overwrites PATH and both XDG data variables for the whole process with setenv, so each
    // of the three is held by a SavedVariable from the start of every test.
    harness::SavedVariable savedPath{"PATH"};
    harness::SavedVariable savedDataHome{"XDG_DATA_HOME"};
    harness::SavedVariable savedDataDirs{"XDG_DATA_DIRS"};
    harness::TempDir dir;
    // Members are built in the order they are declared, so dir already exists when root is bound
    // to its path.
    const std::string& root = dir.path();

    void SetUp() override {
        // The private bin directory comes first, so bare names such as viewer in s3 or those in
        // the desktop entries' Exec lines find the copies made there; /usr/bin and /bin keep sh
        // and env reachable.
        setenv("PATH", (root + "/bin:/usr/bin:/bin").c_str(), 1);
        // Desktop entries are looked for in the applications folders below these two places, which
        // SetUp creates next; the hidden case expects the XDG_DATA_HOME entry to win over the
        // XDG_DATA_DIRS one.
        setenv("XDG_DATA_HOME", (root + "/home").c_str(), 1);
        setenv("XDG_DATA_DIRS", (root + "/system").c_str(), 1);
        dir.MakeDir("bin");
        dir.MakeDir("home/applications");
        dir.MakeDir("system/applications");
    }

    // Copies a built fixture to a place below the directory; returns the host path.
    std::string Copy(const std::string& from, const std::string& relative) {
        std::string to = root + "/" + relative;
        // Creating the parents lets relative paths such as lib/indirect land in folders that do
        // not exist yet.
        fs::create_directories(fs::path(to).parent_path());
        // Overwriting lets the caching test replace bin/changing in place with a different
        // program.
        fs::copy_file(from, to, fs::copy_options::overwrite_existing);
        // Mode 0755 makes every copy executable whatever the built fixture's own bits are.
        chmod(to.c_str(), 0755);
        return to;
    }

    std::string Script(const std::string& relative, const std::string& text) {
        dir.Write(relative, text, true);
        // The host path is returned so a script can be a case's program or, as with s8, another
        // script's interpreter.
        return root + "/" + relative;
    }

    void Entry(const std::string& relative, const std::string& exec, const std::string& terminal) {
        std::string text = "[Desktop Entry]\nType=Application\nName=Fixture\nExec=" + exec + "\n";
        // With an empty terminal argument the Terminal key is left out, as the env case needs.
        if (!terminal.empty()) text += "Terminal=" + terminal + "\n";
        // A second group with its own Exec follows, so only the Exec of the [Desktop Entry] group
        // may count.
        text += "[Desktop Action Other]\nExec=other\n";
        dir.Write(relative, text);
    }
};

// One expectation: label goes into the failure message, program is a host path, console is the
// expected answer.
struct Case {
    const char* label;
    std::string program;
    bool console;
};

TEST_F(ConsoleCheckTest, ProgramsAreJudgedByTheirLibrariesAndScriptsByTheirInterpreter) {
    std::string indirectDir = fs::path(harness::IndirectDisplayFixture()).parent_path();
    // The library is put in lib/ beside the copy made below as lib/indirect, so that copy finds it
    // through $ORIGIN.
    Copy(indirectDir + "/libfixture_display_library.so", "lib/libfixture_display_library.so");
    // A windowed program named viewer on the private PATH, the interpreter that s3 names through
    // env.
    Copy(harness::DisplayFixture(), "bin/viewer");
    // s4 passes -S with an assignment before sh and an option after it, so the interpreter is sh;
    // s8 names s2, itself a windowed script, so the check follows one script to the next. Scripts
    // are written in table order, so s2 exists before s8 refers to it.
    const std::vector<Case> cases = {
        {"C library only", harness::ConsoleFixture(), true},
        {"linked to the X library", harness::DisplayFixture(), false},
        {"X through a library of its own, by run path", harness::IndirectDisplayFixture(), false},
        {"the same copied beside its library ($ORIGIN)", Copy(harness::IndirectDisplayFixture(), "lib/indirect"),
         false},
        {"shell script", Script("s1", "#!/bin/sh\necho hi\n"), true},
        {"interpreter with windows", Script("s2", harness::WindowedScript()), false},
        {"env finds the interpreter on PATH", Script("s3", "#!/usr/bin/env viewer\n"), false},
        {"env with a variable and a console interpreter", Script("s4", "#! /usr/bin/env -S A=1 sh -e\n"), true},
        {"interpreter missing", Script("s5", "#!/nowhere/wish\n"), true},
        {"no #! line at all", Script("s6", "echo plain\n"), true},
        {"an empty file", Script("s7", ""), true},
        {"a script whose interpreter is a script with windows",
         Script("s8", "#!" + root + "/s2\n"), false},
    };
    // Each row is judged on its own and a failing row is named by its label.
    for (const Case& row : cases) EXPECT_EQ(platform::IsConsoleProgram(row.program), row.console) << row.label;
}

TEST_F(ConsoleCheckTest, DesktopEntryNamingTheProgramDecidesFirst) {
    // Only tui is a windowed program; the others are console programs, so any windowed answer for
    // them can come only from a desktop entry.
    std::string tui = Copy(harness::DisplayFixture(), "bin/tui");
    std::string gui = Copy(harness::ConsoleFixture(), "bin/gui");
    std::string both = Copy(harness::ConsoleFixture(), "bin/both");
    std::string viaShell = Copy(harness::ConsoleFixture(), "bin/viashell");
    std::string withScript = Copy(harness::ConsoleFixture(), "bin/withscript");
    std::string viaEnv = Copy(harness::ConsoleFixture(), "bin/viaenv");
    std::string hidden = Copy(harness::ConsoleFixture(), "bin/hidden");
    Entry("home/applications/tui.desktop", "tui %F", "true");
    // An Exec that names the program by a quoted absolute path, followed by options and a field
    // code.
    Entry("system/applications/gui.desktop", "\"" + gui + "\" --new-window %U", "false");
    // Two entries in different folders name both, with opposite Terminal values; the expected
    // answer is console.
    Entry("system/applications/both-a.desktop", "both", "false");
    Entry("system/applications/sub/both-b.desktop", "both -x", "true");
    // The entry's program is sh, so viashell is judged by its libraries and stays console.
    Entry("system/applications/shell.desktop", "sh -c viashell", "false");
    // withscript runs a script here, so the entry speaks for main.py and not for withscript, which
    // is judged by its libraries.
    Entry("system/applications/withscript.desktop", "withscript /usr/share/thing/main.py", "false");
    // env and its assignment are looked past to viaenv; with no Terminal key the entry counts as
    // windowed.
    Entry("system/applications/env.desktop", "env LANG=C viaenv %u", "");
    // The user's own entry of the same id hides the system's.
    Entry("home/applications/hidden.desktop", "hidden", "false");
    // The system entry with the same id says Terminal=true, yet the expected answer is false.
    Entry("system/applications/hidden.desktop", "hidden", "true");
    const std::vector<Case> cases = {
        {"Terminal=true over X libraries", tui, true},
        {"Terminal=false, Exec by path with options", gui, false},
        {"entries differ: the terminal wins", both, true},
        {"a shell's entry says nothing of its command", viaShell, true},
        {"an entry running a script says nothing of the interpreter", withScript, true},
        {"env and no Terminal key: no terminal", viaEnv, false},
        {"the user's entry of the same id first", hidden, false},
    };
    for (const Case& row : cases) EXPECT_EQ(platform::IsConsoleProgram(row.program), row.console) << row.label;
}

TEST_F(ConsoleCheckTest, AnswerIsKeptUntilTheFileOrTheEntriesChange) {
    std::string program = Copy(harness::ConsoleFixture(), "bin/changing");
    ASSERT_TRUE(platform::IsConsoleProgram(program));
    // The counter of files read is sampled after the first answer, so the twelve calls after it
    // must leave it unchanged.
    long read = platform::ConsoleCheckFilesRead();
    for (int i = 0; i < 12; i++) ASSERT_TRUE(platform::IsConsoleProgram(program));
    EXPECT_EQ(platform::ConsoleCheckFilesRead(), read) << "an unchanged file is read again";

    // The same path now holds a windowed program, so a kept answer would still say console.
    Copy(harness::DisplayFixture(), "bin/changing");
    EXPECT_FALSE(platform::IsConsoleProgram(program)) << "a replaced program keeps the old answer";

    // A new entry with Terminal=true must turn the windowed program back to console, so the
    // desktop entries count toward whether the kept answer is still good.
    Entry("system/applications/changing.desktop", "changing", "true");
    EXPECT_TRUE(platform::IsConsoleProgram(program)) << "a new desktop entry is not seen";
}

}  // namespace
