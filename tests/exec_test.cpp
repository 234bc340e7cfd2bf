// WinExec and LoadModule: where they find a program, what they take it for and what they
// hand the backend; and the real host start with its descriptors, session and reaping.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/kernel/dos_layer.h"
#include "platform/kernel/spawn.h"
#include "platform/win16.h"
#include "tests/support/harness.h"

namespace {

namespace fs = std::filesystem;

const char* const SCRIPT = "#!/bin/sh\nexit 0\n";

// A DOS program header with its new-header offset at 0x3C, and what lies there.
std::string ExeImage(uint32_t newHeaderOffset, const std::string& newHeader) {
    // The image is 0x40 bytes with "MZ" first and the little-endian offset in bytes 0x3C to 0x3F,
    // so 0x1000 is written as 00 10 00 00. With an empty newHeader nothing is appended:
    // farhead.exe then points past its own end, and an offset of 0 gives the plain DOS program
    // dosprog.exe.
    std::string image(0x40, '\0');
    image[0] = 'M';
    image[1] = 'Z';
    for (int i = 0; i < 4; i++) image[0x3C + i] = static_cast<char>((newHeaderOffset >> (8 * i)) & 0xFF);
    // The image is padded with zeros up to the offset and the header goes there, so the offset
    // must be at least 0x40. A smaller one would cut off the offset field itself.
    if (!newHeader.empty()) {
        image.resize(newHeaderOffset, '\0');
        image += newHeader;
    }
    return image;
}

// An "NE" header whose target-system byte (0x36) is os: 1 OS/2, 2 Windows.
std::string NeHeader(char os) {
    // Zero-filled, so every byte but the signature and the system byte reads as 0.
    std::string header(0x40, '\0');
    header[0] = 'N';
    header[1] = 'E';
    header[0x36] = os;
    return header;
}

// The basic section of a PIF: title, program, start directory, parameters.
std::string PifImage(const std::string& title, const std::string& program, const std::string& directory,
                     const std::string& parameters) {
    // Fields are written into a zeroed buffer without terminators, so each one ends at the next
    // zero byte. The title is blank-padded to exactly 30 characters, so titles are at most 30
    // long. The plain.pif row expects an empty title from 30 blanks.
    std::string image(0x171, '\0');
    std::string paddedTitle = title + std::string(30 - title.size(), ' ');
    image.replace(0x02, 30, paddedTitle);
    image.replace(0x24, program.size(), program);
    image.replace(0x65, directory.size(), directory);
    image.replace(0xA5, parameters.size(), parameters);
    return image;
}

// A temporary directory as drive D:, current directory D:\work, the Windows directory
// D:\config\vinto and PATH holding D:\bin. Every kind of program file lies ready.
class ExecTest : public harness::WorkDriveTest {
protected:
    // The third Write argument marks a file executable. The program files mostly have no
    // extension, yet rows such as "TOOL.EXE" still find bin/tool.
    void WriteFiles() override {
        // Programs with windows start on their own; console programs need a DOS window.
        const std::string windowed = harness::WindowedScript();
        drive.Write("bin/tool", windowed, true);
        drive.Write("bin/local", windowed, true);
        drive.Write("work/local", windowed, true);
        drive.Write("work/My Tool", windowed, true);
        drive.Write("config/vinto/winonly", windowed, true);
        // Without a window, lister is started in a DOS window, not as a host program.
        drive.Write("bin/lister", SCRIPT, true);
        // Written in upper case, but the row "run.bat" still finds it, so the lookup ignores case.
        drive.Write("work/RUN.BAT", "@echo off\r\n");
        drive.Write("work/game.com", std::string(16, '\x90'));
        drive.Write("work/dosprog.exe", ExeImage(0, ""));
        // Too short to hold the offset at 0x3C, yet the rows still take it for a DOS program.
        drive.Write("work/short.exe", "MZ");
        drive.Write("work/farhead.exe", ExeImage(0x1000, ""));
        drive.Write("work/winprog.exe", ExeImage(0x40, NeHeader(2)));
        drive.Write("work/winpe.exe", ExeImage(0x80, std::string("PE\0\0", 4)));
        drive.Write("work/os2prog.exe", ExeImage(0x40, NeHeader(1)));
        drive.Write("work/os2lx.exe", ExeImage(0x40, "LX"));
        drive.Write("work/readme.txt", "words\n");
        drive.Write("work/app.pif", PifImage("App Window", "C:\\APPS\\APP.EXE", "C:\\APPS", "/q"));
        drive.Write("work/plain.pif", PifImage("", "EDIT.COM", "", ""));
        // Shorter than the basic section, so it answers 14.
        drive.Write("work/bad.pif", "short");
        // A directory with a program's name, which the rows treat as not found (2).
        drive.MakeDir("work/folder.exe");
    }
};

// What one start should have handed the backend.
struct Expected {
    // Only the fields of the chosen kind are compared; the others keep their defaults.
    enum What { NOTHING, HOST, DOS } what = NOTHING;
    std::string hostPath;           // HOST: below the drive's root
    std::vector<std::string> argv;  // HOST
    platform::DosWindowStart::Kind kind = platform::DosWindowStart::PROMPT;  // DOS
    std::string target;                                                       // DOS
    std::string tail;                                                         // DOS
    // The fixture's current directory, which PIF rows replace with the PIF's own directory.
    std::string dosDirectory = "D:\\work";                                    // DOS
    std::string title;                                                        // DOS
};

Expected Nothing() { return Expected(); }

Expected Host(const std::string& hostPath, std::vector<std::string> argv) {
    Expected expected;
    expected.what = Expected::HOST;
    expected.hostPath = hostPath;
    expected.argv = std::move(argv);
    return expected;
}

Expected Dos(platform::DosWindowStart::Kind kind, const std::string& target, const std::string& tail,
             const std::string& directory = "D:\\work", const std::string& title = "") {
    Expected expected;
    expected.what = Expected::DOS;
    expected.kind = kind;
    expected.target = target;
    expected.tail = tail;
    expected.dosDirectory = directory;
    expected.title = title;
    return expected;
}

// Brackets keep word boundaries visible, so {"x y"} and {"x", "y"} differ, and so do no words ("")
// and one empty word ("[]").
std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += "[" + word + "]";
    return text;
}

