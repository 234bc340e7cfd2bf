// The heart of vinto-dos: reading command lines, cutting them at pipes and redirections,
// telling built-in commands from programs, the prompt, and the commands that steer a batch.
#include "vinto-dos/shell.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/codepage.h"
#include "platform/kernel/dos_layer.h"
#include "platform/kernel/dos_text.h"

extern char** environ;

namespace vdos {

namespace {

// ---- Text helpers ------------------------------------------------------------------

using dos::TrimLeft;

// A line read from a file may still end in its line break.
std::string TrimLine(const std::string& text) { return dos::TrimRight(TrimLeft(text), " \t\r\n"); }

// The letters of the program's code page change case, as they do in the program's names.
std::string ToUpper(std::string text) { return codepage::UpperName(text); }

// ---- Console on file descriptors ----------------------------------------------------

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool ReadByte(int fd, char* c) {
    for (;;) {
        ssize_t n = read(fd, c, 1);
        if (n == 1) return true;
        if (n < 0 && errno == EINTR) continue;
        return false;
    }
}

// One line from a descriptor; the end of input after some text still gives that text.
bool ReadFdLine(int fd, std::string* line) {
    line->clear();
    char c;
    bool any = false;
    while (ReadByte(fd, &c)) {
        any = true;
        if (c == '\n') break;
        line->push_back(c);
    }
    if (!line->empty() && line->back() == '\r') line->pop_back();
    return any;
}

// All that is left to read from a descriptor, in large blocks: a batch file of 100,000
// lines would otherwise cost as many system calls as it has bytes.
std::string ReadWhole(int fd) {
    std::string text;
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        text.reserve(static_cast<size_t>(info.st_size));
    }
    char block[65536];
    for (;;) {
        ssize_t n = read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(block, static_cast<size_t>(n));
    }
    return text;
}

// Cuts text into lines as ReadFdLine does: at each newline, a carriage return before it
// dropped, and text after the last newline a line of its own.
void SplitLines(const std::string& text, std::vector<std::string>* lines) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos) end = text.size();
        if (end > start && text[end - 1] == '\r') end--;
        lines->emplace_back(text, start, end - start);
        start = next;
    }
}

// ---- Pipes and redirections -----------------------------------------------------------

struct Segment {
    std::string command;
    std::string inFile;   // "<"
    std::string outFile;  // ">" or ">>"
    bool append = false;
};

// Cuts a line at "|" and takes "<", ">" and ">>" with their file names out of each part.
// Quoted text is never cut. False when an operator has no file name or a part is empty.
bool SplitPipeline(const std::string& line, std::vector<Segment>* segments) {
    segments->clear();
    // Most lines have neither pipe nor redirection: they are one segment as they stand.
    if (line.find_first_of("|<>") == std::string::npos) {
        segments->emplace_back();
        segments->back().command = line;
        return true;
    }
    Segment current;
    bool quoted = false;
    size_t i = 0;
    auto takeName = [&](std::string* name) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) i++;
        bool inQuotes = false;
        while (i < line.size()) {
            char c = line[i];
            if (c == '"') {
                inQuotes = !inQuotes;
                i++;
                continue;
            }
            if (!inQuotes && (c == ' ' || c == '\t' || c == '|' || c == '<' || c == '>')) break;
            name->push_back(c);
            i++;
        }
        return !name->empty();
    };
    while (i < line.size()) {
        char c = line[i];
        if (c == '"') quoted = !quoted;
        if (quoted) {
            current.command.push_back(c);
            i++;
            continue;
        }
        if (c == '|') {
            if (TrimLine(current.command).empty()) return false;
            segments->push_back(current);
            current = Segment();
            i++;
            continue;
        }
        if (c == '>') {
            i++;
            current.append = false;
            if (i < line.size() && line[i] == '>') {
                current.append = true;
                i++;
            }
            current.outFile.clear();
            if (!takeName(&current.outFile)) return false;
            continue;
        }
        if (c == '<') {
            i++;
            current.inFile.clear();
            if (!takeName(&current.inFile)) return false;
            continue;
        }
        current.command.push_back(c);
        i++;
    }
    if (TrimLine(current.command).empty() && !segments->empty()) return false;
    segments->push_back(current);
    return true;
}

