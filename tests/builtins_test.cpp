// The built-in commands on a temporary directory standing for drive C: (and another for
// E:): which commands are built-ins in any mix of cases, what each does to the drive, its
// failure messages, the drive change, and the PATH and environment boxes.
#include "interp/builtins.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/geometry.h"
#include "interp/execute.h"
#include "platform/core.h"
#include "platform/kernel/dos_layer.h"
#include "tests/support/app_harness.h"

// The process environment that ScopedEnvironment reads entry by entry to save before it replaces
// it.
extern char** environ;

using harness::ExpectCalls;

namespace {

// Drive numbers count from 0 for A:, as the caption check `'a' + driveAfter` shows, so 2 stands
// for C: and 4 for E:.
constexpr int DRIVE_C = 2;
constexpr int DRIVE_E = 4;

// Every file and directory below a host directory, relative to it.
std::set<std::string> Tree(const std::string& root) {
    // A sorted set makes the before and after trees compare equal whatever order the directory
    // iterator yields.
    std::set<std::string> names;
    // Both files and directories go in, so a row that creates "sub/new" adds one name, and a
    // populated "full" gives both "full" and "full/inside.txt", separated in host form with '/'.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        names.insert(std::filesystem::relative(entry.path(), root).string());
    return names;
}

std::string CurrentDosDir() {
    // DosGetCurrentDir fills the buffer with drive and path, e.g. "C:\sub", which the tests
    // compare as a std::string.
    char directory[TEXT_LINE_SIZE];
    DosGetCurrentDir(directory, sizeof directory);
    return directory;
}

// Replaces the whole environment for one test and brings the old one back afterwards.
class ScopedEnvironment {
public:
    // The entries are copied into strings before Set runs, because clearenv drops the environment
    // those pointers belong to.
    explicit ScopedEnvironment(const std::vector<std::string>& entries) {
        for (char** entry = environ; *entry; ++entry) saved_.push_back(*entry);
        Set(entries);
    }
    // Nested scopes restore in reverse order, so an inner scope brings back the outer one's
    // entries and the outer then brings back the host's.
    ~ScopedEnvironment() { Set(saved_); }

private:
    static void Set(const std::vector<std::string>& entries) {
        clearenv();
        for (const std::string& entry : entries) {
            // Splitting at the first '=' lets a value hold further '=' signs: "EQ=a=b" sets EQ to
            // "a=b".
            size_t equals = entry.find('=');
            setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
        }
    }
    // The host's entries as they were at construction, put back by the destructor.
    std::vector<std::string> saved_;
};

// What every test starts with: a few entries on C: (`c`), its current directory C:\sub, and
// E: on `e`.
void LayOutDrives(const harness::TempDir& c, const harness::TempDir& e) {
    // Uses ASSERT in a void helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop SetUp
    // when a drive cannot be mapped.
    ASSERT_TRUE(dos::MapDrive(DRIVE_E, e.path()));
    // The rows depend on this layout: "full" is never empty, "sub" is the current directory, and
    // "my file.txt" has a blank for the quoting cases.
    c.MakeDir("sub");
    c.Write("full/inside.txt", "x");
    c.Write("file.txt", "x");
    c.Write("my file.txt", "x");
    e.MakeDir("deep");
    // With C:\sub current, relative names land in sub ("md new" makes sub/new), and "rd \sub"
    // fails because the directory is in use.
    ASSERT_EQ(DosChangeDir("C:\\sub"), 0);
}

// Runs a one-command line as the executor hands it over, on `window`.
INT RunOn(HWND window, const char* command) {
    // The line goes through the same global buffer and splitter as typed input; the single command
    // is number 1, the index CommandText(1) also uses.
    lstrcpy(commandLine, command);
    EXPECT_EQ(SplitCommands(), 1) << command;
    return RunBuiltinCommand(window, 1);
}

// The commands that touch no window, run without one.
class BuiltinsTest : public harness::PlatformTest {
protected:
    // Logs are cleared last, so the calls made while laying out the drives never show up in a
    // test's call expectations.
    void SetUp() override {
        PlatformTest::SetUp();
        harness::ResetProgramState();
        ASSERT_NO_FATAL_FAILURE(LayOutDrives(drive, other));
        headless::ClearLogs();
    }