// Compares what the backend was asked to start with one expected start (or none).
void CheckStarts(const std::string& label, const std::string& root, const Expected& expected) {
    SCOPED_TRACE(label);
    const std::vector<platform::ProgramStart>& programs = headless::Programs();
    const std::vector<platform::DosWindowStart>& windows = headless::DosWindows();
    // Exactly one start of the expected kind and none of the other, so a row that falls through to
    // the wrong backend fails here.
    ASSERT_EQ(programs.size(), expected.what == Expected::HOST ? 1u : 0u);
    ASSERT_EQ(windows.size(), expected.what == Expected::DOS ? 1u : 0u);
    if (expected.what == Expected::HOST) {
        // Host paths are compared below the temporary root. The start directory is always
        // root/work, the drive's current directory.
        EXPECT_EQ(programs[0].hostPath, root + expected.hostPath);
        EXPECT_EQ(Joined(programs[0].argv), Joined(expected.argv));
        EXPECT_EQ(programs[0].hostDirectory, root + "/work");
    }
    if (expected.what == Expected::DOS) {
        EXPECT_EQ(windows[0].kind, expected.kind);
        EXPECT_EQ(windows[0].target, expected.target);
        EXPECT_EQ(windows[0].tail, expected.tail);
        EXPECT_EQ(windows[0].dosDirectory, expected.dosDirectory);
        EXPECT_EQ(windows[0].title, expected.title);
    }
}

struct WinExecCase {
    const char* commandLine;
    UINT result;
    Expected start;
};