// The host file a redirection names: NUL is nothing, CON the console.
bool RedirectionTarget(const std::string& dosName, std::string* hostPath, bool* console) {
    *console = false;
    std::string upper = ToUpper(dosName);
    if (upper == "NUL" || upper == "NUL:") {
        *hostPath = "/dev/null";
        return true;
    }
    if (upper == "CON" || upper == "CON:") {
        *console = true;
        return true;
    }
    dos::Resolved resolved = dos::Resolve(dosName);
    if (!resolved.ok || resolved.isDirectory) return false;
    *hostPath = resolved.hostPath;
    return true;
}

// A file for a pipe's contents, gone from the disk as soon as it is open.
int PipeFile() {
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vinto-dos-pipe-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd >= 0) unlink(name.data());
    return fd;
}

// ---- Built-in commands of the interpreter itself ---------------------------------------

void CommandEcho(Session& session, const std::string& args) {
    std::string word = ToLower(TrimLine(args));
    if (word.empty()) {
        WriteLine(session, session.echo ? "ECHO is on" : "ECHO is off");
        return;
    }
    if (word == "on" || word == "off") {
        session.echo = word == "on";
        return;
    }
    // The character that ends the word "echo" (a blank, or the dot of "echo.") is no text.
    WriteLine(session, args.substr(1));
}

void CommandCls(Session& session, const std::string&) { session.console->Clear(); }

void CommandVer(Session& session, const std::string&) {
    WriteLine(session, "");
    WriteLine(session, VERSION_TEXT);
}

void CommandExit(Session& session, const std::string&) { session.exitRequested = true; }

void CommandRem(Session&, const std::string&) {}

void CommandPause(Session& session, const std::string&) { Pause(session); }

void CommandGoto(Session& session, const std::string& args) {
    if (session.batches.empty()) return;
    BatchFrame* frame = session.batches.back();
    std::string label = TrimLine(args);
    if (!label.empty() && label[0] == ':') label = label.substr(1);
    label = label.substr(0, label.find_first_of(" \t"));
    if (label.empty()) {
        WriteLine(session, "Label not found");
        frame->next = frame->lines.size();
        return;
    }
    for (size_t i = 0; i < frame->lines.size(); i++) {
        std::string text = TrimLine(frame->lines[i]);
        if (text.empty() || text[0] != ':') continue;
        std::string name = text.substr(1);
        name = name.substr(0, name.find_first_of(" \t"));
        if (EqualNoCase(name, label)) {
            frame->next = i + 1;
            return;
        }
    }
    WriteLine(session, "Label not found");
    frame->next = frame->lines.size();
}

void CommandShift(Session& session, const std::string&) {
    if (!session.batches.empty()) session.batches.back()->shift++;
}

void RunCommand(Session& session, const std::string& command, bool called);

void CommandCall(Session& session, const std::string& args) {
    std::string rest = TrimLine(args);
    if (rest.empty()) return;
    RunCommand(session, rest, true);
}