    // These commands need no window, so they run with NULL_HWND.
    static INT Run(const char* command) { return RunOn(NULL_HWND, command); }

    // The host directory mapped as E:.
    harness::TempDir other;
};

// The commands that set the caption or show a box, on the program's main window: a test's
// commands run in a step of the running program, and the answers to their boxes follow that
// step in the script.
class BuiltinsWindowTest : public harness::AppTest {
protected:
    // Unlike BuiltinsTest, logs are not cleared here; each step clears them itself before running
    // its commands.
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(LayOutDrives(drive, other));
    }

    // The caption and box commands need the real main window.
    static INT Run(const char* command) { return RunOn(mainDialog, command); }

    harness::TempDir other;
};

// ---- Which commands are built-ins, and what each does to the drive ----------------------

enum Road { STAYS, TO_DOS };

// One command and everything expected of it: the result code, the error title, whether it goes to
// DOS, and the single name it adds to or removes from C:.
struct Row {
    const char* command;
    INT result;
    const char* title;       // errorTitle afterwards
    Road road;               // TO_DOS: handed to "command.com /c "
    const char* appears;     // below C:, or nullptr
    const char* vanishes;    // below C:, or nullptr
};

// Keywords match in any case and end at a blank, a backslash, a '.' run or '|' ("dir\", "dir.",
// "dir|more"), but not at other characters ("dir.x", "dir/w", "mdx"); a keyword with no argument,
// or "del" with a wildcard or a leading dot, is passed on instead.
const Row rows[] = {
    {"md new", CMD_DONE, "", STAYS, "sub/new", nullptr},
    {"MD \\New", CMD_DONE, "", STAYS, "New", nullptr},
    {"md\\new", CMD_DONE, "", STAYS, "new", nullptr},
    {"md   \\new", CMD_DONE, "", STAYS, "new", nullptr},
    {"md \\sub", CMD_FAILED, "Error: Cannot create directory", STAYS, nullptr, nullptr},
    {"md.x", CMD_NOT_BUILTIN, "", STAYS, nullptr, nullptr},
    {"mdx", CMD_NOT_BUILTIN, "", STAYS, nullptr, nullptr},
    {"rd \\full\\..\\file.txt", CMD_FAILED, "Error: Invalid or not empty directory", STAYS, nullptr, nullptr},
    {"rd \\full", CMD_FAILED, "Error: Invalid or not empty directory", STAYS, nullptr, nullptr},
    {"rd \\nowhere", CMD_FAILED, "Error: Invalid or not empty directory", STAYS, nullptr, nullptr},
    {"rd \\sub", CMD_FAILED, "Error: Invalid or not empty directory", STAYS, nullptr, nullptr},  // current
    {"rd.x", CMD_NOT_BUILTIN, "", STAYS, nullptr, nullptr},
    {"del \\file.txt", CMD_DONE, "", STAYS, nullptr, "file.txt"},
    {"DEL \\FILE.TXT", CMD_DONE, "", STAYS, nullptr, "file.txt"},
    {"del \\my file.txt", CMD_DONE, "", STAYS, nullptr, "my file.txt"},
    {"del \\nofile.txt", CMD_FAILED, "Error: Cannot delete file", STAYS, nullptr, nullptr},
    {"del *.txt", CMD_DONE, "", TO_DOS, nullptr, nullptr},
    {"del \\fi?e.txt", CMD_DONE, "", TO_DOS, nullptr, nullptr},
    {"Del .profile", CMD_DONE, "", TO_DOS, nullptr, nullptr},
    {"del", CMD_NOT_BUILTIN, "", STAYS, nullptr, nullptr},
    {"delete x", CMD_NOT_BUILTIN, "", STAYS, nullptr, nullptr},
    {"ren \\file.txt \\new.txt", CMD_DONE, "", STAYS, "new.txt", "file.txt"},
    {"REN \\FILE.TXT   \\Renamed.TXT", CMD_DONE, "", STAYS, "Renamed.TXT", "file.txt"},
    {"ren \\file.txt", CMD_FAILED, "Rename Error:", STAYS, nullptr, nullptr},
    {"ren \\nofile.txt new.txt", CMD_FAILED, "Rename Error:", STAYS, nullptr, nullptr},
    {"ren \\file.txt \\full\\inside.txt", CMD_FAILED, "Rename Error:", STAYS, nullptr, nullptr},
    {"ren", CMD_NOT_BUILTIN, "", STAYS, nullptr, nullptr},
    {"rename a b", CMD_NOT_BUILTIN, "", STAYS, nullptr, nullptr},
    {"dir", CMD_DONE, "", TO_DOS, nullptr, nullptr},
    {"DIR /W", CMD_DONE, "", TO_DOS, nullptr, nullptr},
    {"Dir \\full", CMD_DONE, "", TO_DOS, nullptr, nullptr},
    {"dir|more", CMD_DONE, "", TO_DOS, nullptr, nullptr},
    {"dir\\", CMD_DONE, "", TO_DOS, nullptr, nullptr},
    {"dir.", CMD_DONE, "", TO_DOS, nullptr, nullptr},
    {"dir..", CMD_DONE, "", TO_DOS, nullptr, nullptr},
    {"dir.x", CMD_NOT_BUILTIN, "", STAYS, nullptr, nullptr},
    {"dir/w", CMD_NOT_BUILTIN, "", STAYS, nullptr, nullptr},
    {"dirx", CMD_NOT_BUILTIN, "", STAYS, nullptr, nullptr},
    {"copy a b", CMD_DONE, "", TO_DOS, nullptr, nullptr},
    {"COPY \\file.txt e:", CMD_DONE, "", TO_DOS, nullptr, nullptr},
    {"copy", CMD_NOT_BUILTIN, "", STAYS, nullptr, nullptr},
    {"copyx a", CMD_NOT_BUILTIN, "", STAYS, nullptr, nullptr},
    {"set x", CMD_NOT_BUILTIN, "", STAYS, nullptr, nullptr},
    {"sets", CMD_NOT_BUILTIN, "", STAYS, nullptr, nullptr},
    {"path c:\\", CMD_NOT_BUILTIN, "", STAYS, nullptr, nullptr},
    {"path=x", CMD_NOT_BUILTIN, "", STAYS, nullptr, nullptr},
    {"notepad file.txt", CMD_NOT_BUILTIN, "", STAYS, nullptr, nullptr},
};

