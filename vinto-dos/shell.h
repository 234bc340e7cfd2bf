// vinto-dos, the DOS command interpreter of the DOS window: its session state and the
// operations the program's front end and the tests drive it through.
#ifndef VINTO_DOS_SHELL_H
#define VINTO_DOS_SHELL_H

#include <csignal>
#include <functional>
#include <string>
#include <vector>

namespace vdos {

constexpr int BATCH_NESTING_MAX = 16;  // "call" levels, so a batch calling itself ends
constexpr int ARGUMENT_MAX = 10;       // %0 to %9
constexpr int PAGE_LINES = 23;         // dir /p pauses after this many lines
constexpr int MORE_LINES = 24;         // more asks for a key after this many
constexpr int SCREEN_COLUMNS = 80;     // dir /w fills this width

// Where the interpreter talks to the user. The front end gives a terminal with line
// editing; tests and piped input get StreamConsole.
class Console {
public:
    virtual ~Console() = default;
    // Shows the prompt and reads one line without its end; false at the end of input.
    virtual bool ReadLine(const std::string& prompt, std::string* line) = 0;
    // Waits for one key; false at the end of input.
    virtual bool ReadKey(char* key) = 0;
    virtual void Write(const std::string& text) = 0;
    // A terminal is shared with started programs, shows a title and can be cleared.
    virtual bool IsTerminal() const { return false; }
    virtual void SetTitle(const std::string& /*title*/) {}
    virtual void Clear() {}
    // Output must reach its file descriptor before a started program writes to it.
    virtual void Flush() {}
    // Reads one line of text typed for a file ("copy con"), without prompt or history; a
    // Ctrl+Z (character 26) in it ends the text. False at the end of input.
    virtual bool ReadTextLine(std::string* line) { return ReadLine("", line); }
};

// A console on a file descriptor pair that is no terminal: plain lines, and each line read
// is written after the prompt, so the output reads as a transcript of the session. Input
// is read a byte at a time so that a started program finds the rest of it.
class FdConsole : public Console {
public:
    FdConsole(int inFd, int outFd) : inFd_(inFd), outFd_(outFd) {}
    bool ReadLine(const std::string& prompt, std::string* line) override;
    bool ReadKey(char* key) override;
    void Write(const std::string& text) override;

private:
    int inFd_;
    int outFd_;
};

// What DOS tells about a disk: the serial number of the volume, the bytes still free.
struct DiskInfo {
    unsigned long serial = 0;
    long long freeBytes = 0;
};
using DiskQuery = std::function<DiskInfo(const std::string& hostDir)>;
DiskInfo QueryHostDisk(const std::string& hostDir);

// The wall clock, in milliseconds since the epoch, for date, time and the prompt.
using ClockQuery = std::function<long long()>;
long long QueryHostClock();

// One running batch file.
struct BatchFrame {
    std::string dosPath;
    std::vector<std::string> lines;
    size_t next = 0;                  // index of the next line to run
    std::vector<std::string> args;    // %0 is the batch's name as it was invoked
    size_t shift = 0;                 // how far "shift" has moved %1..%9
    bool chained = false;             // another batch took over (invoked without "call")
    std::string chainPath;
    std::vector<std::string> chainArgs;
};

// Redirections in force for the command being run: -1 means the console.
struct Redirection {
    int inFd = -1;
    int outFd = -1;
};

struct Session {
    Console* console = nullptr;
    DiskQuery disk = QueryHostDisk;
    ClockQuery clock = QueryHostClock;
    bool echo = true;         // batch lines are shown before they run
    int errorLevel = 0;       // exit status of the last program
    bool exitRequested = false;
    std::vector<BatchFrame*> batches;  // innermost last
    Redirection io;
    // Set from the interrupt key (Ctrl+C): a batch asks whether to stop.
    volatile std::sig_atomic_t* interrupted = nullptr;
    // The content of the batch file the session was started for, taken when its window was
    // asked for: the first batch the session runs comes from it, not from the file, which
    // may have been rewritten or removed since.
    const std::string* takenBatch = nullptr;
    // False where nothing of the host may be started (a fuzzer feeding random commands):
    // host, DOS and Windows programs are then "Bad command or file name".
    bool startsHostPrograms = true;
};

// Runs one command line: pipes, redirections and one command each side. A batch file it
// names runs to its end (or, from inside a batch, takes that batch's place). Returns the
// errorlevel afterwards.
int RunCommandLine(Session& session, const std::string& line);

// Runs a file named by the front end (batch, PIF, DOS, Windows or host program) with its
// arguments as one tail. Returns the errorlevel afterwards.
int RunFile(Session& session, const std::string& dosPath, const std::string& tail);

// The interactive prompt: reads and runs lines until "exit" or the end of input. Returns
// the errorlevel the session ends with.
int RunPrompt(Session& session);

// The prompt: the PROMPT variable with its $ codes worked out, or $P$G when it is not set:
// "C:\HOME\ANN>". Without a session, times come from the host's clock.
std::string PromptText(const Session* session = nullptr);
// Works out the $ codes of a prompt text: $P drive and directory, $N drive, $G >, $L <,
// $B |, $Q =, $$ $, $T time, $D date, $V version, $E escape, $H erases the character before,
// $_ a new line; any other $ code shows nothing.
std::string ExpandPrompt(const std::string& text, const Session* session);

// Waits for one key after "Press any key to continue . . .".
void Pause(Session& session);

// ---- Shared by the command modules ----------------------------------------------------
void Write(Session& session, const std::string& text);
void WriteLine(Session& session, const std::string& text);
bool ReadAnswerLine(Session& session, const std::string& question, std::string* answer);

// A name as it may go to the terminal: control characters made visible, C0 and DEL as
// "^X", C1 (written in UTF-8) as "?", so that a file name can never drive the terminal.
std::string Visible(const std::string& name);
// The name the user sees for a DOS path: upper case, as DOS shows paths, made visible.
std::string DisplayPath(const std::string& dosPath);
// True once the interrupt key (Ctrl+C) was pressed: a long command stops where it is.
bool Interrupted(const Session& session);
std::string ToLower(std::string text);
bool EqualNoCase(const std::string& a, const std::string& b);
// 1234567 -> "1,234,567"
std::string GroupDigits(long long value);

// Built-in commands: the argument text after the command's name, as typed.
void CommandDir(Session& session, const std::string& args);
void CommandCopy(Session& session, const std::string& args);
void CommandDel(Session& session, const std::string& args);
void CommandRen(Session& session, const std::string& args);
void CommandMd(Session& session, const std::string& args);
void CommandRd(Session& session, const std::string& args);
void CommandCd(Session& session, const std::string& args);
void CommandType(Session& session, const std::string& args);
void CommandFor(Session& session, const std::string& args);
void CommandVol(Session& session, const std::string& args);
void CommandDate(Session& session, const std::string& args);
void CommandTime(Session& session, const std::string& args);
void CommandPrompt(Session& session, const std::string& args);
void CommandMore(Session& session, const std::string& args);

// The version line ver shows and $V puts in the prompt.
extern const char VERSION_TEXT[];

// Runs a program, batch or PIF that a command names, with the rest of the command as its
// tail. Says "Bad command or file name" when nothing is found. Called ("call name"), a batch
// comes back to the batch that called it; otherwise it takes that batch's place.
void RunProgram(Session& session, const std::string& name, const std::string& tail,
                bool called = false);
void RunBatch(Session& session, const std::string& dosPath, const std::vector<std::string>& args,
              bool called);

// The name DOS gives a file in the new-name pattern of ren and copy: "*.bak" turns
// "notes.txt" into "notes.bak", "??X*" keeps two characters.
std::string ApplyNamePattern(const std::string& pattern, const std::string& name);

// Sets a variable of the environment, PATH given in DOS form: the host keeps it in its own
// form for the programs it starts. An empty value removes the variable.
void SetVariable(const std::string& name, const std::string& value);

}  // namespace vdos

#endif