TEST_F(ExecTest, WinExecFindsAndStartsEachKindOfProgram) {
    using K = platform::DosWindowStart;
    // The rows pin down the search and the answers. The current directory comes before the Windows
    // directory and PATH. Quotes group words, and "" vanishes inside a word. A missing directory
    // or drive answers 3; a missing file, a wildcard, a directory or an empty line answers 2. Text
    // files and NE-Windows or PE images answer 11, OS/2 NE and LX images 12, and a short PIF 14. A
    // PIF start puts its parameters before the line's tail. command.com /c carries the rest as its
    // command, and a bare COMMAND.COM or an absent DOSPRMPT.PIF opens a prompt.
    const std::vector<WinExecCase> cases = {
        {"tool a b", 33, Host("/bin/tool", {"tool", "a", "b"})},
        {"TOOL.EXE", 33, Host("/bin/tool", {"tool"})},
        {"local", 33, Host("/work/local", {"local"})},  // current directory before PATH
        {"winonly", 33, Host("/config/vinto/winonly", {"winonly"})},
        {"\"My Tool\" \"x y\" z\"\"w", 33, Host("/work/My Tool", {"My Tool", "x y", "zw"})},
        {"D:\\BIN\\tool x", 33, Host("/bin/tool", {"tool", "x"})},
        {"  tool   spaced  out ", 33, Host("/bin/tool", {"tool", "spaced", "out"})},
        {"D:\\nodir\\tool", 3, Nothing()},
        {"Q:\\tool", 3, Nothing()},
        {"D:\\bin\\missing", 2, Nothing()},
        {"missing", 2, Nothing()},
        {"*.exe", 2, Nothing()},
        {"folder.exe", 2, Nothing()},
        {"", 2, Nothing()},
        {"readme.txt", 11, Nothing()},
        {"winprog.exe", 11, Nothing()},
        {"winpe.exe", 11, Nothing()},
        {"os2prog.exe", 12, Nothing()},
        {"os2lx.exe", 12, Nothing()},
        {"bad.pif", 14, Nothing()},
        {"lister -l x", 33, Dos(K::PROGRAM, "D:\\bin\\lister", "-l x")},
        {"run.bat one two", 33, Dos(K::BATCH, "D:\\work\\RUN.BAT", "one two")},
        {"game.com", 33, Dos(K::PROGRAM, "D:\\work\\game.com", "")},
        {"dosprog.exe /x", 33, Dos(K::PROGRAM, "D:\\work\\dosprog.exe", "/x")},
        {"DOSPROG", 33, Dos(K::PROGRAM, "D:\\work\\dosprog.exe", "")},
        {"short.exe", 33, Dos(K::PROGRAM, "D:\\work\\short.exe", "")},
        {"farhead.exe", 33, Dos(K::PROGRAM, "D:\\work\\farhead.exe", "")},
        {"app.pif more", 33, Dos(K::PIF, "C:\\APPS\\APP.EXE", "/q more", "C:\\APPS", "App Window")},
        {"APP.PIF", 33, Dos(K::PIF, "C:\\APPS\\APP.EXE", "/q", "C:\\APPS", "App Window")},
        {"plain.pif x", 33, Dos(K::PIF, "EDIT.COM", "x")},
        {"command.com /c dir *.txt", 33, Dos(K::COMMAND, "dir *.txt", "")},
        {"COMMAND.COM /C ver", 33, Dos(K::COMMAND, "ver", "")},
        {"COMMAND.COM", 33, Dos(K::PROMPT, "", "")},
        {"DOSPRMPT.PIF", 33, Dos(K::PROMPT, "", "")},
    };
    for (size_t i = 0; i < cases.size(); i++) {
        const WinExecCase& row = cases[i];
        std::string label = "row " + std::to_string(i) + ": " + row.commandLine;
        // Clearing before each row leaves the logs holding only this row's starts and calls.
        headless::ClearLogs();
        EXPECT_EQ(WinExec(row.commandLine, SW_SHOWNORMAL), row.result) << label;
        CheckStarts(label, root, row.start);
        // WinExec is logged once per call, with the command line unchanged and the code returned.
        std::vector<platform::CallRecord> calls = headless::CallsNamed("WinExec");
        ASSERT_EQ(calls.size(), 1u) << label;
        EXPECT_EQ(calls[0].detail, row.commandLine) << label;
        EXPECT_EQ(calls[0].result, static_cast<LONG>(row.result)) << label;
    }
}

struct LoadModuleCase {
    const char* name;
    const char* tail;
    UINT result;
    Expected start;
};