// Lets gtest print a failing row as its quoted command instead of raw bytes.
void PrintTo(const Row& row, std::ostream* out) { *out << '"' << row.command << '"'; }

class Recognition : public BuiltinsTest, public ::testing::WithParamInterface<Row> {};

TEST_P(Recognition, RunsOrPassesOnAndChangesOnlyWhatItShould) {
    const Row& row = GetParam();
    // The expected tree is built from the drive as it is before the command, changed by at most
    // one name each way.
    std::set<std::string> expectedTree = Tree(drive.path());
    if (row.appears) expectedTree.insert(row.appears);
    if (row.vanishes) expectedTree.erase(row.vanishes);
    const std::string directoryBefore = CurrentDosDir();

    EXPECT_EQ(Run(row.command), row.result);
    EXPECT_STREQ(errorTitle, row.title);
    EXPECT_EQ(Tree(drive.path()), expectedTree);
    // No row may move the current directory, including the failed "rd \sub" on the current one.
    EXPECT_EQ(CurrentDosDir(), directoryBefore);
    std::vector<harness::CallRow> started;
    if (row.road == TO_DOS) started.push_back({"WinExec", nullptr});
    // STAYS rows expect an empty list here, so neither WinExec nor LoadModule may be called;
    // TO_DOS rows expect one WinExec, whose text is checked below.
    ExpectCalls(row.command, started, {"WinExec", "LoadModule"});
    if (row.road == TO_DOS) {
        // The command goes to DOS as typed, case and all.
        EXPECT_EQ(headless::CallsNamed("WinExec").at(0).detail, std::string("command.com /c ") + row.command);
    }
    // Failure reporting belongs to the executor, so a built-in only sets errorTitle and returns
    // CMD_FAILED.
    EXPECT_TRUE(headless::CallsNamed("MessageBox").empty()) << "the executor shows failures, not the built-in";
}

