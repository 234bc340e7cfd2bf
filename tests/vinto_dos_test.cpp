// vinto-dos, the DOS window's command interpreter, driven through its console without a
// terminal, on a temporary directory that stands for drive C:. Also the PIF reader and the
// way a DOS window is opened.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "platform/kernel/dos_layer.h"
#include "platform/kernel/doswindow.h"
#include "platform/kernel/pif.h"
#include "tests/support/harness.h"
#include "vinto-dos/order.h"
#include "vinto-dos/shell.h"

// posix_spawn in RunProgram passes this environment to the child, so the PATH and other variables
// a test has set reach vinto-dos.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Drives are numbered from A as 0. This test maps 3 and then works on D:, which bears this out, so
// 2 is C:.
const int DRIVE_C = 2;
// This is the serial number that every session's disk callback reports. dir and vol print it in
// two halves, as "1234-ABCD" in VOLUME.
const unsigned long SERIAL = 0x1234ABCDul;
// This is the free space that every session reports. Listings print it with thousands separators
// as "1,048,576 bytes free".
const long long FREE_BYTES = 1048576;
// This is the line that pause and dir /p print while they wait for a key. Tests search for it
// rather than spelling it out each time.
const char PAUSE_TEXT[] = "Press any key to continue . . .";

// 2026-06-15 10:00:00 UTC, shown as "06-15-26  10:00a".
time_t FixedTime() {
    // Zero-initialising leaves the minutes, seconds and DST flag at 0. Only the fields set below
    // carry a value.
    struct tm when = {};
    // tm_year counts years from 1900, and tm_mon counts months from zero.
    when.tm_year = 126;
    when.tm_mon = 5;
    when.tm_mday = 15;
    when.tm_hour = 10;
    // timegm reads the fields as UTC whatever the local zone is. SetUp also sets TZ to UTC0, so
    // the program's local rendering shows the same 10:00.
    return timegm(&when);
}

// The console of a session: input from a script, output collected.
class ScriptConsole : public vdos::Console {
public:
    // The whole script is held at once. ReadLine and ReadKey consume it through one shared
    // position, so a key read by pause takes a character that the next ReadLine would otherwise
    // have seen.
    explicit ScriptConsole(const std::string& input) : input_(input) {}
    // This behaves like a terminal that echoes what is typed: prompt, then line, then newline, all
    // go into output.
    bool ReadLine(const std::string& prompt, std::string* line) override {
        // The prompt is written even when no input is left. That is why a prompt transcript ends
        // with a bare prompt such as "C:\SUB>" after the last line.
        output += prompt;
        if (at_ >= input_.size()) return false;
        size_t end = input_.find('\n', at_);
        // A last line without a newline still counts as a line.
        if (end == std::string::npos) end = input_.size();
        *line = input_.substr(at_, end - at_);
        // Moving past the newline means that after a last line without one, at_ ends one beyond
        // the size. The check at the top still stops there.
        at_ = end + 1;
        output += *line + "\n";
        return true;
    }
    // This takes exactly one byte, which may be a newline. In PauseWaitsForExactlyOneKey, with
    // input "w\nxecho next\n", the pause takes 'x' and the next ReadLine reads "echo next".
    bool ReadKey(char* key) override {
        // With no input left there is no key. Callers such as more and pause then stop, as the
        // no-key cases check.
        if (at_ >= input_.size()) return false;
        *key = input_[at_++];
        return true;
    }
    // All output, prompts and echoed input go into one string. Tests compare that string whole.
    void Write(const std::string& text) override { output += text; }
    std::string output;

private:
    std::string input_;
    size_t at_ = 0;
};

// The parent directories are created first, so a test can write "w/folder/x" in one call.
void WriteFile(const fs::path& path, const std::string& content, bool executable = false) {
    fs::create_directories(path.parent_path());
    // Binary mode keeps CR LF and Ctrl+Z bytes exactly as the test wrote them.
    std::ofstream(path, std::ios::binary) << content;
    // 0755 lets a fake host program be found and run along PATH. Other files get 0644, which also
    // clears any read-only bit from an earlier step.
    fs::permissions(path, executable ? fs::perms(0755) : fs::perms(0644));
}

// This reads the whole file in binary. A missing or unreadable file gives an empty string rather
// than an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Every file and directory below a directory: relative path, then content ("<DIR>" for a
// directory), so a test sees all a command changed.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    // A std::map keeps the keys sorted, so two snapshots compare equal exactly when the same paths
    // hold the same content.
    std::map<std::string, std::string> files;
    // The iterator lists everything below root but not root itself.
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string name = fs::relative(entry.path(), root).string();
        // A directory is recorded as "<DIR>", so creating or removing an empty directory still
        // shows up as a difference.
        files[name] = entry.is_directory() ? "<DIR>" : ReadFile(entry.path());
    }
    return files;
}

// A PIF's basic section with the given fields; each is written as given, so a test can
// leave out the NUL that ends it.
std::string PifImage(const std::string& title, const std::string& program, const std::string& directory,
                     const std::string& parameters) {
    // The image starts as 0x171 zero bytes. Any byte a field does not cover stays NUL and ends the
    // field before it.
    std::string image(0x171, '\0');
    // The title area is 30 blanks, so a short title is blank padded, as in "title of full width"
    // versus "blank padded fields".
    image.replace(0x02, 30, std::string(30, ' '));
    // replace(pos, n, s) with n equal to s.size() overwrites in place and keeps the image length
    // at 0x171. A value longer than its field runs into the next one instead of growing the image.
    image.replace(0x02, title.size(), title);
    // The program is written at 0x24, the directory at 0x65 and the parameters at 0xA5. Values
    // that reach the next offset carry no NUL of their own, which is how the "unterminated" cases
    // are built.
    image.replace(0x24, program.size(), program);
    image.replace(0x65, directory.size(), directory);
    image.replace(0xA5, parameters.size(), parameters);
    return image;
}

// This is the base fixture for every interpreter test. Drive C: is a temporary directory, PATH
// holds only its bin, and each session reports fixed disk data and a fixed clock.
class VintoDosTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This is called before anything else in the fixture sets up drives or paths.
        headless::Install();
        // Listings render times in local time. Pinning the zone to UTC makes FixedTime's 10:00
        // print as "10:00a" on any machine.
        setenv("TZ", "UTC0", 1);
        tzset();
        // bin must exist before PATH names it, or no host program could be found there.
        fs::create_directories(bin);
        // Only our own programs, so that the machine's dosbox or wine play no part.
        setenv("PATH", bin.c_str(), 1);
        // With TERMINAL cleared, the DOS-window tests choose their terminal from the fake ones in
        // bin only.
        unsetenv("TERMINAL");
        // A PROMPT left in the environment would change every prompt transcript.
        unsetenv("PROMPT");
        // Every drive is unmapped first, so a mapping left by an earlier test cannot answer for a
        // drive letter such as D: or Q:.
        for (int drive = 0; drive < dos::DRIVE_COUNT; drive++) dos::MapDrive(drive, "");
        // C: must be mapped before it can be selected. Both steps are asserted, because every
        // later command resolves paths through this drive.
        ASSERT_TRUE(dos::MapDrive(DRIVE_C, root.string()));
        ASSERT_TRUE(dos::SelectDrive(DRIVE_C));
    }

    void TearDown() override {
        // Owner rights on the root are restored, whatever a test did to them, before the drives
        // are reset and the temporary directory goes away.
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add);
        dos::ResetDrives();
    }

    // Sets every time below the root to the fixed one, so listings read the same each run.
    void Stamp() {
        // The first timespec is the access time and the second the modification time. Both are set
        // to the same fixed moment.
        struct timespec times[2] = {{FixedTime(), 0}, {FixedTime(), 0}};
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            // AT_SYMLINK_NOFOLLOW stamps a symlink itself and not its target. Tests link to files
            // under /proc, whose times cannot be changed.
            utimensat(AT_FDCWD, entry.path().c_str(), times, AT_SYMLINK_NOFOLLOW);
        }
        // The root is stamped separately because the iterator never yields it, and its own time
        // appears as the "." entry in listings.
        utimensat(AT_FDCWD, root.c_str(), times, 0);
    }

    // Each session gets the script console plus fixed disk and clock callbacks, so output is the
    // same on every machine.
    vdos::Session NewSession(ScriptConsole* console) {
        vdos::Session session;
        session.console = console;
        // The drive argument is ignored, so every drive reports SERIAL and FREE_BYTES.
        session.disk = [](const std::string&) { return vdos::DiskInfo{SERIAL, FREE_BYTES}; };
        // The clock is in milliseconds. The extra 250 ms shows as ".25" in "10:00:00.25a" from
        // time and in $t of the prompt.
        session.clock = [] { return static_cast<long long>(FixedTime()) * 1000 + 250; };
        return session;
    }

    // One command line, as "/c" runs it; its output.
    std::string Run(const std::string& line, const std::string& input = "") {
        ScriptConsole console(input);
        vdos::Session session = NewSession(&console);
        // The error level is read from the session after the line ends, because a single line
        // returns nothing itself.
        vdos::RunCommandLine(session, line);
        lastErrorLevel = session.errorLevel;
        return console.output;
    }

    // The interactive prompt fed with lines; the transcript.
    std::string Prompt(const std::string& input) {
        ScriptConsole console(input);
        vdos::Session session = NewSession(&console);
        // RunPrompt returns the level the session ends with.
        // EchoOffEndsWithTheBatchAndExitEndsTheSession reads 4 from it after a batch's exit.
        lastErrorLevel = vdos::RunPrompt(session);
        return console.output;
    }

    // dosPath is a DOS name such as "t", "T.BAT" or "C:\loop.bat". tail is the argument text that
    // becomes %1, %2 and so on.
    std::string RunBatchFile(const std::string& dosPath, const std::string& tail, const std::string& input = "") {
        ScriptConsole console(input);
        vdos::Session session = NewSession(&console);
        lastErrorLevel = vdos::RunFile(session, dosPath, tail);
        return console.output;
    }

    harness::SavedVariable savedPath{"PATH"};
    harness::SavedVariable savedTerminal{"TERMINAL"};
    harness::SavedVariable savedPrompt{"PROMPT"};
    // Members are initialised in declaration order, so driveC must come before root, and root
    // before bin.
    harness::TempDir driveC;
    const fs::path root = driveC.path();
    const fs::path bin = root / "bin";
    // This holds the error level of the most recent Run, Prompt or RunBatchFile. Tests read it
    // after the call.
    int lastErrorLevel = 0;
};

// ---- Commands and their exact output ------------------------------------------------------

class VintoDosCommandTest : public VintoDosTest {
protected:
    // These files are fixed for the listings below. notes.txt is 7 bytes and README is 9, which
    // gives the "16 bytes" total. .profile starts with a dot and is listed only by /a:h.
    void SetUp() override {
        VintoDosTest::SetUp();
        WriteFile(root / "notes.txt", "hello\r\n");
        WriteFile(root / "README", "read me\r\n");
        WriteFile(root / "sub" / "inner.txt", "x");
        WriteFile(root / ".profile", "secret");
        fs::create_directories(root / "Long Folder Name");
        // bin is removed so that it does not appear in the root listing. No command here runs a
        // host program.
        fs::remove_all(bin);
        // Stamp runs last, after every file is written, so every entry shows "06-15-26  10:00a".
        Stamp();
    }
};