TEST_F(ExecTest, LoadModuleStartsHostProgramsAndRefusesDosOnes) {
    // LoadModule starts only host programs. Every DOS kind (batch, COM, DOS EXE, PIF, COMMAND.COM)
    // answers 11 instead of opening a DOS window. The name may be quoted or hold a blank, the tail
    // starts with its separating blank, and a CR ends the tail.
    const std::vector<LoadModuleCase> cases = {
        {"tool.exe", " a \"b c\"", 33, Host("/bin/tool", {"tool", "a", "b c"})},
        {"TOOL", "", 33, Host("/bin/tool", {"tool"})},
        {"My Tool", " -v", 33, Host("/work/My Tool", {"My Tool", "-v"})},
        {"\"My Tool\"", "", 33, Host("/work/My Tool", {"My Tool"})},
        {"tool.exe", " x\ry", 33, Host("/bin/tool", {"tool", "x"})},  // a DOS tail ends at CR
        {"dosprog.exe", " x", 11, Nothing()},
        {"lister", " -l", 11, Nothing()},
        {"game.com", "", 11, Nothing()},
        {"RUN.BAT", "", 11, Nothing()},
        {"app.pif", "", 11, Nothing()},
        {"readme.txt", "", 11, Nothing()},
        {"winprog.exe", "", 11, Nothing()},
        {"COMMAND.COM", "", 11, Nothing()},
        {"os2lx.exe", "", 12, Nothing()},
        {"missing.exe", "", 2, Nothing()},
        {"D:\\nodir\\x.exe", "", 3, Nothing()},
    };
    for (size_t i = 0; i < cases.size(); i++) {
        const LoadModuleCase& row = cases[i];
        std::string label = "row " + std::to_string(i) + ": " + row.name;
        headless::ClearLogs();
        std::string tail = row.tail;
        // The show block as LOADPARAMS expects it: a count of 2, then the show command.
        UINT show[2] = {2, SW_SHOWNORMAL};
        // The fields are environment 0, the command tail, the show block and a null reserved
        // pointer. The tail string outlives the call.
        LOADPARAMS params = {0, tail.data(), show, nullptr};
        EXPECT_EQ(LoadModule(row.name, &params), row.result) << label;
        CheckStarts(label, root, row.start);
        std::vector<platform::CallRecord> calls = headless::CallsNamed("LoadModule");
        ASSERT_EQ(calls.size(), 1u) << label;
        // The log keeps the name and the tail up to the first CR, joined by "|". Without a CR,
        // find gives npos and the whole tail is kept.
        std::string recordedTail = tail.substr(0, tail.find('\r'));
        EXPECT_EQ(calls[0].detail, std::string(row.name) + "|" + recordedTail) << label;
        EXPECT_EQ(calls[0].result, static_cast<LONG>(row.result)) << label;
    }
}

// The loader, asked for a name straight after a search found it along PATH, starts what it
// would have found alone: the Windows directory comes before PATH, and a PATH changed in
// between is searched afresh.
TEST_F(ExecTest, LoadModuleAfterASearchFindsWhatItWouldAlone) {
    struct Case {
        const char* label;
        const char* alsoWritten;  // another program file named tool, "" for none
        const char* pathAfter;    // PATH set between the search and the loader, "" to keep it
        const char* started;
    };
    const Case cases[] = {
        {"found along PATH", "", "", "/bin/tool"},
        {"also in the Windows directory", "config/vinto/tool", "", "/config/vinto/tool"},
        {"PATH changed in between", "other/tool", "/other", "/other/tool"},
    };
    for (const Case& c : cases) {
        // The extra tool is written before the search, so it is the loader's own lookup order that
        // picks it.
        if (*c.alsoWritten) drive.Write(c.alsoWritten, harness::WindowedScript(), true);
        char found[128] = "";
        // Only the search's success is checked. The name it found is not used, and the loader must
        // not simply reuse it.
        ASSERT_EQ(DosSearchFile("tool.exe", found, sizeof found), 0) << c.label;
        if (*c.pathAfter) setenv("PATH", (root + c.pathAfter).c_str(), 1);
        headless::ClearLogs();
        std::string tail;
        UINT show[2] = {2, SW_SHOWNORMAL};
        LOADPARAMS params = {0, tail.data(), show, nullptr};
        EXPECT_EQ(LoadModule("tool.exe", &params), 33u) << c.label;
        CheckStarts(c.label, root, Host(c.started, {"tool"}));
        // Cleanup restores the fixture's single tool and PATH of root/bin, so each case starts
        // from the same state.
        if (*c.alsoWritten) std::filesystem::remove(root + "/" + c.alsoWritten);
        setenv("PATH", (root + "/bin").c_str(), 1);
    }
}

TEST_F(ExecTest, BackendRefusalIsPassedOn) {
    // Every start now answers 8, whether for a host program or a DOS window, and each call passes
    // it on unchanged.
    headless::SetStartResult(8);
    EXPECT_EQ(WinExec("tool", SW_SHOWNORMAL), 8u);
    EXPECT_EQ(WinExec("game.com", SW_SHOWNORMAL), 8u);
    std::string tail;
    UINT show[2] = {2, SW_SHOWNORMAL};
    LOADPARAMS params = {0, tail.data(), show, nullptr};
    EXPECT_EQ(LoadModule("tool.exe", &params), 8u);
}