// "if [not] errorlevel N cmd", "if [not] exist name cmd", "if [not] a==b cmd".
void CommandIf(Session& session, const std::string& args) {
    std::string rest = TrimLeft(args);
    auto takeWord = [&rest]() {
        size_t end = rest.find_first_of(" \t");
        std::string word = rest.substr(0, end);
        rest = end == std::string::npos ? "" : TrimLeft(rest.substr(end));
        return word;
    };
    bool negate = false;
    std::string word = takeWord();
    if (EqualNoCase(word, "not")) {
        negate = true;
        word = takeWord();
    }
    bool condition = false;
    if (EqualNoCase(word, "errorlevel")) {
        std::string number = takeWord();
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
            WriteLine(session, "Syntax error");
            return;
        }
        condition = session.errorLevel >= std::atoi(number.c_str());
    } else if (EqualNoCase(word, "exist")) {
        std::string name = takeWord();
        if (name.empty()) {
            WriteLine(session, "Syntax error");
            return;
        }
        // "dir\nul" is the old way to ask whether a directory exists.
        std::string lower = ToLower(name);
        if (lower == "nul" || (lower.size() > 4 && lower.compare(lower.size() - 4, 4, "\\nul") == 0)) {
            std::string dir = name.size() > 4 ? name.substr(0, name.size() - 4) : ".";
            dos::Resolved resolved = dos::Resolve(dir.empty() ? "\\" : dir);
            condition = resolved.ok && resolved.exists && resolved.isDirectory;
        } else if (dos::HasWildcards(name)) {
            size_t cut = name.find_last_of("\\:");
            std::string dir = cut == std::string::npos ? "." : name.substr(0, cut + 1);
            std::string pattern = cut == std::string::npos ? name : name.substr(cut + 1);
            dos::Resolved resolved = dos::Resolve(dir);
            std::vector<dos::Entry> entries;
            if (resolved.ok && resolved.isDirectory && dos::ListDirectory(resolved.hostPath, &entries)) {
                for (const dos::Entry& entry : entries) {
                    if (dos::MatchWildcard(pattern, entry.name)) condition = true;
                }
            }
        } else {
            dos::Resolved resolved = dos::Resolve(name);
            condition = resolved.ok && resolved.exists;
        }
    } else {
        // The comparison of two words. Quotes are characters like any other and keep no
        // blank inside a word, so "if %1==x" with %1 empty or holding a blank is a syntax
        // error: the reason for the custom of "%1"=="x".
        std::string text = word + (rest.empty() ? "" : " " + rest);
        size_t equals = text.find("==");
        if (equals == std::string::npos) {
            WriteLine(session, "Syntax error");
            return;
        }
        std::string left = TrimLine(text.substr(0, equals));
        rest = TrimLeft(text.substr(equals + 2));
        size_t rightEnd = rest.find_first_of(" \t");
        std::string right = rest.substr(0, rightEnd);
        rest = rightEnd == std::string::npos ? "" : TrimLeft(rest.substr(rightEnd));
        if (left.empty() || left.find_first_of(" \t") != std::string::npos || right.empty()) {
            WriteLine(session, "Syntax error");
            return;
        }
        condition = left == right;
    }
    if (rest.empty()) {
        WriteLine(session, "Syntax error");
        return;
    }
    if (condition != negate) RunCommand(session, rest, false);
}

// The environment's own commands, with the environment further down.
void CommandSet(Session& session, const std::string& args);
void CommandPath(Session& session, const std::string& args);

struct Builtin {
    const char* name;
    void (*run)(Session&, const std::string&);
};

// Longer names first, so that "rename" is not taken for "ren" with an argument.
const Builtin BUILTINS[] = {
    {"rename", CommandRen}, {"mkdir", CommandMd},    {"rmdir", CommandRd},   {"chdir", CommandCd},
    {"erase", CommandDel},  {"pause", CommandPause}, {"shift", CommandShift}, {"echo", CommandEcho},
    {"copy", CommandCopy},  {"type", CommandType},   {"path", CommandPath},  {"exit", CommandExit},
    {"goto", CommandGoto},  {"call", CommandCall},   {"dir", CommandDir},    {"del", CommandDel},
    {"ren", CommandRen},    {"set", CommandSet},     {"cls", CommandCls},    {"ver", CommandVer},
    {"rem", CommandRem},    {"md", CommandMd},       {"rd", CommandRd},      {"cd", CommandCd},
    {"if", CommandIf},      {"for", CommandFor},     {"vol", CommandVol},    {"date", CommandDate},
    {"time", CommandTime},  {"prompt", CommandPrompt}, {"more", CommandMore},
};

// The characters that may end a command's name without a blank: "cd..", "cd\", "dir/w",
// "echo.".
bool EndsCommandName(char c) { return std::strchr(" \t./\\+,;=[]\"", c) != nullptr; }

void ChangeDrive(Session& session, char letter) {
    int drive = std::tolower(static_cast<unsigned char>(letter)) - 'a';
    if (!dos::SelectDrive(drive)) WriteLine(session, "Invalid drive");
}