// This is one command line and the exact console output it must produce.
struct CommandCase {
    const char* command;
    const char* output;
};

// This is the two-line header that dir and vol print before anything else.
const char VOLUME[] =
    " Volume in drive C has no label\n"
    " Volume Serial Number is 1234-ABCD\n";

TEST_F(VintoDosCommandTest, CommandsPrintExactly) {
    // Entries sort by byte value, so capitals come first: "Long Folder Name" and "README" before
    // "notes.txt" and "sub". ".profile" is left out.
    const std::string root_listing = std::string(VOLUME) +
                                     " Directory of C:\\\n"
                                     "\n"
                                     "06-15-26  10:00a    <DIR>          Long Folder Name\n"
                                     "06-15-26  10:00a                 9 README\n"
                                     "06-15-26  10:00a                 7 notes.txt\n"
                                     "06-15-26  10:00a    <DIR>          sub\n"
                                     "               2 file(s)             16 bytes\n"
                                     "               2 dir(s)       1,048,576 bytes free\n";
    // "." and ".." are listed and counted in a subdirectory, so its "2 dir(s)" are these two. The
    // root listing has neither.
    const std::string sub_listing = std::string(VOLUME) +
                                    " Directory of C:\\SUB\n"
                                    "\n"
                                    "06-15-26  10:00a    <DIR>          .\n"
                                    "06-15-26  10:00a    <DIR>          ..\n"
                                    "06-15-26  10:00a                 1 inner.txt\n"
                                    "               1 file(s)              1 bytes\n"
                                    "               2 dir(s)       1,048,576 bytes free\n";
    // An unmatched pattern still prints the volume and directory header before "File not found".
    const std::string not_found = std::string(VOLUME) + " Directory of C:\\\n\nFile not found\n";
    // The rows run from listings through errors to if, rem, set and a dangling pipe. In the /s row
    // the total of 8 bytes is notes.txt 7 plus inner.txt 1.
    const CommandCase cases[] = {
        {"dir", root_listing.c_str()},
        {"DIR C:\\", root_listing.c_str()},
        {"dir sub", sub_listing.c_str()},
        {"dir SUB\\*.*", sub_listing.c_str()},
        {"dir /a:h",
         " Volume in drive C has no label\n"
         " Volume Serial Number is 1234-ABCD\n"
         " Directory of C:\\\n"
         "\n"
         "06-15-26  10:00a                 6 .profile\n"
         "               1 file(s)              6 bytes\n"
         "               0 dir(s)       1,048,576 bytes free\n"},
        {"dir /w",
         " Volume in drive C has no label\n"
         " Volume Serial Number is 1234-ABCD\n"
         " Directory of C:\\\n"
         "\n"
         "[Long Folder Name]  README              notes.txt           [sub]\n"
         "               2 file(s)             16 bytes\n"
         "               2 dir(s)       1,048,576 bytes free\n"},
        {"dir/b/s", "C:\\Long Folder Name\nC:\\README\nC:\\notes.txt\nC:\\sub\nC:\\sub\\inner.txt\n"},
        {"dir /s *.txt",
         " Volume in drive C has no label\n"
         " Volume Serial Number is 1234-ABCD\n"
         "\n"
         " Directory of C:\\\n"
         "\n"
         "06-15-26  10:00a                 7 notes.txt\n"
         "               1 file(s)              7 bytes\n"
         "\n"
         " Directory of C:\\SUB\n"
         "\n"
         "06-15-26  10:00a                 1 inner.txt\n"
         "               1 file(s)              1 bytes\n"
         "\n"
         "     Total files listed:\n"
         "               2 file(s)              8 bytes\n"
         "               0 dir(s)       1,048,576 bytes free\n"},
        {"dir nothing.*", not_found.c_str()},
        {"dir q:", "Invalid drive\n"},
        {"dir /x", "Invalid switch - /x\n"},
        {"dir a b", "Too many parameters - b\n"},
        {"ver", "\nVinto-DOS Version 1.0\n"},
        {"echo hello  world", "hello  world\n"},
        {"echo.", "\n"},
        {"echo", "ECHO is on\n"},
        {"cd", "C:\\\n"},
        {"cd nowhere", "Invalid directory\n"},
        {"cd notes.txt", "Invalid directory\n"},
        {"cd q:\\", "Invalid drive\n"},
        {"q:", "Invalid drive\n"},
        {"md", "Required parameter missing\n"},
        {"md SUB", "Unable to create directory\n"},
        {"md none\\deeper", "Unable to create directory\n"},
        {"rd notes.txt", "Invalid path, not directory, or directory not empty\n"},
        {"rd sub", "Invalid path, not directory, or directory not empty\n"},
        {"rd nowhere", "Invalid path, not directory, or directory not empty\n"},
        {"rd", "Required parameter missing\n"},
        {"ren notes.txt", "Required parameter missing\n"},
        {"ren a b c", "Too many parameters - c\n"},
        {"ren nothing.txt x.txt", "Duplicate file name or file not found\n"},
        {"ren notes.txt readme", "Duplicate file name or file not found\n"},
        {"ren notes.txt sub", "Duplicate file name or file not found\n"},
        {"ren *.md *.txt", "Duplicate file name or file not found\n"},
        {"del", "Required parameter missing\n"},
        {"del nothing.txt", "File not found\n"},
        {"del nothing*.txt", "File not found\n"},
        {"del q:x", "Invalid drive\n"},
        {"erase a b", "Too many parameters - b\n"},
        {"copy", "Required parameter missing\n"},
        {"copy notes.txt", "File cannot be copied onto itself\n        0 file(s) copied\n"},
        {"copy notes.txt C:\\NOTES.TXT", "File cannot be copied onto itself\n        0 file(s) copied\n"},
        {"copy nothing.txt x.txt", "File not found\n        0 file(s) copied\n"},
        {"copy notes.txt nowhere\\x.txt", "Invalid directory\n        0 file(s) copied\n"},
        {"copy a b c", "Too many parameters - c\n"},
        {"type notes.txt", "hello\r\n"},
        {"type nothing.txt", "File not found - nothing.txt\n"},
        {"type", "Required parameter missing\n"},
        {"frobnicate", "Bad command or file name\n"},
        {"notes.txt", "Bad command or file name\n"},
        {"if exist notes.txt echo yes", "yes\n"},
        {"if exist NOTES.TXT echo yes", "yes\n"},
        {"if not exist notes.txt echo yes", ""},
        {"if exist *.txt echo some", "some\n"},
        {"if exist sub\\nul echo directory", "directory\n"},
        {"if exist notes.txt\\nul echo directory", ""},
        {"if \"a\"==\"a\" echo same", "same\n"},
        {"if a == a echo same", "same\n"},
        {"if \"a\"==a echo same", ""},  // quotes are characters like any other
        {"if A==a echo same", ""},
        {"if a==b echo same", ""},
        {"if ==a echo same", "Syntax error\n"},          // what "if %1==a" becomes with no %1
        {"if a b==a b echo same", "Syntax error\n"},     // ... and with a blank in it
        {"if \"a b\"==\"a b\" echo same", "Syntax error\n"},  // quotes keep no blank together
        {"if a==a", "Syntax error\n"},
        {"if not a==b echo differ", "differ\n"},
        {"if errorlevel 0 echo always", "always\n"},
        {"if errorlevel 1 echo never", ""},
        {"if exist", "Syntax error\n"},
        {"rem anything at all", ""},
        {"set =x", "Syntax error\n"},
        {"echo a|", "Syntax error\n"},
    };
    // Indexing by position lets a failure name its row, because several rows share the same
    // command text.
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        EXPECT_EQ(Run(cases[i].command), cases[i].output) << "row " << i << ": " << cases[i].command;
    }
}

// date and time print the current value and prompt once. Any value, typed or given as an argument,
// is refused with a message rather than changing the clock.
TEST_F(VintoDosCommandTest, InformationCommandsShowAsDosAndRefuseToSetTheClock) {
    const struct {
        const char* command;
        const char* input;
        std::string output;
    } cases[] = {
        {"vol", "", VOLUME},
        {"vol c:", "", VOLUME},
        {"vol q:", "", "Invalid drive\n"},
        {"vol c: d:", "", "Too many parameters - d:\n"},
        {"vol /x", "", "Invalid switch - /x\n"},
        {"date", "\n", "Current date is Mon 06-15-2026\nEnter new date (mm-dd-yy): \n"},
        {"date", "1-1-99\n",
         "Current date is Mon 06-15-2026\nEnter new date (mm-dd-yy): 1-1-99\n"
         "Cannot set the date: the clock belongs to the host system\n"},
        {"date 01-01-99", "", "Cannot set the date: the clock belongs to the host system\n"},
        {"time", "\n", "Current time is 10:00:00.25a\nEnter new time: \n"},
        {"time 13:00", "", "Cannot set the time: the clock belongs to the host system\n"},
    };
    // The input column feeds the "Enter new ..." prompts. An empty line leaves the date or time
    // alone silently.
    for (const auto& row : cases) EXPECT_EQ(Run(row.command, row.input), row.output) << row.command;
}

// Tracing the third prompt: $p gives C:\SUB, $t gives 10:00:00.25 and $d the date, then $_ starts
// a line. $q$$$b$l gives "=$|<", $v gives "Vinto-DOS Version 1.0", and $h$h erases ".0". $x and
// the lone trailing $ give nothing.
TEST_F(VintoDosCommandTest, PromptWorksOutItsDollarCodes) {
    std::string transcript = Prompt(
        "prompt $n$g\n"
        "cd sub\n"
        "prompt [$p] $t $d$_$q$$$b$l$v$h$h! $x$\n"
        "prompt\n");
    // The last "prompt" has no argument and returns to the default drive-and-directory form,
    // "C:\SUB>".
    EXPECT_EQ(transcript,
              "C:\\>prompt $n$g\n\n"
              "C>cd sub\n\n"
              "C>prompt [$p] $t $d$_$q$$$b$l$v$h$h! $x$\n\n"
              "[C:\\SUB] 10:00:00.25 Mon 06-15-2026\n=$|<Vinto-DOS Version 1! prompt\n\n"
              "C:\\SUB>");
}

// Several names, or a wildcard, put a blank line, the name in capitals and a blank line before
// each file. A single name prints only the content.
TEST_F(VintoDosCommandTest, TypeShowsEachOfSeveralFilesUnderItsName) {
    WriteFile(root / "b.txt", "bee\r\n");
    WriteFile(root / "My Notes.txt", "long\r\n");
    const CommandCase cases[] = {
        {"type notes.txt b.txt", "\nNOTES.TXT\n\nhello\r\n\nB.TXT\n\nbee\r\n"},
        {"type *.txt", "\nMY NOTES.TXT\n\nlong\r\n\nB.TXT\n\nbee\r\n\nNOTES.TXT\n\nhello\r\n"},  // as dir lists
        {"type sub\\*.txt", "\nSUB\\INNER.TXT\n\nx"},
        {"type b.txt missing.txt notes.txt", "\nB.TXT\n\nbee\r\nFile not found - missing.txt\n\nNOTES.TXT\n\nhello\r\n"},
        {"type *.none", "File not found - *.none\n"},
        {"type My Notes.txt", "long\r\n"},  // one long name with a blank
        {"type sub", "Access denied - sub\n"},
    };
    // A missing file among several is reported in place, and the files after it are still shown.
    for (const CommandCase& row : cases) EXPECT_EQ(Run(row.command), row.output) << row.command;
}

