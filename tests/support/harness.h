// What the tests share: a fresh simulated machine per test, running the message loop on the
// headless backend, and comparing recorded messages and calls with tables.
#ifndef VINTO_TESTS_HARNESS_H
#define VINTO_TESTS_HARNESS_H

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/win16.h"

namespace harness {

constexpr LONG ANY = INT32_MIN;

// Runs the message loop as the program's own does (IsDialogMessage for `dialog` first) until
// the script has run out and nothing is left to do.
void RunScript(HWND dialog = 0);
// Handles what is already queued, without taking Then() steps or clock moves.
void RunUntilIdle(HWND dialog = 0);

// One expected message. Fields left at ANY match anything.
struct MessageRow {
    HWND window;
    UINT message;
    LONG wParam = ANY;
    LONG lParam = ANY;
    int how = -1;  // a platform::Delivery, or -1 for any
};
// Compares the recorded messages whose number is in `which` (and, when `window` is not 0,
// that went to `window`) with the table; a mismatch prints the label, the row and both lists.
void ExpectMessages(const std::string& label, const std::vector<MessageRow>& table, const std::set<UINT>& which,
                    HWND window = 0);

struct CallRow {
    std::string call;
    const char* detail = nullptr;  // nullptr matches any
    LONG result = ANY;
};
// Compares the recorded calls whose name is in `which` with the table.
void ExpectCalls(const std::string& label, const std::vector<CallRow>& table, const std::set<std::string>& which);

std::string MessageName(UINT message);

// Saves an environment variable and puts it back as it was (set or not) when the test ends.
class SavedVariable {
public:
    explicit SavedVariable(const char* name);
    ~SavedVariable();
    SavedVariable(const SavedVariable&) = delete;
    SavedVariable& operator=(const SavedVariable&) = delete;
    // What it held when saved; "" when it was not set.
    const std::string& value() const { return value_; }

private:
    std::string name_;
    std::string value_;
    bool had_ = false;
};

// A temporary directory that a test maps as a drive; removed with the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    // Makes a file (and its directories) below the temporary directory.
    void Write(const std::string& relative, const std::string& content = "", bool executable = false) const;
    void MakeDir(const std::string& relative) const;
    // Whether an entry of that name is there; a link counts even when it leads nowhere.
    bool Exists(const std::string& relative) const;
    std::string Read(const std::string& relative) const;

private:
    std::string path_;
};

// Host programs built for the tests: one that needs only the C library, one linked to the
// X library, one that reaches it through a library of its own. Each writes its kind
// ("console" or "display") into the file named by its first argument.
std::string ConsoleFixture();
std::string DisplayFixture();
std::string IndirectDisplayFixture();
// A script that opens windows: its interpreter is the display fixture.
std::string WindowedScript();

// A fresh machine per test: the headless backend, no windows, no file faults, C: on a
// temporary directory, the Windows directory inside it, and a failing test when a modal
// loop starves.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    TempDir drive;
};

// Drive D: on a temporary directory with D:\work current, the Windows directory
// D:\config\vinto and PATH on the folders below the drive named at construction, in that
// order; the files a fixture writes in WriteFiles are there before the machine starts. A
// fresh machine per test; PATH, XDG_CONFIG_HOME and VINTO_DRIVES are put back afterwards.
class WorkDriveTest : public ::testing::Test {
protected:
    explicit WorkDriveTest(std::vector<std::string> pathFolders = {"bin"});
    void SetUp() override;
    void TearDown() override;
    virtual void WriteFiles() {}

    SavedVariable savedPath{"PATH"};
    SavedVariable savedConfig{"XDG_CONFIG_HOME"};
    SavedVariable savedDrives{"VINTO_DRIVES"};
    TempDir drive;
    const std::string& root = drive.path();

private:
    std::vector<std::string> pathFolders_;
};

}  // namespace harness

#endif