// One command without pipes or redirections.
void RunCommand(Session& session, const std::string& command, bool called) {
    std::string text = TrimLeft(command);
    while (!text.empty() && text[0] == '@') text = TrimLeft(text.substr(1));
    text = TrimLine(text);
    if (text.empty() || text[0] == ':') return;

    size_t wordEnd = text.find_first_of(" \t");
    std::string word = text.substr(0, wordEnd);
    std::string lower = ToLower(word);
    if (lower.size() == 2 && lower[1] == ':' && std::isalpha(static_cast<unsigned char>(lower[0]))) {
        ChangeDrive(session, lower[0]);
        return;
    }
    for (const Builtin& builtin : BUILTINS) {
        size_t n = std::strlen(builtin.name);
        if (lower.compare(0, n, builtin.name) != 0) continue;
        if (lower.size() > n && !EndsCommandName(lower[n])) continue;
        builtin.run(session, text.substr(n));
        return;
    }

    // A program: its name ends at the first blank; a quoted name may hold blanks.
    std::string name;
    std::string tail;
    if (text[0] == '"') {
        size_t close = text.find('"', 1);
        if (close == std::string::npos) close = text.size();
        name = text.substr(1, close - 1);
        tail = close + 1 < text.size() ? text.substr(close + 1) : "";
    } else {
        name = word;
        tail = wordEnd == std::string::npos ? "" : text.substr(wordEnd);
    }
    RunProgram(session, name, tail, called);
}

}  // namespace

// ---- Console ---------------------------------------------------------------------------

bool FdConsole::ReadLine(const std::string& prompt, std::string* line) {
    WriteAll(outFd_, prompt);
    if (!ReadFdLine(inFd_, line)) return false;
    WriteAll(outFd_, *line + "\n");
    return true;
}

bool FdConsole::ReadKey(char* key) { return ReadByte(inFd_, key); }

void FdConsole::Write(const std::string& text) { WriteAll(outFd_, text); }

// ---- Output and input of the session ------------------------------------------------------

void Write(Session& session, const std::string& text) {
    if (session.io.outFd >= 0) {
        WriteAll(session.io.outFd, text);
        return;
    }
    session.console->Write(text);
}

void WriteLine(Session& session, const std::string& text) { Write(session, text + "\n"); }

namespace {

bool ReadKey(Session& session, char* key) {
    if (session.io.inFd >= 0) return ReadByte(session.io.inFd, key);
    return session.console->ReadKey(key);
}

}  // namespace

bool ReadAnswerLine(Session& session, const std::string& question, std::string* answer) {
    if (session.io.inFd >= 0) {
        Write(session, question);
        bool ok = ReadFdLine(session.io.inFd, answer);
        Write(session, *answer + "\n");
        return ok;
    }
    if (session.io.outFd >= 0) Write(session, question);
    return session.console->ReadLine(session.io.outFd >= 0 ? "" : question, answer);
}

void Pause(Session& session) {
    Write(session, "Press any key to continue . . .");
    session.console->Flush();
    char key;
    ReadKey(session, &key);
    Write(session, "\n");
}

// ---- Names -----------------------------------------------------------------------------

// Folds as the program folds names.
std::string ToLower(std::string text) { return codepage::FoldName(text); }

// ASCII is compared in place; only a name with other characters is folded as a whole.
bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++) {
        unsigned char left = static_cast<unsigned char>(a[i]);
        unsigned char right = static_cast<unsigned char>(b[i]);
        if ((left | right) & 0x80) return codepage::FoldName(a) == codepage::FoldName(b);
        if (std::tolower(left) != std::tolower(right)) return false;
    }
    return true;
}