// The file's CR LF line ends come out as LF, and "-- More --" follows line MORE_LINES. Everything
// from the Ctrl+Z (0x1A) byte on is never shown.
TEST_F(VintoDosCommandTest, MoreShowsAScreenfulThenWaitsForAKey) {
    std::string text;
    std::string shown;
    for (int i = 1; i <= 30; i++) {
        text += "line " + std::to_string(i) + "\r\n";
        shown += "line " + std::to_string(i) + "\n";
        if (i == vdos::MORE_LINES) shown += "-- More --\n";
    }
    WriteFile(root / "long.txt", text + "\x1A" + "after the end\r\n");
    EXPECT_EQ(Run("more long.txt", "k"), shown);
    // In a pipe the text comes from type, while the key to go on still comes from the console's
    // input.
    EXPECT_EQ(Run("type long.txt | more", "k"), shown) << "the key comes from the keyboard, not the pipe";
    EXPECT_EQ(Run("more < long.txt", "k"), shown);
    // 11 is the length of "-- More --\n", so firstPage runs to the end of the first pause.
    std::string firstPage = shown.substr(0, shown.find("-- More --\n") + 11);
    EXPECT_EQ(Run("more long.txt", ""), firstPage) << "no key: no more pages";
    EXPECT_EQ(Run("more notes.txt missing.txt"), "hello\nFile not found - missing.txt\n");
    // Typed lines are echoed by the console as read, then shown by more. Nothing after the Ctrl+Z
    // line is read.
    EXPECT_EQ(Run("more", "typed\n\x1A\nnot read\n"), "typed\n\x1A\ntyped\n") << "typed text ends at Ctrl+Z";
    EXPECT_EQ(Run("more long.txt > copy.txt"), "");
    std::string unpaged = shown;
    // Redirected to a file, the pause line must be absent. It is removed from the expected text
    // the same way.
    unpaged.erase(unpaged.find("-- More --\n"), 11);
    EXPECT_EQ(ReadFile(root / "copy.txt"), unpaged) << "written to a file, more never pauses";
}

TEST_F(VintoDosCommandTest, CopyConWritesTheLinesTypedUntilCtrlZ) {
    // Each typed line is stored with CR LF. The Ctrl+Z line itself is echoed but not stored.
    EXPECT_EQ(Run("copy con new.txt", "line one\nline two\n\x1A\nnot read\n"),
              "line one\nline two\n\x1A\n        1 file(s) copied\n");
    EXPECT_EQ(ReadFile(root / "new.txt"), "line one\r\nline two\r\n");
    // "last\x1Aignored" ends at the Ctrl+Z inside the line, so the file is just "last".
    Run("copy con new.txt", "last\x1Aignored\n");
    EXPECT_EQ(ReadFile(root / "new.txt"), "last") << "text before the Ctrl+Z ends the file without a line end";
    Run("copy con ends.txt", "no ctrl-z\n");
    EXPECT_EQ(ReadFile(root / "ends.txt"), "no ctrl-z\r\n") << "the end of input ends the text too";
    // With no target, copy con would copy onto the console itself and is refused. A directory as
    // the target cannot be created as a file.
    EXPECT_EQ(Run("copy con", ""), "File cannot be copied onto itself\n        0 file(s) copied\n");
    EXPECT_EQ(Run("copy con sub", ""), "File creation error\n        0 file(s) copied\n");
    WriteFile(root / "typed.txt", "from a file\r\n\x1A");
    // With input redirected, the text ends at the file's Ctrl+Z, so the stored copy has no 0x1A
    // byte.
    EXPECT_EQ(Run("copy con piped.txt < typed.txt"), "        1 file(s) copied\n");
    EXPECT_EQ(ReadFile(root / "piped.txt"), "from a file\r\n");
}

TEST_F(VintoDosCommandTest, ForRunsTheCommandForEachWordAndFile) {
    WriteFile(root / "b.txt", "bee");
    // Inside a batch file the variable is written %%f, and %1 and %2 inside the set are replaced
    // before the loop runs.
    WriteFile(root / "loop.bat", "@echo off\r\nfor %%f in (*.txt) do echo [%%f]\r\nfor %%x in (%1 %2) do echo %%x\r\n");
    // "x y" gives %1 = x and %2 = y. The *.txt set expands in listing order: b.txt, then
    // notes.txt.
    EXPECT_EQ(RunBatchFile("C:\\loop.bat", "x y"), "[b.txt]\n[notes.txt]\nx\ny\n");
    // Blanks, commas and semicolons all separate words in the set. An empty set, or a pattern that
    // matches nothing, runs the command zero times.
    const CommandCase cases[] = {
        {"for %f in (a b,c;d) do echo %f", "a\nb\nc\nd\n"},
        {"FOR %F IN (sub\\*.txt) DO type %F", "x"},
        {"for %f in () do echo %f", ""},
        {"for %f in (*.none) do echo %f", ""},
        {"for %f in a do echo %f", "Syntax error\n"},
        {"for f in (a) do echo f", "Syntax error\n"},
        {"for %f in (a) echo %f", "Syntax error\n"},
        {"for %f in (a) do", "Syntax error\n"},
        {"for %f in (a) do for %g in (b) do echo %g", "FOR cannot be nested\n"},
        {"for %f in (a b) do echo %f > out.txt", ""},
    };
    for (const CommandCase& row : cases) EXPECT_EQ(Run(row.command), row.output) << row.command;
    // Both rounds go into out.txt, "a" then "b", rather than the second round replacing the first.
    EXPECT_EQ(ReadFile(root / "out.txt"), "a\nb\n") << "the redirection takes every round's output";
}

// Each command either only reads or fails before changing anything. A snapshot after each must
// equal the one taken before any of them.
TEST_F(VintoDosCommandTest, ReadOnlyCommandsChangeNothing) {
    auto before = Snapshot(root);
    for (const char* command : {"dir", "dir /s", "type notes.txt", "copy notes.txt", "ren nothing x",
                                "del nothing.txt", "md sub", "rd sub", "cd nowhere", "copy *.txt",
                                "ren notes.txt readme"}) {
        Run(command);
        EXPECT_EQ(Snapshot(root), before) << command;
    }
}

TEST_F(VintoDosCommandTest, PromptShowsTheDirectoryInCapitalsAndFollowsChanges) {
    // cd matches a name without regard to case, and the prompt shows the directory in capitals.
    // "cd\" returns to the root.
    EXPECT_EQ(Prompt("cd long folder name\ncd\ncd ..\ncd sub\ncd\\\nexit\n"),
              "C:\\>cd long folder name\n"
              "\n"
              "C:\\LONG FOLDER NAME>cd\n"
              "C:\\LONG FOLDER NAME\n"
              "\n"
              "C:\\LONG FOLDER NAME>cd ..\n"
              "\n"
              "C:\\>cd sub\n"
              "\n"
              "C:\\SUB>cd\\\n"
              "\n"
              "C:\\>exit\n");
}

TEST_F(VintoDosCommandTest, DrivesChangeAndKeepTheirOwnDirectories) {
    // The second drive is a subdirectory of the same temporary tree, mapped as D: (index 3).
    fs::create_directories(root / "d" / "work");
    ASSERT_TRUE(dos::MapDrive(3, (root / "d").string()));
    // Each drive remembers its own current directory. Back on C: the prompt shows C:\SUB again,
    // "cd d:" prints D:'s directory without moving, and an unmapped Q: gives "Invalid drive".
    EXPECT_EQ(Prompt("cd sub\nd:\ncd work\nc:\ncd d:\nq:\n"),
              "C:\\>cd sub\n\nC:\\SUB>d:\n\nD:\\>cd work\n\nD:\\WORK>c:\n\nC:\\SUB>cd d:\nD:\\WORK\n\n"
              "C:\\SUB>q:\nInvalid drive\n\nC:\\SUB>");
}

TEST_F(VintoDosCommandTest, DirPausesAfterEachScreenful) {
    // The names f100 to f149 are all of equal length and sort in creation order. Stamp is called
    // again so the new files share the fixed time.
    for (int i = 0; i < 50; i++) WriteFile(root / "many" / ("f" + std::to_string(100 + i)), "");
    Stamp();
    // "ab" supplies one key for each of the two pauses, so dir runs to its totals.
    std::string output = Run("dir /p many", "ab");
    // 4 header lines, 2 dot entries, 50 files and 2 totals: pauses after 23 and 46 lines.
    size_t first = output.find(PAUSE_TEXT);
    ASSERT_NE(first, std::string::npos);
    // The first pause comes after exactly PAGE_LINES lines of output.
    EXPECT_EQ(std::count(output.begin(), output.begin() + static_cast<long>(first), '\n'), vdos::PAGE_LINES);
    EXPECT_NE(output.find(PAUSE_TEXT, first + 1), std::string::npos);
    EXPECT_NE(output.find("50 file(s)"), std::string::npos);
}

TEST_F(VintoDosCommandTest, RedirectionAndPipesCarryOutput) {
    // With or without a blank before ">", the output goes to the file. ">>" appends, so out.txt
    // gets both lines.
    EXPECT_EQ(Run("echo first> out.txt"), "");
    EXPECT_EQ(Run("echo second >>out.txt"), "");
    EXPECT_EQ(ReadFile(root / "out.txt"), "first\nsecond\n");
    EXPECT_EQ(Run("dir /b *.txt > list.txt"), "");
    // list.txt is listed in its own contents, which shows the target is created before dir reads
    // the directory.
    EXPECT_EQ(ReadFile(root / "list.txt"), "list.txt\nnotes.txt\nout.txt\n");
    // The fake upper runs tr with the PATH held in savedPath rather than the test's narrowed PATH,
    // where tr would not be found.
    WriteFile(bin / "upper", "#!/bin/sh\nPATH='" + savedPath.value() + "' exec tr a-z A-Z\n", true);
    // Output passes through two host programs in a chain before reaching the file.
    EXPECT_EQ(Run("type out.txt | upper | upper > up.txt"), "");
    EXPECT_EQ(ReadFile(root / "up.txt"), "FIRST\nSECOND\n");
    EXPECT_EQ(Run("upper < out.txt > up2.txt"), "");
    EXPECT_EQ(ReadFile(root / "up2.txt"), "FIRST\nSECOND\n");
    // "nul" discards output. A target in a missing directory gives "File creation error" on the
    // console.
    EXPECT_EQ(Run("echo gone > nul"), "");
    EXPECT_EQ(Run("echo x > nowhere\\file.txt"), "File creation error\n");
}

TEST_F(VintoDosCommandTest, SetAndPathShowTheEnvironmentInDosForm) {
    // PATH is shown in DOS form: a host directory under drive C's root appears as C:\sub, with the
    // host's own case kept.
    setenv("PATH", (root / "sub").c_str(), 1);
    EXPECT_EQ(Run("path"), "PATH=C:\\sub\n");
    // The path command converts the other way. Each DOS entry maps to its host directory, found
    // without regard to case, and ";" becomes ":".
    Run("path C:\\LONG FOLDER NAME;c:\\sub");
    EXPECT_EQ(std::string(getenv("PATH")), (root / "Long Folder Name").string() + ":" + (root / "sub").string());
    // set stores names in capitals, so "vinto_test_name" becomes VINTO_TEST_NAME. An empty value
    // removes the variable rather than leaving it empty.
    Run("set vinto_test_name=some value");
    EXPECT_STREQ(getenv("VINTO_TEST_NAME"), "some value");
    EXPECT_NE(Run("set").find("VINTO_TEST_NAME=some value\n"), std::string::npos);
    Run("set Vinto_Test_Name=");
    EXPECT_EQ(getenv("VINTO_TEST_NAME"), nullptr);
}