// The index keeps names unique: "dir\" and "dir." both become "dir_" once non-alphanumerics are
// replaced, but they are given as "33_dir_" and "34_dir_".
std::string RowName(const ::testing::TestParamInfo<Row>& info) {
    std::string name = std::to_string(info.index) + "_";
    // The cast to unsigned char keeps isalnum defined for bytes above 127.
    for (const char* c = info.param.command; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Table, Recognition, ::testing::ValuesIn(rows), RowName);

// With the start result set to 0, "dir" still reaches WinExec but must report out of memory rather
// than treat the 0 as a module handle.
TEST_F(BuiltinsTest, ADosStartWithoutMemoryIsAFailureNotAProgramName) {
    headless::SetStartResult(0);
    EXPECT_EQ(Run("dir"), CMD_FAILED);
    EXPECT_STREQ(errorTitle, "Error: Out of memory");
    ExpectCalls("dir", {{"WinExec", "command.com /c dir", 0}}, {"WinExec", "LoadModule"});
}

// RD matches a directory name regardless of case, and "rd\sub2" fails because no sub2 exists under
// the current directory.
TEST_F(BuiltinsTest, RemovesAnEmptyDirectoryOfAnyCase) {
    drive.MakeDir("Gone");
    EXPECT_EQ(Run("RD \\gONE"), CMD_DONE);
    EXPECT_FALSE(drive.Exists("Gone"));
    EXPECT_EQ(Run("rd\\sub2"), CMD_FAILED);
}

// The text kept for the failure message stops after the old name, while DosRenameFile still
// receives both names.
TEST_F(BuiltinsTest, AFailedRenameShowsTheCommandOnlyUpToTheOldName) {
    EXPECT_EQ(Run("ren \\nofile.txt new.txt"), CMD_FAILED);
    EXPECT_STREQ(CommandText(1), "ren \\nofile.txt");
    ExpectCalls("rename", {{"DosRenameFile", "\\nofile.txt new.txt"}}, {"DosRenameFile"});
}

// Runs of blanks between the two names are skipped, but blanks inside the new name are kept.
TEST_F(BuiltinsTest, RenameKeepsBlanksInsideTheNewName) {
    EXPECT_EQ(Run("ren \\file.txt   \\two words.txt"), CMD_DONE);
    EXPECT_TRUE(drive.Exists("two words.txt"));
}

// ---- Change directory ---------------------------------------------------------------------

struct CdRow {
    const char* command;
    INT result;
    // When this is nullptr, DosChangeDir must not be called at all, as for a bare "cd" or a
    // non-built-in.
    const char* argument;  // what DOS is asked to change to, nullptr: not asked
    // "CD \FULL" ends in "C:\full": DOS gets the argument as typed, and the directory keeps its
    // name as the host spells it.
    const char* after;     // the current directory afterwards
};

TEST_F(BuiltinsWindowTest, ChangeDirectoryTakesItsArgumentAsTyped) {
    static const CdRow cdRows[] = {
        {"cd", CMD_DONE, nullptr, "C:\\sub"},
        {"CD", CMD_DONE, nullptr, "C:\\sub"},
        {"cd \\full", CMD_DONE, "\\full", "C:\\full"},
        {"CD \\FULL", CMD_DONE, "\\FULL", "C:\\full"},
        {"cd    \\full", CMD_DONE, "\\full", "C:\\full"},
        {"cd\\", CMD_DONE, "\\", "C:\\"},
        {"Cd..", CMD_DONE, "..", "C:\\"},
        {"cd.", CMD_DONE, ".", "C:\\sub"},
        {"cd \\nowhere", CMD_FAILED, "\\nowhere", "C:\\sub"},
        {"cdx", CMD_NOT_BUILTIN, nullptr, "C:\\sub"},
        {"cd/", CMD_NOT_BUILTIN, nullptr, "C:\\sub"},
    };
    headless::Then([] {
        for (const CdRow& row : cdRows) {
            SCOPED_TRACE(row.command);
            // Each row starts again from C:\sub with a fresh caption, title and log, so what one
            // row does cannot carry into the next.
            ASSERT_EQ(DosChangeDir("C:\\sub"), 0);
            UpdateCaption(mainDialog);
            errorTitle[0] = '\0';
            headless::ClearLogs();

            EXPECT_EQ(Run(row.command), row.result);
            EXPECT_EQ(CurrentDosDir(), row.after);
            std::vector<harness::CallRow> asked;
            if (row.argument) asked.push_back({"DosChangeDir", row.argument});
            ExpectCalls(row.command, asked, {"DosChangeDir"});
            EXPECT_STREQ(errorTitle, row.result == CMD_FAILED ? "Error: Invalid Directory" : "");
            // The caption follows every change that was made.
            std::string caption = row.after;
            for (char& c : caption) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            EXPECT_STREQ(currentDir, caption.c_str());
        }
    });
    // The queued steps run only here, inside the running program.
    RunProgram();
}

TEST_F(BuiltinsWindowTest, ChangeDirectoryOnAnotherDriveLeavesTheCurrentDrive) {
    headless::Then([] {
        // A drive-qualified cd changes only that drive's own directory: E: moves to \deep while C:
        // and C:\sub stay current.
        EXPECT_EQ(Run("cd e:\\deep"), CMD_DONE);
        EXPECT_EQ(DosGetDrive(), DRIVE_C);
        EXPECT_EQ(CurrentDosDir(), "C:\\sub");
        EXPECT_EQ(dos::DriveCurrentDir(DRIVE_E), "\\deep");
    });
    RunProgram();
}

// ---- Change drive -------------------------------------------------------------------------

struct DriveRow {
    const char* command;
    INT result;
    int driveAfter;
};

// A row fails when the drive is not current afterwards, even for a letter inside the reported
// count such as "a:".
TEST_F(BuiltinsWindowTest, ChangeDriveCountsOnlyWhenTheDriveIsNowCurrent) {
    // C: and E: are mapped; DOS reports five drive letters, A: to E:.
    ASSERT_EQ(dos::DriveLetterCount(), 5);
    static const DriveRow driveRows[] = {
        {"e:", CMD_DONE, DRIVE_E},
        {"E:", CMD_DONE, DRIVE_E},
        {"c:", CMD_DONE, DRIVE_C},
        {"a:", CMD_FAILED, DRIVE_C},   // a letter DOS counts, but no drive stands behind it
        {"d:", CMD_FAILED, DRIVE_C},
        {"f:", CMD_FAILED, DRIVE_C},   // one past the last drive letter
        {"z:", CMD_FAILED, DRIVE_C},
        {"`:", CMD_FAILED, DRIVE_C},   // below a
        {"1:", CMD_FAILED, DRIVE_C},
        {"::", CMD_FAILED, DRIVE_C},
        {"{:", CMD_FAILED, DRIVE_C},   // past z
        {"e:x", CMD_NOT_BUILTIN, DRIVE_C},
    };
    headless::Then([] {
        for (const DriveRow& row : driveRows) {
            SCOPED_TRACE(row.command);
            // Selecting a drive returns the count of drive letters, the same 5 asserted above.
            ASSERT_EQ(DosSelectDrive(DRIVE_C), 5);
            UpdateCaption(mainDialog);
            errorTitle[0] = '\0';

            EXPECT_EQ(Run(row.command), row.result);
            EXPECT_EQ(DosGetDrive(), row.driveAfter);
            EXPECT_STREQ(errorTitle, row.result == CMD_FAILED ? "Error: Invalid Drive" : "");
            // With driveAfter 2, the caption's drive must start with 'a' + 2, which is 'c'.
            EXPECT_EQ(driveSpec[0], 'a' + row.driveAfter) << "the caption shows the current drive";
        }
    });
    RunProgram();
}

// ---- The boxes ----------------------------------------------------------------------------

TEST_F(BuiltinsWindowTest, SetShowsTheEnvironmentOneEntryALine) {
    headless::Then([] {
        // The box joins the entries with "\r\n" in environment order, keeping each name's case;
        // the OK answer is queued right after this step.
        ScopedEnvironment environment({"COMSPEC=C:\\COMMAND.COM", "Prompt=$p$g", "TEMP=C:\\TEMP"});
        headless::ClearLogs();
        EXPECT_EQ(Run("SeT"), CMD_DONE);
        ExpectCalls(
            "set", {{"MessageBox", "DOS Environment Info|COMSPEC=C:\\COMMAND.COM\r\nPrompt=$p$g\r\nTEMP=C:\\TEMP|0000", IDOK}},
            {"MessageBox"});
    });
    headless::Click(IDOK);
    RunProgram();
}

TEST_F(BuiltinsWindowTest, PathShowsThePathInDosForm) {
    drive.MakeDir("bin");
    headless::Then([this] {
        // PATH holds host directories joined by ':', which must show as DOS paths joined by ';':
        // drive/bin as C:\bin and the E: root as E:\.
        ScopedEnvironment environment({"PATHLESS=no", "PATH=" + drive.path() + "/bin:" + other.path()});
        headless::ClearLogs();
        // The first entry that begins with the name counts, as DOS looks names up.
        EXPECT_EQ(Run("path"), CMD_DONE);
        // With PATH first, the lookup stops at PATH itself, and its converted value shows in the
        // second box.
        ScopedEnvironment withPathFirst({"PATH=" + drive.path() + "/bin:" + other.path(), "PATHLESS=no"});
        EXPECT_EQ(Run("PATH"), CMD_DONE);
        ExpectCalls("path",
                    {{"MessageBox", "Dos path|no|0000", IDOK}, {"MessageBox", "Dos path|C:\\bin;E:\\|0000", IDOK}},
                    {"MessageBox"});
    });
    // One answer for each of the two boxes, in the order they open.
    headless::Click(IDOK);
    headless::Click(IDOK);
    RunProgram();
}

TEST_F(BuiltinsWindowTest, PathWithoutAPathEntryShowsAnEmptyBox) {
    headless::Then([] {
        // With no PATH entry the box still opens, with empty text between the separators.
        ScopedEnvironment environment({"HOME=/home/ann"});
        headless::ClearLogs();
        EXPECT_EQ(Run("path"), CMD_DONE);
        ExpectCalls("path", {{"MessageBox", "Dos path||0000", IDOK}}, {"MessageBox"});
    });
    headless::Click(IDOK);
    RunProgram();
}

// `number` entries of `length` characters each, "V000=xxx...".
std::vector<std::string> Entries(int number, size_t length) {
    std::vector<std::string> entries;
    for (int i = 0; i < number; i++) {
        std::string name = std::to_string(1000 + i);
        name[0] = 'V';
        entries.push_back(name + "=" + std::string(length - 5, 'x'));
    }
    return entries;
}

// The first `count` entries, joined by "\r\n" with none before the first.
std::string JoinedLines(const std::vector<std::string>& entries, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; i++) text += (i ? "\r\n" : "") + entries[i];
    return text;
}