// Paths are shown in capitals as DOS shows them. Long names stay whole: a shortened
// "PROGRA~1" could not be typed back, while the whole name in any case finds the host
// directory again, since names match without regard to case.
std::string Visible(const std::string& name) {
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); i++) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7F) {
            out += '^';
            out += static_cast<char>(c ^ 0x40);
        } else if (c == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(name[i + 1]) <= 0x9F) {
            out += '?';  // a C1 control written in UTF-8
            i++;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string DisplayPath(const std::string& dosPath) { return Visible(ToUpper(dosPath)); }

bool Interrupted(const Session& session) { return session.interrupted && *session.interrupted; }

std::string GroupDigits(long long value) {
    bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    std::string out;
    int count = 0;
    for (size_t i = digits.size(); i-- > 0;) {
        out.insert(out.begin(), digits[i]);
        if (++count % 3 == 0 && i > 0) out.insert(out.begin(), ',');
    }
    return negative ? "-" + out : out;
}

// ---- Environment -------------------------------------------------------------------------

namespace {

bool IsPathName(const std::string& name) { return EqualNoCase(name, "PATH"); }

std::string PathToDos(const std::string& hostValue) {
    std::string out;
    for (const std::string& element : dos::SplitAt(hostValue, ":")) {
        std::string dosForm = dos::HostToDos(element);
        if (!out.empty()) out += ";";
        out += dosForm.empty() ? element : dosForm;
    }
    return out;
}

std::string PathToHost(const std::string& dosValue) {
    std::string out;
    for (const std::string& item : dos::SplitAt(dosValue, ";")) {
        std::string element = TrimLine(item);
        if (element.empty()) continue;
        std::string host = element;
        if (element[0] != '/') {
            dos::Resolved resolved = dos::Resolve(element);
            if (resolved.ok) host = resolved.hostPath;
        }
        if (!out.empty()) out += ":";
        out += host;
    }
    return out;
}

// The host's own spelling of a variable's name, or empty when it is not set.
std::string HostName(const std::string& name) {
    if (getenv(name.c_str())) return name;
    for (char** entry = environ; entry && *entry; entry++) {
        const char* equals = std::strchr(*entry, '=');
        if (!equals) continue;
        std::string candidate(*entry, static_cast<size_t>(equals - *entry));
        if (EqualNoCase(candidate, name)) return candidate;
    }
    return "";
}

std::string GetVariable(const std::string& name, bool* found) {
    std::string hostName = HostName(name);
    *found = !hostName.empty();
    if (!*found) return "";
    std::string value = getenv(hostName.c_str());
    return IsPathName(hostName) ? PathToDos(value) : value;
}

}  // namespace

void SetVariable(const std::string& name, const std::string& value) {
    std::string hostName = HostName(name);
    if (hostName.empty()) hostName = ToUpper(name);
    if (value.empty()) {
        unsetenv(hostName.c_str());
        return;
    }
    setenv(hostName.c_str(), IsPathName(hostName) ? PathToHost(value).c_str() : value.c_str(), 1);
}

std::string PromptText(const Session* session) {
    bool found = false;
    std::string text = GetVariable("PROMPT", &found);
    return ExpandPrompt(found ? text : "$P$G", session);
}

namespace {

std::vector<std::string> EnvironmentLines() {
    std::vector<std::string> lines;
    for (char** entry = environ; entry && *entry; entry++) {
        const char* equals = std::strchr(*entry, '=');
        if (!equals) continue;
        std::string name(*entry, static_cast<size_t>(equals - *entry));
        std::string value = equals + 1;
        lines.push_back(name + "=" + (IsPathName(name) ? PathToDos(value) : value));
    }
    return lines;
}

void CommandSet(Session& session, const std::string& args) {
    std::string text = TrimLine(args);
    if (text.empty()) {
        for (const std::string& line : EnvironmentLines()) WriteLine(session, line);
        return;
    }
    size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0) {
        WriteLine(session, "Syntax error");
        return;
    }
    SetVariable(TrimLine(text.substr(0, equals)), text.substr(equals + 1));
}

void CommandPath(Session& session, const std::string& args) {
    std::string text = TrimLine(args);
    if (text.empty()) {
        bool found = false;
        std::string value = GetVariable("PATH", &found);
        WriteLine(session, found ? "PATH=" + value : "No Path");
        return;
    }
    if (text[0] == '=') text = TrimLine(text.substr(1));
    SetVariable("PATH", text == ";" ? "" : text);
}

}  // namespace

// ---- Command lines -------------------------------------------------------------------------

namespace {

// The descriptors one command of a line runs on. Those it opened for itself it closes after,
// but for the pipe file, which the next command reads.
struct CommandStreams {
    Redirection io;
    int ownIn = -1;
    int ownOut = -1;
    bool outToPipe = false;  // ownOut is the pipe file
};

// The command's input: the pipe file of the command before it (`pipeIn`, which it then
// owns), or the file "<" names. False, having said so, when that file is not there.
bool OpenInput(Session& session, const Segment& segment, int pipeIn, CommandStreams* streams) {
    if (pipeIn >= 0) streams->io.inFd = streams->ownIn = pipeIn;
    if (segment.inFile.empty()) return true;
    std::string host;
    bool console = false;
    if (!RedirectionTarget(segment.inFile, &host, &console)) {
        WriteLine(session, "File not found");
        return false;
    }
    if (console) return true;
    int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        WriteLine(session, "File not found");
        return false;
    }
    if (streams->ownIn >= 0) close(streams->ownIn);
    streams->io.inFd = streams->ownIn = fd;
    return true;
}