// ---- Wildcards ---------------------------------------------------------------------------

class VintoDosWildcardTest : public VintoDosTest {
protected:
    // The files are made first and C:\w is then made current, so every pattern below is relative
    // to w.
    void SetUp() override {
        VintoDosTest::SetUp();
        MakeFiles();
        // ChangeDir returns 0 on success.
        ASSERT_EQ(dos::ChangeDir("C:\\w"), 0);
    }

    // MakeFiles is also called between rows to restore this exact set. Each file holds its own
    // name, so a snapshot shows which file's bytes landed where.
    void MakeFiles() {
        for (const char* name : {"a.txt", "ab.txt", "abc.tem", "xyz.tem", "Long File Name.text", "archive.tar.gz",
                                 "README", "x.c", ".hidden"}) {
            WriteFile(root / "w" / name, name);
        }
        fs::create_directories(root / "w" / "folder.d");
    }
};

// This is a dir /b pattern and the names it lists, each ending in "\n", or "File not found\n".
struct MatchCase {
    const char* pattern;
    const char* names;  // dir /b, one per line
};

// The extension is what follows the last dot, and ".hidden" never appears. "x" matches x.c because
// a name without extension is given every extension.
TEST_F(VintoDosWildcardTest, DirMatchesAsDos) {
    const MatchCase cases[] = {
        {"*.*", "Long File Name.text\nREADME\na.txt\nab.txt\nabc.tem\narchive.tar.gz\nfolder.d\nx.c\nxyz.tem\n"},
        // dir gives a name without extension every extension.
        {"*", "Long File Name.text\nREADME\na.txt\nab.txt\nabc.tem\narchive.tar.gz\nfolder.d\nx.c\nxyz.tem\n"},
        {"?.txt", "a.txt\n"},
        {"??.txt", "a.txt\nab.txt\n"},  // "?" also matches nothing at the end
        {"*C.TEM", "abc.tem\nxyz.tem\n"},  // what follows "*" in its part is ignored
        {"a?c.*", "abc.tem\n"},
        {"*.TEXT", "Long File Name.text\n"},
        {"long*", "Long File Name.text\n"},
        {"\"long file name.text\"", "Long File Name.text\n"},
        {"*.gz", "archive.tar.gz\n"},
        {"archive.*", "File not found\n"},  // the extension is what follows the last dot
        {"readme", "README\n"},
        {"x", "x.c\n"},
        {".txt", "a.txt\nab.txt\n"},
        {"*.d", "folder.d\n"},
        {"q*.*", "File not found\n"},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        EXPECT_EQ(Run(std::string("dir /b ") + cases[i].pattern), cases[i].names)
            << "row " << i << ": " << cases[i].pattern;
    }
}

// Each row is run on a freshly made w. Only the names in gone may vanish.
struct DeleteCase {
    const char* command;
    bool asks;  // "All files in directory will be deleted!..." before each answer
    const char* input;
    const char* output;  // after the questions
    std::vector<std::string> gone;  // below w, everything else stays
};

// Sizes are a.doc 10, b.txt 3 and c.txt 1, and d is a directory. Times are set so d is oldest and
// c.txt newest. This gives each sort key a different order.
TEST_F(VintoDosWildcardTest, DirSortsByTheLettersOfSlashO) {
    WriteFile(root / "o" / "b.txt", "bee");
    WriteFile(root / "o" / "a.doc", "0123456789");
    WriteFile(root / "o" / "c.txt", "c");
    fs::create_directories(root / "o" / "d");
    const std::pair<const char*, time_t> ages[] = {{"d", 0}, {"a.doc", 60}, {"b.txt", 120}, {"c.txt", 180}};
    for (const auto& age : ages) {
        // Each entry is stamped at its own offset from the fixed time, 0 to 180 seconds, so /od
        // and /o-d have a clear order.
        struct timespec times[2] = {{FixedTime() + age.second, 0}, {FixedTime() + age.second, 0}};
        utimensat(AT_FDCWD, (root / "o" / age.first).c_str(), times, 0);
    }
    const MatchCase cases[] = {
        {"/on", "a.doc\nb.txt\nc.txt\nd\n"},
        {"/o", "d\na.doc\nb.txt\nc.txt\n"},  // directories first, then by name
        {"/o-n", "d\nc.txt\nb.txt\na.doc\n"},
        {"/o:e", "d\na.doc\nb.txt\nc.txt\n"},
        {"/o-e", "b.txt\nc.txt\na.doc\nd\n"},  // equal extensions by name
        {"/os", "d\nc.txt\nb.txt\na.doc\n"},
        {"/o-s", "a.doc\nb.txt\nc.txt\nd\n"},
        {"/od", "d\na.doc\nb.txt\nc.txt\n"},
        {"/o-d", "c.txt\nb.txt\na.doc\nd\n"},
        {"/o-g", "a.doc\nb.txt\nc.txt\nd\n"},
        {"/oq", "Invalid switch - /oq\n"},
        {"/o-", "Invalid switch - /o-\n"},
    };
    for (const MatchCase& row : cases) {
        // The directory is given as C:\o rather than made current, so these rows run from C:\w and
        // still list only o.
        EXPECT_EQ(Run(std::string("dir /b C:\\o ") + row.pattern), row.names) << row.pattern;
    }
}

// Each row restores w and compares a full snapshot, so deleting anything beyond gone fails the row
// as surely as deleting too little.
TEST_F(VintoDosWildcardTest, DelRemovesExactlyWhatItNames) {
    // The question ends without a newline. The console's echo of the answer supplies the line end.
    const char* const ASK = "All files in directory will be deleted! Are you sure (Y/N)?";
    const std::vector<std::string> allFiles = {"a.txt", "ab.txt", "abc.tem", "xyz.tem", "Long File Name.text",
                                               "archive.tar.gz", "README", "x.c"};
    // Deleting everything in a directory, by "*.*", "." or the directory's path, asks first. Only
    // Y or N ends the question, in either case.
    const DeleteCase cases[] = {
        {"del *.txt", false, "", "", {"a.txt", "ab.txt"}},
        {"del *", false, "", "", {"README"}},  // only names without extension
        {"del ?.txt", false, "", "", {"a.txt"}},
        {"del *C.TEM", false, "", "", {"abc.tem", "xyz.tem"}},
        {"erase LONG*.*", false, "", "", {"Long File Name.text"}},
        {"del \"long file name.text\"", false, "", "", {"Long File Name.text"}},
        {"del .hidden", false, "", "", {".hidden"}},  // named in full, a hidden file goes
        {"del *.gz", false, "", "", {"archive.tar.gz"}},
        {"del *.d", false, "", "File not found\n", {}},  // directories are no files
        {"del *.*", true, "n\n", "", {}},
        {"del *.*", true, "maybe\nN\n", "", {}},
        {"del *.*", true, "y\n", "", allFiles},  // the hidden file and the directory stay
        {"del .", true, "Y\n", "", allFiles},
        {"del \\w", true, "y\n", "", allFiles},
        {"del *.*", true, "", "", {}},  // no answer at all: nothing goes
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        fs::remove_all(root / "w");
        MakeFiles();
        auto before = Snapshot(root);
        // The question is asked again until the answer is Y or N; the console shows each answer.
        std::string expected;
        if (cases[i].asks) {
            std::string input = cases[i].input;
            // Each input line gives one question followed by its echoed answer. "maybe\nN\n"
            // expects ASK+"maybe\n"+ASK+"N\n".
            for (size_t start = 0; start < input.size();) {
                size_t end = input.find('\n', start);
                expected += ASK + input.substr(start, end - start + 1);
                start = end + 1;
            }
            // With no input the question is shown once, and the command then gives up without
            // deleting.
            if (input.empty()) expected = ASK;
        }
        expected += cases[i].output;
        EXPECT_EQ(Run(cases[i].command, cases[i].input), expected) << "row " << i << ": " << cases[i].command;
        auto after = Snapshot(root);
        // The expected state is the before-snapshot minus the gone files.
        for (const std::string& name : cases[i].gone) before.erase((fs::path("w") / name).string());
        EXPECT_EQ(after, before) << "row " << i << ": " << cases[i].command;
    }
}

// ---- copy and ren on wildcards ---------------------------------------------------------------

struct FileChange {
    // The changes column holds, per path under w, the new content, or "" for a file that must no
    // longer exist.
    const char* command;
    const char* output;
    std::map<std::string, std::string> changed;  // below w: new content; "" for gone
};

TEST_F(VintoDosWildcardTest, CopyAndRenChangeExactlyWhatTheyName) {
    // Several sources into one plain name join them into one file and count as 1 copied. A
    // directory, or a "*" target, copies each file under its own or derived name.
    const FileChange cases[] = {
        {"copy *.txt folder.d", "a.txt\nab.txt\n        2 file(s) copied\n",
         {{"folder.d/a.txt", "a.txt"}, {"folder.d/ab.txt", "ab.txt"}}},
        {"copy a.txt folder.d\\", "        1 file(s) copied\n", {{"folder.d/a.txt", "a.txt"}}},
        {"copy a.txt+x.c joined", "a.txt\nx.c\n        1 file(s) copied\n", {{"joined", "a.txtx.c"}}},
        {"copy a.txt + ab.txt", "a.txt\nab.txt\n        1 file(s) copied\n", {{"a.txt", "a.txtab.txt"}}},
        {"copy *.txt all.txt", "a.txt\nab.txt\n        1 file(s) copied\n", {{"all.txt", "a.txtab.txt"}}},
        {"copy *.tem *.bak", "abc.tem\nxyz.tem\n        2 file(s) copied\n",
         {{"abc.bak", "abc.tem"}, {"xyz.bak", "xyz.tem"}}},
        // Onto an existing file: that file, and only it, is overwritten, under its own name.
        {"copy a.txt AB.TXT", "        1 file(s) copied\n", {{"ab.txt", "a.txt"}}},
        {"copy x.c \\", "        1 file(s) copied\n", {}},
        {"ren a.txt b.txt", "", {{"a.txt", ""}, {"b.txt", "a.txt"}}},
        {"ren *.tem *.old", "", {{"abc.tem", ""}, {"xyz.tem", ""}, {"abc.old", "abc.tem"}, {"xyz.old", "xyz.tem"}}},
        {"ren ?.txt ?x.*", "", {{"a.txt", ""}, {"ax.txt", "a.txt"}}},
        {"ren a*.txt b*.txt", "", {{"a.txt", ""}, {"b.txt", "a.txt"}, {"ab.txt", ""}, {"bb.txt", "ab.txt"}}},
        {"ren *.txt same.txt", "Duplicate file name or file not found\n", {{"a.txt", ""}, {"same.txt", "a.txt"}}},
        {"ren x.c X.C", "", {{"x.c", ""}, {"X.C", "x.c"}}},
        {"ren readme readme.md", "", {{"README", ""}, {"readme.md", "README"}}},
    };
    // Each row starts from a fresh w, then edits the snapshot by the changes to get the expected
    // state.
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        fs::remove_all(root / "w");
        MakeFiles();
        auto expected = Snapshot(root);
        for (const auto& change : cases[i].changed) {
            std::string key = (fs::path("w") / change.first).string();
            if (change.second.empty()) expected.erase(key);
            else expected[key] = change.second;
        }
        // "copy x.c \" writes into C:\, which is the root, outside w, so the new root-level x.c is
        // added by hand.
        if (std::string(cases[i].command) == "copy x.c \\") expected["x.c"] = "x.c";
        EXPECT_EQ(Run(cases[i].command), cases[i].output) << "row " << i << ": " << cases[i].command;
        EXPECT_EQ(Snapshot(root), expected) << "row " << i << ": " << cases[i].command;
    }
}