// For example, LeftOut(1, 22) gives "\r\n(1 more entry not shown)", and LeftOut(3, 0) gives "(3
// more entries not shown)" with no line break, since nothing comes before it.
std::string LeftOut(size_t left, size_t shown) {
    if (left == 0) return "";
    std::string note = shown ? "\r\n(" : "(";
    return note + std::to_string(left) + (left == 1 ? " more entry not shown)" : " more entries not shown)");
}

// The text of the one environment box shown on the main window; its answer follows the step.
std::string EnvironmentBoxText(const std::vector<std::string>& entries) {
    ScopedEnvironment environment(entries);
    headless::ClearLogs();
    ShowDosEnvironment(mainDialog);
    std::vector<platform::CallRecord> boxes = headless::CallsNamed("MessageBox");
    EXPECT_EQ(boxes.size(), 1u);
    // Returning early avoids reading boxes[0] when no box was shown; the count check above has
    // already failed the test.
    if (boxes.empty()) return "";
    const std::string& detail = boxes[0].detail;  // caption|text|style
    const std::string caption = "DOS Environment Info|";
    EXPECT_EQ(detail.substr(0, caption.size()), caption);
    EXPECT_EQ(detail.substr(detail.size() - 5), "|0000");
    // Subtracting 5 drops the trailing "|0000".
    return detail.substr(caption.size(), detail.size() - caption.size() - 5);
}