TEST_F(ExecTest, DosWindowGetsEveryMappedDriveWithItsCurrentDirectory) {
    // C: maps to the host's root, so changing there gives C: a current directory of "\" while D:
    // keeps \work.
    ASSERT_EQ(dos::ChangeDir("C:\\"), 0);
    ASSERT_EQ(WinExec("command.com", SW_SHOWNORMAL), 33u);
    ASSERT_EQ(headless::DosWindows().size(), 1u);
    const platform::DosWindowStart& window = headless::DosWindows()[0];
    EXPECT_EQ(window.commandLine, "command.com");
    std::string drives;
    for (const platform::DosWindowStart::Drive& drive : window.drives) {
        drives += std::string(1, drive.letter) + "=" + drive.hostRoot + "@" + drive.currentDir + ";";
    }
    // Only the two mapped drives appear, in letter order, each with its host root and its own
    // current directory.
    EXPECT_EQ(drives, "C=/@\\;D=" + root + "@\\work;");
}

TEST_F(ExecTest, ExistingPromptPifIsReadLikeAnyPif) {
    // Once a real DOSPRMPT.PIF exists, it is read as a PIF and not taken as the built-in prompt.
    drive.Write("work/DOSPRMPT.PIF", PifImage("Prompt", "C:\\COMMAND.COM", "", ""));
    ASSERT_EQ(WinExec("DOSPRMPT.PIF", SW_SHOWNORMAL), 33u);
    ASSERT_EQ(headless::DosWindows().size(), 1u);
    EXPECT_EQ(headless::DosWindows()[0].kind, platform::DosWindowStart::PIF);
    EXPECT_EQ(headless::DosWindows()[0].title, "Prompt");

    drive.Write("work/DOSPRMPT.PIF", "broken");
    // A broken prompt PIF answers 14 like any other bad PIF, with no fallback to the prompt.
    EXPECT_EQ(WinExec("DOSPRMPT.PIF", SW_SHOWNORMAL), 14u);
}

// ---- The real start ------------------------------------------------------------------

// Waits until fd has something to read or its writers have gone; false after 10 s.
bool WaitReadable(int fd) {
    struct pollfd wanted = {fd, POLLIN, 0};
    for (;;) {
        // poll also reports hangup once the writers have closed, so a finished writer ends the
        // wait with true. EINTR restarts the wait, and a timeout or any other error gives false.
        int ready = poll(&wanted, 1, 10000);
        if (ready > 0) return true;
        if (ready == 0 || errno != EINTR) return false;
    }
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[512];
    // Reading ends at end of file (read returns 0), at an error such as EAGAIN on the non-blocking
    // descriptor, or after 10 s without data.
    while (WaitReadable(fd)) {
        ssize_t count = read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        text.append(buffer, static_cast<size_t>(count));
    }
    return text;
}

// Waits until process pid has ended (it may still wait to be reaped).
bool WaitEnded(pid_t pid) {
    // A pidfd becomes readable once the process exits, even while it is still unreaped. ESRCH
    // means no such process exists any more, which counts as ended.
    int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) return errno == ESRCH;
    bool ended = WaitReadable(fd);
    close(fd);
    return ended;
}