// The copy must carry the source's modification time. The time is stamped first so it differs from
// the moment of copying.
TEST_F(VintoDosWildcardTest, CopyKeepsTheSourceTimeAndRefusesItself) {
    struct timespec times[2] = {{FixedTime(), 0}, {FixedTime(), 0}};
    utimensat(AT_FDCWD, (root / "w" / "a.txt").c_str(), times, 0);
    EXPECT_EQ(Run("copy a.txt kept.txt"), "        1 file(s) copied\n");
    EXPECT_EQ(fs::last_write_time(root / "w" / "kept.txt"), fs::last_write_time(root / "w" / "a.txt"));
    // With no target, each match is copied onto itself. Each is named, refused, and none is
    // counted, kept.txt included.
    EXPECT_EQ(Run("copy *.txt"), "a.txt\nFile cannot be copied onto itself\nab.txt\n"
                                 "File cannot be copied onto itself\nkept.txt\nFile cannot be copied onto itself\n"
                                 "        0 file(s) copied\n");
}

TEST_F(VintoDosWildcardTest, CopyMovesEveryByteOrLeavesTheTargetAsItWas) {
    std::string big;
    // The pattern is a varied string of letters. 300000 bytes gives a file whose bytes are not all
    // alike, so a copy that lost or moved any would differ.
    for (int i = 0; i < 300000; i++) big.push_back(static_cast<char>('a' + (i * 7919L) % 26));
    WriteFile(root / "w" / "big.bin", big);
    // The kernel tells no size for these; the bytes are there all the same, or cannot be read.
    fs::create_symlink("/proc/version", root / "w" / "sized0.txt");
    // Reading /proc/self/mem at its start fails, which makes a source that opens but cannot be
    // read.
    fs::create_symlink("/proc/self/mem", root / "w" / "broken.txt");
    const std::string kernel = ReadFile("/proc/version");
    ASSERT_FALSE(kernel.empty());

    // A large file joined with a small one must come out byte for byte as big followed by "a.txt".
    EXPECT_EQ(Run("copy big.bin+a.txt both.bin"), "big.bin\na.txt\n        1 file(s) copied\n");
    EXPECT_EQ(ReadFile(root / "w" / "both.bin"), big + "a.txt");
    EXPECT_EQ(Run("copy sized0.txt kernel.txt"), "        1 file(s) copied\n");
    EXPECT_EQ(ReadFile(root / "w" / "kernel.txt"), kernel);

    auto before = Snapshot(root);
    // When one source fails, the whole copy counts 0 and the target ab.txt keeps its old content.
    // The snapshot must not change at all.
    EXPECT_NE(Run("copy big.bin+broken.txt ab.txt").find("0 file(s) copied"), std::string::npos);
    EXPECT_EQ(Snapshot(root), before);
}

TEST_F(VintoDosWildcardTest, ReadOnlyFilesAreNotDeleted) {
    // Only the owner read bit is left, so the file has no write permission.
    fs::permissions(root / "w" / "a.txt", fs::perms::owner_read);
    EXPECT_EQ(Run("del a.txt"), "Access denied\n");
    // With one name the message is plain. When a wildcard matched it, the file's name is added.
    EXPECT_EQ(Run("del ?.txt"), "Access denied - a.txt\n");
    EXPECT_TRUE(fs::exists(root / "w" / "a.txt"));
}

// Copying onto a read-only file is refused as deleting it is; a file with other names
// (hard links) gets the new content under all of them.
TEST_F(VintoDosWildcardTest, CopyRefusesReadOnlyTargetsAndKeepsHardLinks) {
    fs::permissions(root / "w" / "ab.txt", fs::perms::owner_read);
    // The refused copy must leave both the content and the read-only mode of ab.txt as they were,
    // alone or as a join.
    EXPECT_EQ(Run("copy a.txt ab.txt"), "Access denied\n        0 file(s) copied\n");
    EXPECT_EQ(ReadFile(root / "w" / "ab.txt"), "ab.txt");
    EXPECT_EQ(fs::status(root / "w" / "ab.txt").permissions(), fs::perms::owner_read);
    EXPECT_EQ(Run("copy a.txt+x.c ab.txt"), "a.txt\nx.c\nAccess denied\n        0 file(s) copied\n");
    EXPECT_EQ(ReadFile(root / "w" / "ab.txt"), "ab.txt");

    // linked.c is a second name for x.c's data. Writing into the existing file, rather than
    // replacing it, updates both names and keeps the count at 2.
    fs::create_hard_link(root / "w" / "x.c", root / "w" / "linked.c");
    EXPECT_EQ(Run("copy a.txt x.c"), "        1 file(s) copied\n");
    EXPECT_EQ(ReadFile(root / "w" / "x.c"), "a.txt");
    EXPECT_EQ(ReadFile(root / "w" / "linked.c"), "a.txt") << "the other name sees the copy";
    EXPECT_EQ(fs::hard_link_count(root / "w" / "x.c"), 2u);
}

// A file name can hold any byte but "/": shown raw, an escape sequence in it would drive
// the terminal (set its title, move the cursor). Control characters show as ^X.
TEST_F(VintoDosWildcardTest, NamesShowControlCharactersVisibly) {
    // The name holds ESC, BEL and the byte 0x9B. The directory name below holds ESC too.
    const std::string evil = std::string("t\x1b]0;owned\x07") + "\x9b" + "x.tem";
    WriteFile(root / "w" / evil, "x");
    fs::create_directories(root / "w" / "d\x1b[2J");
    for (const char* command : {"dir /b *.tem", "dir *.tem", "dir /w *.tem", "copy *.tem folder.d", "del /p *.tem",
                                "dir /s /b", "dir /s"}) {
        // "n" answers give del /p an answer for each question, so nothing is deleted and the loop
        // stays the same for every command.
        const std::string output = Run(command, "n\nn\nn\n");
        EXPECT_EQ(output.find('\x1b'), std::string::npos) << command;
        EXPECT_EQ(output.find('\x07'), std::string::npos) << command;
        EXPECT_EQ(output.find('\x9b'), std::string::npos) << command;
    }
    // The current directory is moved into the directory with ESC in its name, so the prompt and cd
    // must show it visibly too.
    ASSERT_EQ(dos::ChangeDir("C:\\w\\d\x1b[2J"), 0);
    EXPECT_EQ(vdos::PromptText().find('\x1b'), std::string::npos) << "the prompt shows the directory too";
    EXPECT_EQ(Run("cd").find('\x1b'), std::string::npos);
    // What the user typed comes back in messages the same way.
    EXPECT_EQ(Run("type no\x1b[2J.txt"), "File not found - no^[[2J.txt\n");
    EXPECT_EQ(Run("ren a b c\x07"), "Too many parameters - c^G\n");
}

// However a path is spelled, dir /s lists each directory once: a NUL byte in the name cut
// the host path short, so every child listed its parent again, 64 levels deep.
TEST_F(VintoDosWildcardTest, DirListsNoDirectoryTwice) {
    for (const char* sub : {"folder.d/a", "folder.d/b", "folder.d/c"}) fs::create_directories(root / "w" / sub);
    // The NUL byte and the text after it become part of the directory argument. Output under 1000
    // bytes shows the listing did not repeat itself level after level.
    const std::string output = Run(std::string("dir /s /b folder.d") + '\0' + "x");
    EXPECT_LT(output.size(), 1000u) << output.substr(0, 300);
    std::string listed = Run("dir /s /b folder.d");
    EXPECT_EQ(listed, "C:\\w\\folder.d\\a\nC:\\w\\folder.d\\b\nC:\\w\\folder.d\\c\n");
}

// A path of very many parts costs time in proportion to its length.
TEST_F(VintoDosWildcardTest, ChangingToAPathOfManyPartsEndsWhereItLeads) {
    std::string back;
    // This is 40000 pairs of "folder.d\..\", a path of 80001 parts that ends at folder.d.
    for (int i = 0; i < 40000; i++) back += "folder.d\\..\\";
    EXPECT_EQ(Run("cd " + back + "folder.d"), "");
    // DriveCurrentDir keeps the host's case, "folder.d", and starts from the drive's root.
    EXPECT_EQ(dos::DriveCurrentDir(DRIVE_C), "\\w\\folder.d");
    std::string deep;
    for (int i = 0; i < 40000; i++) deep += "x\\";
    // "x" does not exist, so the very long path must fail at once with the usual message.
    EXPECT_EQ(Run("cd " + deep), "Invalid directory\n");
}

// The interrupt key (Ctrl+C) stops every command that can run for long: an endless
// device, a pipe nobody writes to, a large copy. A copy that was stopped leaves no file.
TEST_F(VintoDosWildcardTest, TheInterruptKeyStopsLongCommands) {
    // D: is mapped to /dev, so "d:\zero" is the endless /dev/zero.
    ASSERT_TRUE(dos::MapDrive(3, "/dev"));
    fs::path fifo = root / "w" / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening for read and write does not block here. It keeps a writer on the FIFO, so reads from
    // it wait forever instead of meeting end of file.
    int writer = open(fifo.c_str(), O_RDWR);  // holds the pipe open, writes nothing
    ASSERT_GE(writer, 0);
    // With default handling, SIGALRM ends the whole test run if a command is not stopped within 60
    // seconds.
    alarm(60);  // without the stop these never end
    for (const char* command : {"type d:\\zero", "type pipe", "copy d:\\zero zeros.bin", "copy pipe piped.txt",
                                "copy d:\\zero+a.txt joined.bin"}) {
        // This flag is shared with the session through a pointer. The thread below sets it after
        // 100 ms, as a Ctrl+C would.
        volatile std::sig_atomic_t interrupted = 0;
        ScriptConsole console("");
        vdos::Session session = NewSession(&console);
        session.interrupted = &interrupted;
        std::thread key([&interrupted] {
            usleep(100000);
            interrupted = 1;
        });
        vdos::RunCommandLine(session, command);
        key.join();
        // The output must stay under 100 MiB (100 << 20). A type of /dev/zero that ran for long
        // would pass that.
        EXPECT_LT(console.output.size(), 100u << 20) << command;
    }
    alarm(0);
    close(writer);
    // Stopped copies must leave neither their target nor any ".vinto-dos-copy" file in w.
    EXPECT_FALSE(fs::exists(root / "w" / "zeros.bin"));
    EXPECT_FALSE(fs::exists(root / "w" / "piped.txt"));
    EXPECT_FALSE(fs::exists(root / "w" / "joined.bin"));
    for (const auto& entry : fs::directory_iterator(root / "w")) {
        EXPECT_EQ(entry.path().filename().string().find(".vinto-dos-copy"), std::string::npos);
    }
}