// The command's output: the file ">" or ">>" names, else a pipe file when another command
// follows (`pipeAfter`). False, having said so, when it cannot be made.
bool OpenOutput(Session& session, const Segment& segment, bool pipeAfter, CommandStreams* streams) {
    if (segment.outFile.empty()) {
        if (!pipeAfter) return true;
        int fd = PipeFile();
        if (fd < 0) {
            WriteLine(session, "Intermediate file error during pipe");
            return false;
        }
        streams->io.outFd = streams->ownOut = fd;
        streams->outToPipe = true;
        return true;
    }
    std::string host;
    bool console = false;
    if (!RedirectionTarget(segment.outFile, &host, &console)) {
        WriteLine(session, "File creation error");
        return false;
    }
    if (console) {
        streams->io.outFd = -1;
        return true;
    }
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (segment.append ? O_APPEND : O_TRUNC);
    int fd = open(host.c_str(), flags, 0666);
    if (fd < 0) {
        WriteLine(session, "File creation error");
        return false;
    }
    streams->io.outFd = streams->ownOut = fd;
    return true;
}

// Closes what the command opened. Returns the pipe file, read again from its start, for the
// next command, or -1 when there is none.
int CloseStreams(const CommandStreams& streams) {
    if (streams.ownIn >= 0) close(streams.ownIn);
    if (streams.ownOut < 0) return -1;
    if (!streams.outToPipe) {
        close(streams.ownOut);
        return -1;
    }
    lseek(streams.ownOut, 0, SEEK_SET);
    return streams.ownOut;
}

}  // namespace

int RunCommandLine(Session& session, const std::string& line) {
    std::vector<Segment> segments;
    if (!SplitPipeline(line, &segments)) {
        WriteLine(session, "Syntax error");
        return session.errorLevel;
    }
    const Redirection outer = session.io;
    int pipeIn = -1;
    for (size_t i = 0; i < segments.size() && !session.exitRequested; i++) {
        CommandStreams streams;
        streams.io = outer;
        bool opened = OpenInput(session, segments[i], pipeIn, &streams) &&
                      OpenOutput(session, segments[i], i + 1 < segments.size(), &streams);
        if (opened) {
            session.io = streams.io;
            RunCommand(session, segments[i].command, false);
            session.io = outer;
        }
        pipeIn = CloseStreams(streams);
        if (!opened) break;
    }
    if (pipeIn >= 0) close(pipeIn);
    session.io = outer;
    return session.errorLevel;
}

int RunFile(Session& session, const std::string& dosPath, const std::string& tail) {
    std::string argumentTail = tail.empty() ? "" : " " + tail;
    RunProgram(session, dosPath, argumentTail);
    return session.errorLevel;
}

int RunPrompt(Session& session) {
    bool lastWasCommand = false;
    while (!session.exitRequested) {
        if (lastWasCommand) session.console->Write("\n");
        std::string line;
        // "echo off" typed at the prompt hides the prompt itself.
        if (!session.console->ReadLine(session.echo ? PromptText(&session) : "", &line)) {
            if (session.interrupted && *session.interrupted) {
                *session.interrupted = false;
                session.console->Write("\n");
                lastWasCommand = false;
                continue;
            }
            break;
        }
        lastWasCommand = !TrimLine(line).empty();
        RunCommandLine(session, line);
        // A command the interrupt key stopped says so; the next one starts afresh.
        if (Interrupted(session)) {
            *session.interrupted = false;
            session.console->Write("^C\n");
        }
    }
    return session.errorLevel;
}

// ---- Batch files -------------------------------------------------------------------------