TEST_F(BuiltinsWindowTest, ALongEnvironmentIsCutAtAnEntryAndSaysWhatIsLeftOut) {
    struct Case {
        const char* label;
        std::vector<std::string> entries;
        size_t shown;
    };
    // 2047 characters: 23 entries of 87 and their 22 line breaks make 2045; 2 more fit.
    std::vector<std::string> exact = Entries(23, 87);
    exact.back() += "yy";
    std::vector<std::string> oneOver = exact;
    oneOver.back() += "z";
    const Case cases[] = {
        {"exactly full", exact, 23},
        {"one character over", oneOver, 22},
        {"first entry alone too long", Entries(3, 3000), 0},
    };
    for (const Case& c : cases) {
        // Taking c by reference works because the steps run inside RunProgram below, while the
        // cases array is still alive.
        headless::Then([&c] {
            SCOPED_TRACE(c.label);
            EXPECT_EQ(EnvironmentBoxText(c.entries),
                      JoinedLines(c.entries, c.shown) + LeftOut(c.entries.size() - c.shown, c.shown));
        });
        headless::Click(IDOK);
    }

    // A host-sized environment: as many whole entries as fit beside the count of the rest.
    headless::Then([] {
        std::vector<std::string> host = Entries(300, 60);
        const std::string text = EnvironmentBoxText(host);
        // Whatever the cut, the text must stay within ENVIRONMENT_TEXT_SIZE - 1 characters.
        EXPECT_LE(text.size(), static_cast<size_t>(ENVIRONMENT_TEXT_SIZE - 1));
        size_t shown = 0;
        while (shown < host.size() && text != JoinedLines(host, shown) + LeftOut(host.size() - shown, shown)) shown++;
        ASSERT_LT(shown, host.size()) << "not whole entries and a count of the rest:\n" << text;
        // The cut must be as late as possible: one more entry, plus the note for what then
        // remains, would go past the limit.
        EXPECT_GT((JoinedLines(host, shown + 1) + LeftOut(host.size() - shown - 1, shown + 1)).size(),
                  static_cast<size_t>(ENVIRONMENT_TEXT_SIZE - 1))
            << "one more entry would have fitted";
    });
    headless::Click(IDOK);
    RunProgram();
}