// ---- Batch files --------------------------------------------------------------------------

class VintoDosBatchTest : public VintoDosTest {
protected:
    void SetUp() override {
        VintoDosTest::SetUp();
        // A host program that ends with the status it is given.
        WriteFile(bin / "setlevel", "#!/bin/sh\nexit \"$1\"\n", true);
    }
};

// The tail "jump b" gives %1 jump, %2 b and empty %3, and %0 is the name as given. errorlevel N is
// true when the level is at least N, so level 3 prints "three" only. "goto There" finds ":there"
// whatever the case. %% gives one "%", %VINTO_GREETING% gives the variable, and shift makes b the
// new %1.
TEST_F(VintoDosBatchTest, LabelsArgumentsAndErrorlevels) {
    WriteFile(root / "t.bat",
              "@echo off\r\n"
              "echo start %1 %2 [%3] %0\r\n"
              "setlevel 3\r\n"
              "if errorlevel 4 echo four\r\n"
              "if errorlevel 3 echo three\r\n"
              "if not errorlevel 3 echo below\r\n"
              "if \"%1\"==\"jump\" goto There\r\n"
              "echo not jumped\r\n"
              ":there\r\n"
              "echo 100%% %VINTO_GREETING% done\r\n"
              "shift\r\n"
              "echo shifted %1\r\n"
              "setlevel 7\r\n");
    setenv("VINTO_GREETING", "hi", 1);
    // After the last setlevel 7, the batch's level becomes the session's.
    EXPECT_EQ(RunBatchFile("t", "jump b"), "start jump b [] t\nthree\n100% hi done\nshifted b\n");
    EXPECT_EQ(lastErrorLevel, 7);
    // With only "walk", %2 is empty, which leaves two blanks in "walk  []", and "shifted " loses
    // its trailing blank on echo.
    EXPECT_EQ(RunBatchFile("T.BAT", "walk"), "start walk  [] T.BAT\nthree\nnot jumped\n100% hi done\nshifted\n");
    unsetenv("VINTO_GREETING");
}

TEST_F(VintoDosBatchTest, EchoShowsEachLineWithThePromptUntilTurnedOff) {
    // The lines end in LF alone. With echo on, each is shown after a blank line and the prompt,
    // and an "@" line is not shown.
    WriteFile(root / "e.bat", "rem first\necho one\n@echo two\necho off\necho three\necho\necho on\necho four\n");
    // After "echo off", the lines are not shown. "echo" alone reports the state, and "echo on"
    // brings the prompt back for the next line.
    EXPECT_EQ(RunBatchFile("e.bat", ""),
              "\nC:\\>rem first\n"
              "\nC:\\>echo one\none\n"
              "two\n"
              "\nC:\\>echo off\n"
              "three\n"
              "ECHO is off\n"
              "\nC:\\>echo four\nfour\n");
}

TEST_F(VintoDosBatchTest, LinesLongerThanAReadAndALastLineWithoutNewlineRun) {
    // The file is read in large blocks: a line may straddle two of them, and text after the
    // last newline is a line too.
    std::string wide(70000, 'w');
    // 70000 bytes runs past one read block, and a lone CR in "echo a\rb" does not end the line.
    // "echo last" has no newline.
    WriteFile(root / "big.bat", "@echo off\r\necho " + wide + "\r\n\r\necho a\rb\necho last");
    EXPECT_EQ(RunBatchFile("big", ""), wide + "\na\rb\nlast\n");
}

TEST_F(VintoDosBatchTest, PauseWaitsForExactlyOneKey) {
    // As Vinto writes it for Wait: the command, then "@pause", each ended by CR LF.
    WriteFile(root / "w.bat", "echo working\r\n@pause\r\n");
    // The "x" after "w\n" is the one key pause takes. The rest of that input line, "echo next", is
    // read as the next command.
    EXPECT_EQ(Prompt("w\nxecho next\n"),
              "C:\\>w\n"
              "\nC:\\>echo working\nworking\n" +
                  std::string(PAUSE_TEXT) + "\n"
                  "\nC:\\>echo next\nnext\n\nC:\\>");
    // With no key to come, pause ends with the input.
    EXPECT_EQ(RunBatchFile("w.bat", "", ""), "\nC:\\>echo working\nworking\n" + std::string(PAUSE_TEXT) + "\n");
}

TEST_F(VintoDosBatchTest, GotoCallAndChaining) {
    // This file has echo on with "@" on its one line, so it prints only the inner line.
    WriteFile(root / "inner.bat", "@echo inner %1\n");
    // call returns to the caller, so "back" prints. A plain "inner b" hands control to inner for
    // good, so "echo never" never runs.
    WriteFile(root / "calls.bat", "@echo off\ncall inner a\necho back\ninner b\necho never\n");
    WriteFile(root / "lost.bat", "@echo off\ngoto nowhere\necho never\n");
    // This calls itself with no end, until the nesting limit stops it.
    WriteFile(root / "self.bat", "@call self\n");
    EXPECT_EQ(RunBatchFile("calls", ""), "inner a\nback\ninner b\n");
    EXPECT_EQ(RunBatchFile("lost", ""), "Label not found\n");
    std::string deep = RunBatchFile("self", "");
    // Only the message is checked, not the depth or the amount of output.
    EXPECT_NE(deep.find("Batch nesting too deep"), std::string::npos);
}

TEST_F(VintoDosBatchTest, EchoOffEndsWithTheBatchAndExitEndsTheSession) {
    WriteFile(root / "quiet.bat", "@echo off\necho quiet\n");
    WriteFile(root / "leave.bat", "@setlevel 4\n@exit\n@echo never\n");
    // After quiet.bat ends, echo is on again and the prompt shows for "echo after". exit inside
    // leave.bat ends the whole session, so the last "echo never" is not read.
    EXPECT_EQ(Prompt("quiet\necho after\nleave\necho never\n"),
              "C:\\>quiet\nquiet\n\nC:\\>echo after\nafter\n\nC:\\>leave\n");
    EXPECT_EQ(lastErrorLevel, 4);
}

// ---- Programs ----------------------------------------------------------------------------

TEST_F(VintoDosBatchTest, ProgramsByKind) {
    // This is a 0x40-byte image starting "MZ", of the kind the interpreter hands to dosbox.
    std::string dosExe(0x40, '\0');
    dosExe[0] = 'M';
    dosExe[1] = 'Z';
    std::string windowsExe = dosExe;
    // The byte at 0x3C holds 0x40, the image's length, so the appended "PE" and two NULs start at
    // exactly 0x40. That makes this the kind handed to wine.
    windowsExe[0x3C] = 0x40;
    windowsExe += "PE";
    windowsExe += std::string(2, '\0');
    WriteFile(root / "game.exe", dosExe);
    WriteFile(root / "tool.com", "\xB4\x4C\xCD\x21");
    WriteFile(root / "editor.exe", windowsExe);
    WriteFile(root / "plain.txt", "text");
    // This is a host script inside drive C. It is run through a DOS path, and its exit status 5
    // becomes the error level.
    WriteFile(root / "scripts" / "hello", "#!/bin/sh\nexit 5\n", true);
    // Neither dosbox nor wine is on the narrowed PATH, so each is reported as missing. Data files
    // and wildcards are no commands.
    const CommandCase cases[] = {
        {"game", "This machine cannot run DOS programs: dosbox is not installed\n"},
        {"tool", "This machine cannot run DOS programs: dosbox is not installed\n"},
        {"TOOL.COM", "This machine cannot run DOS programs: dosbox is not installed\n"},
        {"editor", "This machine cannot run Windows programs: wine is not installed\n"},
        {"plain.txt", "Bad command or file name\n"},
        {"plain", "Bad command or file name\n"},
        {"g*", "Bad command or file name\n"},
        {"scripts\\hello", ""},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        EXPECT_EQ(Run(cases[i].command), cases[i].output) << "row " << i << ": " << cases[i].command;
    }
    // The "scripts\hello" row runs last and leaves level 5.
    EXPECT_EQ(lastErrorLevel, 5);
    // Found along PATH, with or without ".exe", as the launcher finds host programs.
    Run("setlevel 9");
    EXPECT_EQ(lastErrorLevel, 9);
    // "SETLEVEL.EXE" finds bin/setlevel, which has no extension, so ".exe" is dropped in the
    // search.
    Run("SETLEVEL.EXE 8");
    EXPECT_EQ(lastErrorLevel, 8);
}

TEST_F(VintoDosBatchTest, HostProgramsGetHostPathsAndRunInTheCurrentDirectory) {
    // The fake writes its working directory to $1, then appends each further argument as one line
    // to $OUT, so argument boundaries can be read back.
    WriteFile(bin / "record", "#!/bin/sh\npwd > \"$1\"\nshift\nfor a in \"$@\"; do echo \"$a\" >> \"$OUT\"; done\n",
              true);
    fs::create_directories(root / "Work Dir");
    setenv("OUT", (root / "args.txt").c_str(), 1);
    WriteFile(root / "args.txt", "");
    Run("cd work dir");
    // The unquoted "C:\WORK DIR" splits at the blank into C:\WORK, converted to a host path, and
    // "DIR". "two words" loses its quotes and stays one argument. "..\args.txt" is resolved from
    // Work Dir to the host args.txt.
    EXPECT_EQ(Run("record C:\\pwd.txt C:\\WORK DIR \"two words\" plain ..\\args.txt"), "");
    EXPECT_EQ(ReadFile(root / "pwd.txt"), (root / "Work Dir").string() + "\n");
    EXPECT_EQ(ReadFile(root / "args.txt"),
              root.string() + "/WORK\n" + "DIR\ntwo words\nplain\n" + (root / "args.txt").string() + "\n");
    unsetenv("OUT");
}