// Signal 0 only checks existence. An unreaped zombie still counts as existing, so ESRCH means the
// process has been reaped.
bool Reaped(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

class SpawnTest : public ::testing::Test {
protected:
    harness::TempDir drive;
    // Initialised from drive, which is declared first and so exists by then.
    const std::string& root = drive.path();

    // argv[0] is the bare program name, as the shell script sees it in $0.
    platform::ProgramStart Request(const std::string& program, std::vector<std::string> arguments) {
        platform::ProgramStart request;
        request.hostPath = root + "/" + program;
        request.argv = {program};
        for (std::string& argument : arguments) request.argv.push_back(std::move(argument));
        request.hostDirectory = root;
        return request;
    }
};

// The started program reports through a fifo: its pid, its session, where its standard
// descriptors lead, whether a descriptor of ours reached it, its directory and an argument.
const char* const PROBE =
    "#!/bin/sh\n"
    "in=$(readlink /proc/$$/fd/0)\n"
    "out=$(readlink /proc/$$/fd/1)\n"
    "err=$(readlink /proc/$$/fd/2)\n"
    "if [ -e /proc/$$/fd/$2 ]; then leak=inherited; else leak=closed; fi\n"
    "sid=$(cut -d' ' -f6 /proc/$$/stat)\n"
    "printf '%s\\n' \"$$\" \"$sid\" \"$in\" \"$out\" \"$err\" \"$leak\" \"$(pwd)\" \"$3\" > \"$1\"\n";

TEST_F(SpawnTest, ChildRunsDetachedAndIsReaped) {
    drive.Write("probe", PROBE, true);
    drive.MakeDir("there");
    std::string fifo = root + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // O_NONBLOCK keeps open from waiting for a writer. O_CLOEXEC keeps this reader out of the
    // child, so the report ends when the child closes its end.
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    // A descriptor without close-on-exec, as careless code leaves them.
    int ours = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(ours, 0);

    // The probe gets the fifo as $1, our descriptor's number as $2 and "two words" as a single $3.
    platform::ProgramStart request = Request("probe", {fifo, std::to_string(ours), "two words"});
    request.hostDirectory = root + "/there";
    UINT instance = platform::SpawnDetached(request);
    // Closing our copy only after the start keeps the descriptor number open while the child is
    // created.
    close(ours);
    EXPECT_GE(instance, 32u);
    // Returns once the child's printf has closed the fifo, or after 10 s of silence.
    std::string report = ReadAll(reader);
    close(reader);

    std::istringstream lines(report);
    std::string pid, sid, in, out, err, leak, directory, argument;
    std::getline(lines, pid);
    std::getline(lines, sid);
    std::getline(lines, in);
    std::getline(lines, out);
    std::getline(lines, err);
    std::getline(lines, leak);
    std::getline(lines, directory);
    std::getline(lines, argument);
    ASSERT_FALSE(pid.empty()) << report;
    EXPECT_EQ(sid, pid);  // leader of its own session
    EXPECT_EQ(in, "/dev/null");
    EXPECT_EQ(out, "/dev/null");
    EXPECT_EQ(err, "/dev/null");
    EXPECT_EQ(leak, "closed");
    // Compared canonically, since pwd may name the temporary directory through a different path.
    EXPECT_EQ(fs::canonical(directory), fs::canonical(root + "/there"));
    EXPECT_EQ(argument, "two words");

    pid_t child = std::stoi(pid);
    ASSERT_TRUE(WaitEnded(child));
    // The kernel's SIGCHLD may still be on its way; the handler reaps on any SIGCHLD.
    raise(SIGCHLD);
    EXPECT_TRUE(Reaped(child));
}

// The test forks a child of its own, lets it exit with 7 and leaves it unreaped. The spawn code's
// SIGCHLD reaping must leave it alone.
TEST_F(SpawnTest, OtherChildrenAreLeftToTheirOwner) {
    drive.Write("quick", SCRIPT, true);
    pid_t other = fork();
    ASSERT_GE(other, 0);
    // _exit leaves the parent's exit handlers and stdio buffers untouched in the forked copy.
    if (other == 0) _exit(7);
    // The child is ended but unreaped when the SIGCHLD arrives, so a handler that reaped every
    // child would take its status.
    ASSERT_TRUE(WaitEnded(other));

    EXPECT_GE(platform::SpawnDetached(Request("quick", {})), 32u);
    raise(SIGCHLD);

    int status = 0;
    // If the handler had reaped it, waitpid would fail here instead of returning the child.
    ASSERT_EQ(waitpid(other, &status, 0), other);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
}

TEST_F(SpawnTest, FailuresAnswerWithLoaderCodes) {
    // Executable but lacking a #! line, so the kernel cannot run it directly.
    drive.Write("noshebang", "exit 0\n", true);
    drive.Write("notexec", SCRIPT, false);
    struct Row {
        const char* program;
        const char* directory;  // below root; nullptr: root itself
        UINT result;
    };
    const Row rows[] = {
        {"missing", nullptr, 2},
        {"notexec", nullptr, 5},
        {"noshebang", nullptr, 11},
        {"notexec", "gone", 3},
    };
    // The running count can only shrink while the rows run, since children of earlier tests may be
    // reaped meanwhile, hence the comparison with at most.
    const int runningBefore = platform::SpawnedRunning();
    for (const Row& row : rows) {
        platform::ProgramStart request = Request(row.program, {});
        if (row.directory) request.hostDirectory = root + "/" + row.directory;
        EXPECT_EQ(platform::SpawnDetached(request), row.result) << row.program;
    }
    // A failed start gives its slot back.
    EXPECT_LE(platform::SpawnedRunning(), runningBefore);
}

}  // namespace