namespace {

// %0..%9 from the batch's arguments, %% as one %, %NAME% from the environment; a lone %
// that starts nothing is dropped.
std::string ExpandBatchLine(const BatchFrame& frame, const std::string& line) {
    std::string out;
    for (size_t i = 0; i < line.size(); i++) {
        char c = line[i];
        if (c != '%') {
            out.push_back(c);
            continue;
        }
        if (i + 1 >= line.size()) break;
        char next = line[i + 1];
        if (next == '%') {
            out.push_back('%');
            i++;
            continue;
        }
        if (next >= '0' && next <= '9') {
            size_t index = static_cast<size_t>(next - '0');
            if (index > 0) index += frame.shift;
            if (index < frame.args.size()) out += frame.args[index];
            i++;
            continue;
        }
        size_t close = line.find('%', i + 1);
        if (close == std::string::npos) continue;
        bool found = false;
        out += GetVariable(line.substr(i + 1, close - i - 1), &found);
        i = close;
    }
    return out;
}

// The lines of a batch file's content, cut as they are read from the file.
std::vector<std::string> BatchLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(codepage::FileLineText(line));
        start = end + 1;
    }
    return lines;
}

// The batch file at a DOS path, or at a host path for one found along PATH outside the
// drives; the session's taken content stands for the first one.
bool LoadBatch(Session& session, const std::string& dosPath, BatchFrame* frame) {
    if (session.takenBatch) {
        frame->lines = BatchLines(*session.takenBatch);
        session.takenBatch = nullptr;
        dos::Resolved resolved = dos::Resolve(dosPath);
        frame->dosPath = resolved.ok ? resolved.dosPath : dosPath;
        frame->next = 0;
        frame->shift = 0;
        return true;
    }
    dos::Resolved resolved;
    if (!dosPath.empty() && dosPath[0] == '/') {
        resolved.hostPath = resolved.dosPath = dosPath;
    } else if (!dos::FindExisting(dosPath, false, &resolved) || resolved.isDirectory) {
        return false;
    }
    int fd = open(resolved.hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    frame->lines.clear();
    SplitLines(ReadWhole(fd), &frame->lines);
    for (std::string& line : frame->lines) line = codepage::FileLineText(line);
    close(fd);
    frame->dosPath = resolved.dosPath;
    frame->next = 0;
    frame->shift = 0;
    return true;
}

bool AskTerminate(Session& session) {
    for (;;) {
        std::string answer;
        if (!ReadAnswerLine(session, "Terminate batch job (Y/N)?", &answer)) return true;
        std::string word = ToLower(TrimLine(answer));
        if (word == "y") return true;
        if (word == "n") return false;
    }
}

}  // namespace

void RunBatch(Session& session, const std::string& dosPath, const std::vector<std::string>& args,
              bool called) {
    // Invoked from a batch without "call": it takes the running batch's place.
    if (!called && !session.batches.empty()) {
        BatchFrame* running = session.batches.back();
        running->chained = true;
        running->chainPath = dosPath;
        running->chainArgs = args;
        running->next = running->lines.size();
        return;
    }
    if (session.batches.size() >= static_cast<size_t>(BATCH_NESTING_MAX)) {
        WriteLine(session, "Batch nesting too deep");
        return;
    }
    BatchFrame frame;
    if (!LoadBatch(session, dosPath, &frame)) {
        WriteLine(session, "Batch file missing");
        return;
    }
    frame.args = args;
    // A batch's "echo off" lasts until it ends; the prompt shows again afterwards.
    bool echoBefore = session.echo;
    session.batches.push_back(&frame);
    while (!session.exitRequested) {
        while (frame.next < frame.lines.size() && !session.exitRequested) {
            if (session.interrupted && *session.interrupted) {
                *session.interrupted = false;
                if (AskTerminate(session)) {
                    // Every batch that called this one ends too.
                    for (BatchFrame* running : session.batches) running->next = running->lines.size();
                    frame.chained = false;
                    break;
                }
            }
            std::string trimmed = TrimLine(frame.lines[frame.next++]);
            if (trimmed.empty() || trimmed[0] == ':') continue;
            std::string line = ExpandBatchLine(frame, trimmed);
            bool quiet = !line.empty() && line[0] == '@';
            if (session.echo && !quiet) Write(session, "\n" + PromptText(&session) + line + "\n");
            RunCommandLine(session, line);
        }
        if (!frame.chained || session.exitRequested) break;
        std::string next = frame.chainPath;
        std::vector<std::string> nextArgs = frame.chainArgs;
        frame.chained = false;
        if (!LoadBatch(session, next, &frame)) {
            WriteLine(session, "Batch file missing");
            break;
        }
        frame.args = nextArgs;
    }
    session.batches.pop_back();
    if (session.batches.empty()) session.echo = echoBefore;
}

}  // namespace vdos