// What the started programs write to this process's own standard output and errors (the
// terminal of a DOS window) while `run` runs.
std::string TerminalOutputOf(const std::function<void()>& run, const fs::path& capture) {
    // Anything buffered is flushed first, so it does not land in the capture file after
    // descriptors 1 and 2 are swapped.
    fflush(stdout);
    fflush(stderr);
    int savedOut = dup(1);
    int savedErr = dup(2);
    // O_CLOEXEC covers only this descriptor. The dup2 copies on 1 and 2 do not have it, so started
    // programs inherit them.
    int file = open(capture.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    dup2(file, 1);
    dup2(file, 2);
    // Once dup'ed onto 1 and 2, the original descriptor is no longer needed.
    close(file);
    run();
    // The saved descriptors are restored before reading the capture, so later output goes back to
    // the real terminal.
    dup2(savedOut, 1);
    dup2(savedErr, 2);
    close(savedOut);
    close(savedErr);
    return ReadFile(capture);
}

// dosbox and wine bring their own windows; the DOS window waits for them. Fakes record how
// they were started and chatter on both outputs as the real ones do.
TEST_F(VintoDosBatchTest, DosboxAndWineAreHandedTheProgramQuietly) {
    // These three variables are changed by this test alone. Saving them locally keeps them from
    // leaking into other tests.
    harness::SavedVariable savedRuntime("XDG_RUNTIME_DIR");
    harness::SavedVariable savedWineDebug("WINEDEBUG");
    harness::SavedVariable savedRecord("RECORD");
    fs::create_directories(root / "run");
    // The runtime directory gets only owner rights, the mode the private dosbox home is checked
    // for below.
    fs::permissions(root / "run", fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
    unsetenv("WINEDEBUG");
    setenv("RECORD", (root / "record.txt").c_str(), 1);
    // The fake records HOME, XDG_CONFIG_HOME, WINEDEBUG and each argument into $RECORD. It then
    // writes one line to stdout and one to stderr.
    const std::string recorder =
        "#!/bin/sh\n"
        "{ echo \"HOME=$HOME CONFIG=$XDG_CONFIG_HOME WINEDEBUG=$WINEDEBUG\"; for a in \"$@\"; do echo \"[$a]\"; done; }"
        " > \"$RECORD\"\n"
        "echo chatter on the output; echo chatter on the errors >&2\n";
    WriteFile(bin / "dosbox", recorder, true);
    WriteFile(bin / "wine", recorder, true);
    std::string dosExe(0x40, '\0');
    dosExe[0] = 'M';
    dosExe[1] = 'Z';
    std::string windowsExe = dosExe;
    windowsExe[0x3C] = 0x40;
    windowsExe += std::string("PE\0\0", 4);
    WriteFile(root / "games" / "game.exe", dosExe);
    WriteFile(root / "editor.exe", windowsExe);
    WriteFile(root / "wait.bat", "C:\\games\\game /x\r\n@pause\r\n");
    // dosbox gets a home of its own under the runtime directory, with its config inside it.
    const std::string privateHome = (root / "run" / "vinto" / "dosbox").string();
    // The program's directory is mounted as C:, and the program is started by its file name plus
    // the arguments. An "-c EXIT" or "-c PAUSE" pair follows, checked per case below.
    const std::string dosboxStart = "HOME=" + privateHome + " CONFIG=" + privateHome + "/config WINEDEBUG=\n" +
                                    "[-c]\n[MOUNT C \"" + (root / "games").string() + "\"]\n[-c]\n[C:]\n[-c]\n" +
                                    "[game.exe /x]\n";

    std::string shown;
    std::string terminal = TerminalOutputOf([&] { shown = Run("games\\game /x"); }, root / "out1");
    EXPECT_EQ(shown, "");
    EXPECT_EQ(terminal, "") << "dosbox's chatter reached the DOS window";
    // Without a pause after the program, only EXIT follows.
    EXPECT_EQ(ReadFile(root / "record.txt"), dosboxStart + "[-c]\n[EXIT]\n") << "no Wait: the window closes at the end";

    // Wait on: the batch's pause is made in dosbox's own window, with the program's screen.
    terminal = TerminalOutputOf([&] { shown = RunBatchFile("C:\\wait.bat", "", "k"); }, root / "out2");
    EXPECT_EQ(terminal, "");
    // The batch's "@pause" becomes a PAUSE command inside dosbox, so the DOS window shows no pause
    // text of its own.
    EXPECT_EQ(ReadFile(root / "record.txt"), dosboxStart + "[-c]\n[PAUSE]\n[-c]\n[EXIT]\n");
    EXPECT_EQ(shown.find(PAUSE_TEXT), std::string::npos) << "the key is asked for twice";
    EXPECT_TRUE(fs::is_directory(privateHome));
    // Only the permission bits are compared. The private home must be owner-only.
    EXPECT_EQ(fs::status(privateHome).permissions() & fs::perms::all, fs::perms::owner_all);

    // wine: the program's own output shows; wine's debugging chatter is turned off.
    terminal = TerminalOutputOf([&] { shown = Run("editor a"); }, root / "out3");
    // wine's output reaches the terminal, unlike dosbox's. HOME and XDG_CONFIG_HOME are passed
    // through unchanged, and WINEDEBUG defaults to "-all".
    EXPECT_EQ(terminal, "chatter on the output\nchatter on the errors\n");
    EXPECT_EQ(ReadFile(root / "record.txt"), "HOME=" + std::string(getenv("HOME") ? getenv("HOME") : "") +
                                                 " CONFIG=" + (getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "") +
                                                 " WINEDEBUG=-all\n[" + (root / "editor.exe").string() + "]\n[a]\n");
    // A WINEDEBUG the user set is passed on as is rather than replaced.
    setenv("WINEDEBUG", "+relay", 1);
    TerminalOutputOf([&] { Run("editor"); }, root / "out4");
    EXPECT_NE(ReadFile(root / "record.txt").find("WINEDEBUG=+relay"), std::string::npos) << "the user's own choice";
}

// ---- PIF files ---------------------------------------------------------------------------

struct PifCase {
    // This is a row name for failure messages, and the raw bytes to write as the .pif file.
    const char* label;
    std::string image;
    bool ok;
    // This holds the fields expected when ok, listed as program, parameters, directory, title.
    pif::PifInfo info;
};

TEST_F(VintoDosTest, PifReaderTakesTheBasicSectionAndRefusesDamage) {
    // 30 characters fill the title area exactly. The full title must still read back whole.
    std::string full30(30, 'T');
    std::string program63(63, 'P');
    // These are the same basic fields followed by more data. The reader must ignore whatever
    // follows.
    std::string withExtension = PifImage("Editor", "C:\\DOS\\EDIT.COM", "C:\\DOCS", "/H readme.txt") +
                                std::string("MICROSOFT PIFEX\0", 16) + std::string(0x200, '\x01');
    const PifCase cases[] = {
        {"plain", PifImage("Editor", "C:\\DOS\\EDIT.COM", "C:\\DOCS", "/H readme.txt"), true,
         {"C:\\DOS\\EDIT.COM", "/H readme.txt", "C:\\DOCS", "Editor"}},
        {"with further sections", withExtension, true, {"C:\\DOS\\EDIT.COM", "/H readme.txt", "C:\\DOCS", "Editor"}},
        {"blank padded fields", PifImage("  Padded  ", "GAME.EXE   ", "", "  "), true, {"GAME.EXE", "", "", "Padded"}},
        {"title of full width", PifImage(full30, "A.COM", "", ""), true, {"A.COM", "", "", full30}},
        {"program of 62", PifImage("", std::string(62, 'P'), "", ""), true,
         {std::string(62, 'P'), "", "", ""}},
        {"too short", PifImage("t", "A.COM", "", "").substr(0, 0x170), false, {}},
        {"empty", "", false, {}},
        {"no program", PifImage("t", "", "C:\\", ""), false, {}},
        {"blank program", PifImage("t", "   ", "C:\\", ""), false, {}},
        {"program unterminated", PifImage("t", program63, "", ""), false, {}},
        {"directory unterminated", PifImage("t", "A.COM", std::string(64, 'D'), ""), false, {}},
        {"parameters unterminated", PifImage("t", "A.COM", "", std::string(64, 'X')), false, {}},
    };
    for (const PifCase& row : cases) {
        fs::path file = root / "case.pif";
        WriteFile(file, row.image);
        pif::PifInfo info;
        // A sentinel lets the check confirm that a refused file leaves the output unchanged.
        info.program = "untouched";
        EXPECT_EQ(pif::ReadPif(file.string(), &info), row.ok) << row.label;
        if (!row.ok) {
            EXPECT_EQ(info.program, "untouched") << row.label;
            continue;
        }
        EXPECT_EQ(info.program, row.info.program) << row.label;
        EXPECT_EQ(info.parameters, row.info.parameters) << row.label;
        EXPECT_EQ(info.directory, row.info.directory) << row.label;
        EXPECT_EQ(info.title, row.info.title) << row.label;
    }
    pif::PifInfo info;
    EXPECT_FALSE(pif::ReadPif((root / "missing.pif").string(), &info));
    // Both a missing path and a directory make ReadPif return false.
    EXPECT_FALSE(pif::ReadPif(root.string(), &info));
}

TEST_F(VintoDosBatchTest, PifRunsItsProgramInItsDirectory) {
    WriteFile(root / "sub" / "show.bat", "@echo %1 %2\n@cd\n");
    // The PIF names a batch file in C:\SUB, with "first" as its parameters.
    WriteFile(root / "show.pif", PifImage("Show", "C:\\SUB\\SHOW.BAT", "C:\\SUB", "first"));
    // This is three bytes, far too short to be read as a PIF.
    WriteFile(root / "broken.pif", "PIF");
    // "show" finds show.pif. Its parameters come before the typed tail, so %1 is first and %2
    // second. cd shows C:\SUB, because the program runs in the PIF's directory.
    EXPECT_EQ(Run("show second"), "first second\nC:\\SUB\n");
    // A .pif that cannot be read gives its own message rather than "Bad command or file name".
    EXPECT_EQ(Run("C:\\broken"), "Invalid program information file\n");
}

// ---- The DOS window ----------------------------------------------------------------------

TEST_F(VintoDosTest, DosWindowRunsTheInterpreterInATerminal) {
    // Fake terminals with TERMINAL unset leave xterm as the one chosen, and a fake vinto-dos is
    // found in bin.
    WriteFile(bin / "my-term", "#!/bin/sh\n", true);
    WriteFile(bin / "xterm", "#!/bin/sh\n", true);
    WriteFile(bin / "vinto-dos", "#!/bin/sh\n", true);
    fs::create_directories(root / "docs");
    fs::create_directories(root / "d");
    ASSERT_TRUE(dos::MapDrive(3, (root / "d").string()));
    ASSERT_EQ(dos::ChangeDir("C:\\docs"), 0);

    platform::DosWindowStart request;
    request.commandLine = "command.com /c dir /w";
    request.dosDirectory = "C:\\docs";
    // Each entry is a drive letter, its host directory and its current DOS directory. Each becomes
    // one "--drive L=host=dir" argument.
    request.drives = {{'C', root.string(), "\\docs"}, {'D', (root / "d").string(), "\\"}};

    struct WindowCase {
        platform::DosWindowStart::Kind kind;
        const char* target;
        const char* tail;
        const char* title;
        std::vector<std::string> task;
    };
    // A command runs with "/c", and a batch, program or PIF with its path and tail. The tail loses
    // its leading blanks but keeps inner ones. A prompt adds nothing after the title.
    const WindowCase cases[] = {
        {platform::DosWindowStart::COMMAND, "dir /w", "", "", {"/c", "dir /w"}},
        {platform::DosWindowStart::BATCH, "C:\\RUN.BAT", "  one  two", "", {"C:\\RUN.BAT", "one  two"}},
        {platform::DosWindowStart::PROGRAM, "C:\\GAME.EXE", "", "", {"C:\\GAME.EXE"}},
        {platform::DosWindowStart::PIF, "C:\\DOS\\EDIT.COM", " x", "Editor", {"C:\\DOS\\EDIT.COM", "x"}},
        {platform::DosWindowStart::PROMPT, "", "", "", {}},
    };
    for (const WindowCase& row : cases) {
        request.kind = row.kind;
        request.target = row.target;
        request.tail = row.tail;
        request.title = row.title;
        platform::ProgramStart start;
        ASSERT_TRUE(platform::MakeDosWindowStart(request, &start)) << row.target;
        // The terminal's "-e" is followed by vinto-dos's host path, the drives, the current
        // directory and the title. An empty title becomes "Vinto-DOS".
        std::vector<std::string> expected = {"xterm", "-e", (bin / "vinto-dos").string(),
                                             "--drive", "C=" + root.string() + "=\\docs",
                                             "--drive", "D=" + (root / "d").string() + "=\\",
                                             "--cd", "C:\\docs", "--title", *row.title ? row.title : "Vinto-DOS"};
        expected.insert(expected.end(), row.task.begin(), row.task.end());
        EXPECT_EQ(start.argv, expected) << row.target;
        EXPECT_EQ(start.hostPath, (bin / "xterm").string());
        // The terminal starts in the host form of dosDirectory, C:\docs.
        EXPECT_EQ(start.hostDirectory, (root / "docs").string());
        EXPECT_EQ(start.commandLine, request.commandLine);
    }

    // A window of a line keeps its place, and a taken batch file travels with it.
    request.kind = platform::DosWindowStart::BATCH;
    request.target = "C:\\VINTOBT.BAT";
    request.tail = "";
    request.title = "";
    request.batchTaken = true;
    request.batchText = "del *.doc\r\n@pause\r\n";
    platform::ProgramStart ordered;
    // The third argument gives this window's token and the tokens of earlier windows to wait
    // after.
    ASSERT_TRUE(platform::MakeDosWindowStart(request, &ordered, {"/run/w2", {"/run/w0", "/run/w1"}}));
    // The last 9 arguments are the token, two waits, the batch text, and the batch path, which
    // replaces the usual task.
    std::vector<std::string> task(ordered.argv.end() - 9, ordered.argv.end());
    EXPECT_EQ(task, (std::vector<std::string>{"--token", "/run/w2", "--after", "/run/w0", "--after", "/run/w1",
                                              "--batch-text", request.batchText, "C:\\VINTOBT.BAT"}));
    request.batchTaken = false;

    // $TERMINAL comes first; without any terminal the window cannot open.
    setenv("TERMINAL", "my-term", 1);
    platform::ProgramStart start;
    ASSERT_TRUE(platform::MakeDosWindowStart(request, &start));
    EXPECT_EQ(start.hostPath, (bin / "my-term").string());
    fs::remove(bin / "my-term");
    fs::remove(bin / "xterm");
    // With no terminal on PATH, no start can be made, and opening reports EXEC_NO_TERMINAL.
    EXPECT_FALSE(platform::MakeDosWindowStart(request, &start));
    EXPECT_EQ(platform::OpenDosWindow(request), static_cast<UINT>(EXEC_NO_TERMINAL));
}

// Polls for a condition that other processes bring about; false when it does not come.
bool Eventually(const std::function<bool()>& condition) {
    // This tries up to 1000 times 10 ms, about ten seconds. One last check after the final sleep
    // catches a condition that came at the end.
    for (int i = 0; i < 1000; i++) {
        if (condition()) return true;
        usleep(10000);
    }
    return condition();
}

// The race that deleted files: with Wait on a line "copy ; del" starts two windows, each of
// which used to read the one batch file only after the next command had rewritten it. Real
// windows here: a terminal that runs vinto-dos at once, the copy's window held at its pause.
TEST_F(VintoDosTest, TheWindowsOfALineRunTheirOwnCommandsInOrder) {
    harness::SavedVariable savedRuntime("XDG_RUNTIME_DIR");
    fs::create_directories(root / "run");
    fs::permissions(root / "run", fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
    WriteFile(root / "a.doc", "A");
    WriteFile(root / "b.doc", "B");
    fs::create_directories(root / "backup");
    fs::path held = root / "held";
    ASSERT_EQ(mkfifo(held.c_str(), 0600), 0);
    // Opened for read and write, this end holds the FIFO open, so the copy window's pause waits
    // until a byte is written here.
    int key = open(held.c_str(), O_RDWR);
    ASSERT_GE(key, 0);
    fs::create_directories(root / "out");
    // The fake terminal drops "-e" and runs the rest at once. A window whose arguments contain
    // "copy" reads keys from the FIFO. Any other window reads /dev/null, and each writes its
    // output to its own file in out.
    WriteFile(bin / "xterm",
              "#!/bin/sh\n[ \"$1\" = -e ] && shift\ncase \"$*\" in\n"
              "*copy*) exec \"$@\" <" + held.string() + " >" + (root / "out" / "copy").string() + " 2>&1 ;;\n"
              "*) exec \"$@\" </dev/null >" + (root / "out" / "del").string() + " 2>&1 ;;\nesac\n",
              true);
    // vinto-dos is the real program behind a link, so this test drives real windows.
    fs::create_symlink(VINTO_DOS_BINARY, bin / "vinto-dos");

    platform::DosWindowStart request;
    request.kind = platform::DosWindowStart::BATCH;
    request.target = "C:\\VINTOBT.BAT";
    request.dosDirectory = "C:\\";
    request.drives = {{'C', root.string(), "\\"}};
    // Both windows share this line number. The second is opened while the first is still running.
    request.line = 7;
    request.batchTaken = true;
    request.batchText = "copy *.doc backup\r\n@pause\r\n";
    // Values of 32 and above are taken as success. Each window receives its own batch text with
    // the request.
    ASSERT_GE(platform::OpenDosWindow(request), 32u);
    request.batchText = "del *.doc\r\n@pause\r\n";
    ASSERT_GE(platform::OpenDosWindow(request), 32u);

    // The del window must report that it waits, and only after that does the copy complete.
    EXPECT_TRUE(Eventually([&] { return ReadFile(root / "out" / "del").find("Waiting for") != std::string::npos; }))
        << "the del waits while the copy's window is open";
    EXPECT_TRUE(Eventually([&] { return fs::exists(root / "backup" / "b.doc"); })) << "the copy ran";
    EXPECT_TRUE(fs::exists(root / "a.doc") && fs::exists(root / "b.doc")) << "the del has not run yet";
    // One byte ends the copy window's pause. Closing the descriptor then leaves the FIFO without a
    // writer.
    ASSERT_EQ(write(key, "k", 1), 1);
    close(key);
    EXPECT_TRUE(Eventually([&] { return !fs::exists(root / "a.doc") && !fs::exists(root / "b.doc"); }))
        << "the del ran once the copy's window ended";
    EXPECT_EQ(ReadFile(root / "backup" / "a.doc"), "A");
    // run/vinto must end empty, so each window removed whatever it created there.
    EXPECT_TRUE(Eventually([&] { return fs::is_empty(root / "run" / "vinto"); })) << "every place was given up";
}

// A window waits only for earlier windows that may still run: one that holds its place,
// or one whose terminal may still be starting it; not for one that ended, even killed.
TEST_F(VintoDosTest, AWindowWaitsOnlyForEarlierWindowsThatMayStillRun) {
    // "held" is held by this process through HoldPlace for the whole loop. A window waits on a
    // held place.
    const std::string held = (root / "held").string();
    WriteFile(held, "");
    int holder = vdos::HoldPlace(held);
    ASSERT_GE(holder, 0);
    // The "killed" token has content, while "starting" is empty and fresh. "never" is empty but
    // stamped 60 seconds old, and "gone" does not exist.
    WriteFile(root / "killed", "1");
    WriteFile(root / "starting", "");
    WriteFile(root / "never", "");
    struct timespec old[2] = {{time(nullptr) - 60, 0}, {time(nullptr) - 60, 0}};
    utimensat(AT_FDCWD, (root / "never").c_str(), old, 0);
    struct Case {
        const char* token;
        bool waits;
    };
    const Case cases[] = {{"gone", false}, {"killed", false}, {"never", false}, {"starting", true}, {"held", true}};
    for (const Case& c : cases) {
        volatile std::sig_atomic_t interrupted = 0;
        bool waited = false;
        // The user gives up waiting at once: the task must then not run.
        bool turn = vdos::WaitForEarlier({(root / c.token).string()}, &interrupted, [&] {
            waited = true;
            interrupted = 1;
        });
        EXPECT_EQ(waited, c.waits) << c.token;
        EXPECT_EQ(turn, !c.waits) << c.token;
    }
    // This gives up the place and removes its file.
    vdos::LeavePlace(held, holder);
    EXPECT_FALSE(fs::exists(held)) << "a window gives its place up at its end";
}

// ---- The program itself, through its standard input and output ----------------------------

// Runs vinto-dos with the arguments, the input on its standard input; its output and status.
std::string RunProgram(const fs::path& dir, const std::vector<std::string>& args, const std::string& input,
                       int* status) {
    fs::path in = dir / "stdin.txt";
    fs::path out = dir / "stdout.txt";
    WriteFile(in, input);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input comes from a file holding the scripted input, and standard output goes to a
    // file. Standard error stays this process's own.
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> all = {VINTO_DOS_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into all's strings, which must outlive posix_spawn. data() gives the non-const
    // char* it requires.
    for (std::string& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    int rc = posix_spawn(&child, VINTO_DOS_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // A failed spawn returns text that cannot equal any expected output, so the comparison fails
    // with a readable message.
    if (rc != 0) return "spawn failed";
    int wait = 0;
    waitpid(child, &wait, 0);
    *status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
    std::string output = ReadFile(out);
    fs::remove(in);
    fs::remove(out);
    return output;
}

TEST_F(VintoDosBatchTest, TheProgramTakesDrivesDirectoryAndTask) {
    fs::create_directories(root / "c" / "Home" / "Ann");
    fs::create_directories(root / "d" / "data");
    WriteFile(root / "c" / "Home" / "Ann" / "go.bat", "@echo go %1 %2\r\n@setlevel 3\r\n@pause\r\n");
    // A drive argument is "letter=host directory=current DOS directory", so C: starts in \Home.
    std::string c = "C=" + (root / "c").string() + "=\\Home";
    std::string d = "D=" + (root / "d").string() + "=\\data";
    int status = -1;
    // "/c cd" prints the starting directory in capitals and exits with 0.
    EXPECT_EQ(RunProgram(root, {"--drive", c, "--drive", d, "/c", "cd"}, "", &status), "C:\\HOME\n");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(RunProgram(root, {"--drive", c, "--drive", d, "--cd", "D:\\", "/c", "cd", "c:"}, "", &status),
              "C:\\HOME\n");
    // go.bat is found in the --cd directory. "one  two" gives %1 one and %2 two, and "k" answers
    // the pause. The exit status is the level from setlevel 3.
    EXPECT_EQ(RunProgram(root, {"--drive", c, "--drive", d, "--cd", "C:\\Home\\Ann", "go.bat", "one  two"}, "k",
                         &status),
              "go one two\n" + std::string(PAUSE_TEXT) + "\n");
    EXPECT_EQ(status, 3);
    // With no task, vinto-dos reads commands from standard input until exit. The status is the
    // level set last, 6.
    EXPECT_EQ(RunProgram(root, {"--drive", c, "--drive", d}, "cd ann\nd:\nsetlevel 6\nexit\n", &status),
              "C:\\HOME>cd ann\n\nC:\\HOME\\ANN>d:\n\nD:\\DATA>setlevel 6\n\nD:\\DATA>exit\n");
    EXPECT_EQ(status, 6);
    // With only C: mapped, an unknown command gives the usual message.
    EXPECT_EQ(RunProgram(root, {"--drive", c, "/c", "nothing"}, "", &status), "Bad command or file name\n");
}

}  // namespace