// ---- Looking up a variable ----------------------------------------------------------------

TEST_F(BuiltinsTest, GetDosVariableFindsTheFirstEntryThatBeginsWithTheName) {
    // A name matches any entry that begins with it, ignoring case, so "VINTO" finds "Vinto_Dir"
    // before its own entry, while "vinto_dir_longer" is longer than every entry name and matches
    // none.
    ScopedEnvironment environment({"Vinto_Dir=   C:\\VINTO", "VINTO=second", "EQ=a=b", "EMPTY="});
    struct Case {
        const char* name;
        const char* value;  // nullptr: none
    };
    static const Case cases[] = {
        {"vinto_dir", "C:\\VINTO"},  // case ignored, blanks after "=" skipped
        {"VINTO", "C:\\VINTO"},      // a longer name that begins with it comes first
        {"eq", "a=b"},
        {"empty", ""},
        {"missing", nullptr},
        {"vinto_dir_longer", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A nullptr result means no entry matched; otherwise the result points at the value with
        // its leading blanks skipped.
        LPSTR value = GetDosVariable(c.name);
        if (!c.value) {
            EXPECT_EQ(value, nullptr);
            continue;
        }
        ASSERT_NE(value, nullptr);
        EXPECT_STREQ(value, c.value);
    }
}

}  // namespace
