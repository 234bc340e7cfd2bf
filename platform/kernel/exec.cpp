// WinExec and LoadModule: finding a program file as the loader does, telling what kind of
// program it is, and starting it as a host program or in a DOS window. A host program
// without windows of its own is treated as DOS programs are: LoadModule refuses it with 11
// and WinExec opens a DOS window for it.
#include "platform/win16.h"

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/codepage.h"
#include "platform/kernel/console_check.h"
#include "platform/kernel/dos_layer.h"
#include "platform/kernel/dos_text.h"
#include "platform/kernel/pif.h"
#include "platform/kernel/spawn.h"

namespace {

// What FindProgramFile answers when it found the file; else a loader error code.
constexpr int PROGRAM_FOUND = 0;

// Where a DOS program file keeps the offset of its new-executable header.
constexpr off_t NEW_HEADER_OFFSET_AT = 0x3C;
// The byte of an "NE" header that names its operating system; 1 is OS/2.
constexpr off_t NE_TARGET_OS_AT = 0x36;
constexpr unsigned char NE_TARGET_OS2 = 1;

// The largest batch file a DOS window takes with it; a larger one it reads itself.
constexpr size_t BATCH_TAKEN_MAX = 64 * 1024;

// The command line being run, for the DOS windows it starts: its number, 0 between lines.
unsigned lineNumber = 0;
unsigned lastLineNumber = 0;

enum class ProgramKind {
    HOST,            // a host binary or script with its execute bit that opens windows
    CONSOLE,         // the same, a text-mode program: it needs a DOS window as DOS programs do
    DOS_PROGRAM,     // ".com", or "MZ" without a Windows header
    BATCH,           // ".bat"
    PIF,             // ".pif"
    WINDOWS_FORMAT,  // "MZ" with an "NE" or "PE" header, not executable on this host
    OTHER_OS,        // an OS/2 program
    UNKNOWN,         // none of these
};

struct CommandParts {
    std::string program;  // quotes removed
    std::string tail;     // what follows, without the blanks in between
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string SkipBlanks(const std::string& text, size_t from) {
    return from < text.size() ? dos::TrimLeft(text.substr(from)) : std::string();
}

// The first word is the program; a double-quoted first word may hold blanks.
CommandParts SplitCommandLine(const std::string& line) {
    CommandParts parts;
    size_t i = 0;
    while (i < line.size() && IsBlank(line[i])) i++;
    if (i < line.size() && line[i] == '"') {
        size_t close = line.find('"', i + 1);
        if (close == std::string::npos) {
            parts.program = line.substr(i + 1);
            return parts;
        }
        parts.program = line.substr(i + 1, close - i - 1);
        parts.tail = SkipBlanks(line, close + 1);
        return parts;
    }
    size_t end = i;
    while (end < line.size() && !IsBlank(line[end])) end++;
    parts.program = line.substr(i, end - i);
    parts.tail = SkipBlanks(line, end);
    return parts;
}

using dos::FilePart;

// The extension in lower case with its dot, or empty.
std::string Extension(const std::string& name) {
    std::string file = FilePart(name);
    size_t dot = file.rfind('.');
    return dot == std::string::npos ? std::string() : Lower(file.substr(dot));
}

// DOS takes "/" between names as well as "\\".
bool HasDirectory(const std::string& name) { return name.find_first_of("\\/:") != std::string::npos; }

// The directory a name with a path lies in: "C:\bin" for "C:\bin\x", "C:\" for "C:\x",
// "C:" for "C:x".
std::string DirectoryPart(const std::string& name) {
    size_t slash = name.find_last_of("\\/");
    if (slash == std::string::npos) return name.substr(0, name.find(':') + 1);
    std::string directory = name.substr(0, slash);
    if (directory.empty() || directory.back() == ':') directory += '\\';
    return directory;
}

using dos::JoinDos;

std::string CurrentDosDirectory() {
    int drive = dos::CurrentDrive();
    return std::string(1, static_cast<char>('A' + drive)) + ":" + dos::DriveCurrentDir(drive);
}

// A variable of the DOS environment, the name matched regardless of case.
bool DosVariable(const char* name, std::string* value) {
    LPCSTR entry = GetDOSEnvironment();
    if (!entry) return false;
    size_t nameLength = std::strlen(name);
    for (; *entry; entry += std::strlen(entry) + 1) {
        if (strncasecmp(entry, name, nameLength) == 0 && entry[nameLength] == '=') {
            *value = codepage::HostText(entry + nameLength + 1);
            return true;
        }
    }
    return false;
}

// The directories of PATH in order: ";"-separated, "D:" alone standing for D:'s root.
std::vector<std::string> PathDirectories() {
    std::string path;
    if (!DosVariable("PATH", &path)) return {};
    return dos::DosSearchFolders(path);
}

// Finds a program file as the loader does: a name with a path only there; a bare name in
// the current directory, the Windows directory, then along PATH. Host names match
// regardless of case, and "NAME.exe" also finds an executable host file "NAME".
// Returns PROGRAM_FOUND, else EXEC_FILE_NOT_FOUND or EXEC_PATH_NOT_FOUND (its directory does
// not exist).
int FindProgramFile(const std::string& name, dos::Resolved* found) {
    if (name.empty() || name.find_first_of("*?") != std::string::npos) return EXEC_FILE_NOT_FOUND;
    if (HasDirectory(name)) {
        if (dos::FindExisting(name, true, found)) return PROGRAM_FOUND;
        dos::Resolved directory = dos::Resolve(DirectoryPart(name));
        bool directoryExists = directory.ok && directory.exists && directory.isDirectory;
        return directoryExists ? EXEC_FILE_NOT_FOUND : EXEC_PATH_NOT_FOUND;
    }
    // Found along PATH by the search just before: of the places before it, only the Windows
    // directory was not looked at.
    std::string path;
    DosVariable("PATH", &path);
    dos::PathSearch search;
    if (dos::TakePathSearch(name, dos::EndsWithFolded(name, ".exe"), path, &search) && !search.inCurrentDir) {
        if (dos::FindExisting(JoinDos(dos::WindowsDirectoryDos(), name), true, found)) return PROGRAM_FOUND;
        if (dos::FindExisting(search.found.dosPath, true, found)) return PROGRAM_FOUND;
    }
    std::vector<std::string> places = {CurrentDosDirectory(), dos::WindowsDirectoryDos()};
    for (const std::string& directory : PathDirectories()) places.push_back(directory);
    for (const std::string& place : places) {
        if (dos::FindExisting(JoinDos(place, name), true, found)) return PROGRAM_FOUND;
    }
    return EXEC_FILE_NOT_FOUND;
}

bool ReadAt(int fd, off_t offset, void* buffer, size_t size) {
    return pread(fd, buffer, size, offset) == static_cast<ssize_t>(size);
}

// Looks into a file that starts "MZ": a plain DOS program, or one carrying the header of
// a newer format behind the offset at 0x3C. Reads only what the file holds.
ProgramKind ClassifyExecutableHeader(const std::string& hostPath, bool* isMz) {
    *isMz = false;
    int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return ProgramKind::UNKNOWN;
    ProgramKind kind = ProgramKind::DOS_PROGRAM;
    unsigned char magic[2];
    if (!ReadAt(fd, 0, magic, 2) || magic[0] != 'M' || magic[1] != 'Z') {
        close(fd);
        return ProgramKind::UNKNOWN;
    }
    *isMz = true;
    unsigned char offsetBytes[4];
    if (ReadAt(fd, NEW_HEADER_OFFSET_AT, offsetBytes, 4)) {
        uint32_t offset = offsetBytes[0] | (offsetBytes[1] << 8) | (offsetBytes[2] << 16) |
                          (static_cast<uint32_t>(offsetBytes[3]) << 24);
        unsigned char signature[2];
        // Offsets inside the DOS header itself point at no new header.
        if (offset >= NEW_HEADER_OFFSET_AT + 4 && ReadAt(fd, offset, signature, 2)) {
            std::string found(reinterpret_cast<char*>(signature), 2);
            unsigned char targetOs = 0;
            if (found == "NE") {
                bool os2 = ReadAt(fd, offset + NE_TARGET_OS_AT, &targetOs, 1) && targetOs == NE_TARGET_OS2;
                kind = os2 ? ProgramKind::OTHER_OS : ProgramKind::WINDOWS_FORMAT;
            } else if (found == "PE") {
                kind = ProgramKind::WINDOWS_FORMAT;
            } else if (found == "LX" || found == "LE") {
                kind = ProgramKind::OTHER_OS;
            }
        }
    }
    close(fd);
    return kind;
}

// What a found file is. The name's extension decides first, as DOS decides; then the
// file's first bytes; then the host's execute bit; and for a host program, whether it is a
// text-mode program, which like a DOS program needs a DOS window.
ProgramKind ClassifyProgram(const std::string& name, const dos::Resolved& file) {
    std::string extension = Extension(name);
    if (extension == ".bat") return ProgramKind::BATCH;
    if (extension == ".pif") return ProgramKind::PIF;
    if (extension == ".com") return ProgramKind::DOS_PROGRAM;
    bool isMz = false;
    ProgramKind kind = ClassifyExecutableHeader(file.hostPath, &isMz);
    bool executable = platform::IsHostExecutableFile(file.hostPath);
    if (!isMz) {
        if (!executable) return ProgramKind::UNKNOWN;
        return platform::IsConsoleProgram(file.hostPath) ? ProgramKind::CONSOLE : ProgramKind::HOST;
    }
    if (kind == ProgramKind::WINDOWS_FORMAT && executable) return ProgramKind::HOST;
    return kind;
}

std::string BaseName(const std::string& hostPath) {
    size_t slash = hostPath.rfind('/');
    return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

int StartHostProgram(const std::string& commandLine, const dos::Resolved& file, const std::string& tail) {
    platform::ProgramStart request;
    request.commandLine = commandLine;
    request.hostPath = file.hostPath;
    request.argv.push_back(BaseName(file.hostPath));
    // A host program knows no aliases: a name typed by its alias reaches it as the host name.
    for (const std::string& argument : dos::SplitArguments(tail, dos::Switches::IN_WORD)) {
        request.argv.push_back(dos::ExpandAliases(argument));
    }
    request.hostDirectory = dos::CurrentHostDir();
    return platform::CurrentBackend().StartProgram(request);
}

// The whole content of a batch file, read now; false when it cannot be read in full or is
// too large to carry.
bool TakeBatchText(const std::string& hostPath, std::string* text) {
    int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    text->clear();
    char buffer[4096];
    bool whole = false;
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            whole = n == 0;
            break;
        }
        text->append(buffer, static_cast<size_t>(n));
        if (text->size() > BATCH_TAKEN_MAX) break;
    }
    close(fd);
    return whole;
}

int StartDosWindow(platform::DosWindowStart::Kind kind, const std::string& commandLine, const std::string& target,
                   const std::string& tail, const std::string& directory = std::string(),
                   const std::string& title = std::string()) {
    platform::DosWindowStart request;
    request.kind = kind;
    request.commandLine = commandLine;
    request.target = target;
    request.tail = tail;
    request.dosDirectory = directory.empty() ? CurrentDosDirectory() : directory;
    request.title = title;
    request.line = lineNumber;
    if (kind == platform::DosWindowStart::BATCH) {
        dos::Resolved file;
        if (dos::FindExisting(target, false, &file) && !file.isDirectory) {
            request.batchTaken = TakeBatchText(file.hostPath, &request.batchText);
        }
        if (!request.batchTaken) request.batchText.clear();
    }
    for (int drive = 0; drive < dos::DRIVE_COUNT; drive++) {
        if (!dos::IsDriveMapped(drive)) continue;
        request.drives.push_back({static_cast<char>('A' + drive), dos::DriveRoot(drive), dos::DriveCurrentDir(drive)});
    }
    return platform::CurrentBackend().StartDosWindow(request);
}

int StartPif(const std::string& commandLine, const dos::Resolved& file, const std::string& tail) {
    pif::PifInfo info;
    if (!pif::ReadPif(file.hostPath, &info)) return EXEC_UNKNOWN_TYPE;
    // A PIF holds its texts in the program's code page.
    info.program = codepage::HostText(info.program);
    info.parameters = codepage::HostText(info.parameters);
    info.directory = codepage::HostText(info.directory);
    info.title = codepage::HostText(info.title);
    std::string arguments = info.parameters;
    if (!arguments.empty() && !tail.empty()) arguments += ' ';
    arguments += tail;
    return StartDosWindow(platform::DosWindowStart::PIF, commandLine, info.program, arguments, info.directory,
                          info.title);
}

// The DOS command interpreter is no file on any drive; a DOS window brings its own.
bool NamesInterpreter(const std::string& program) { return Lower(FilePart(program)) == "command.com"; }

int StartInterpreter(const std::string& commandLine, const std::string& tail) {
    bool runsCommand = tail.size() >= 2 && tail[0] == '/' && (tail[1] == 'c' || tail[1] == 'C') &&
                       (tail.size() == 2 || IsBlank(tail[2]));
    if (runsCommand) {
        return StartDosWindow(platform::DosWindowStart::COMMAND, commandLine, SkipBlanks(tail, 2), std::string());
    }
    return StartDosWindow(platform::DosWindowStart::PROMPT, commandLine, std::string(), tail);
}

int RunWinExec(const std::string& commandLine) {
    CommandParts parts = SplitCommandLine(commandLine);
    if (parts.program.empty()) return EXEC_FILE_NOT_FOUND;
    if (NamesInterpreter(parts.program)) return StartInterpreter(commandLine, parts.tail);

    std::string name = parts.program;
    // A name without extension means its ".exe", as the loader has it.
    if (FilePart(name).find('.') == std::string::npos) name += ".exe";
    dos::Resolved file;
    int missing = FindProgramFile(name, &file);
    if (missing != PROGRAM_FOUND) {
        if (Lower(FilePart(name)) == "dosprmpt.pif") {
            return StartDosWindow(platform::DosWindowStart::PROMPT, commandLine, std::string(), parts.tail);
        }
        return missing;
    }
    if (file.isDirectory) return EXEC_FILE_NOT_FOUND;

    switch (ClassifyProgram(name, file)) {
    case ProgramKind::HOST:
        return StartHostProgram(commandLine, file, parts.tail);
    case ProgramKind::DOS_PROGRAM:
    case ProgramKind::CONSOLE:
        return StartDosWindow(platform::DosWindowStart::PROGRAM, commandLine, file.dosPath, parts.tail);
    case ProgramKind::BATCH:
        return StartDosWindow(platform::DosWindowStart::BATCH, commandLine, file.dosPath, parts.tail);
    case ProgramKind::PIF:
        return StartPif(commandLine, file, parts.tail);
    case ProgramKind::OTHER_OS:
        return EXEC_OTHER_OS;
    case ProgramKind::WINDOWS_FORMAT:
    case ProgramKind::UNKNOWN:
        break;
    }
    return EXEC_NOT_WINDOWS;
}

// A module name is the whole text, blanks and all; quotes around it are dropped.
std::string UnquotedName(const std::string& text) {
    std::string name = dos::Trim(text);
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
    return name;
}

int RunLoadModule(const std::string& moduleName, const std::string& tail) {
    std::string name = UnquotedName(moduleName);
    if (name.empty()) return EXEC_FILE_NOT_FOUND;
    if (NamesInterpreter(name)) return EXEC_NOT_WINDOWS;
    if (FilePart(name).find('.') == std::string::npos) name += ".exe";
    dos::Resolved file;
    int missing = FindProgramFile(name, &file);
    if (missing != PROGRAM_FOUND) return missing;
    if (file.isDirectory) return EXEC_FILE_NOT_FOUND;

    switch (ClassifyProgram(name, file)) {
    case ProgramKind::HOST: {
        std::string commandLine = moduleName;
        std::string arguments = dos::TrimLeft(tail);
        if (!arguments.empty()) commandLine += " " + arguments;
        return StartHostProgram(commandLine, file, arguments);
    }
    case ProgramKind::OTHER_OS:
        return EXEC_OTHER_OS;
    default:
        return EXEC_NOT_WINDOWS;
    }
}

// The command tail ends at its NUL, or at a CR as DOS ends its tails.
std::string TailText(LPCSTR tail) {
    if (!tail) return std::string();
    std::string text(tail);
    size_t cr = text.find('\r');
    if (cr != std::string::npos) text.erase(cr);
    return text;
}

}  // namespace

void DosBeginLine(void) { lineNumber = ++lastLineNumber; }

void DosEndLine(void) { lineNumber = 0; }

// The command line comes in the program's code page and is host text (UTF-8) from here on:
// the names looked up, the arguments of host programs and what the DOS window is given.
UINT WinExec(LPCSTR lpCmdLine, UINT /*nCmdShow*/) {
    std::string commandLine = lpCmdLine ? lpCmdLine : "";
    int result = RunWinExec(codepage::HostText(commandLine));
    platform::RecordCall("WinExec", commandLine, result);
    return result;
}

HINSTANCE LoadModule(LPCSTR lpModuleName, LPVOID lpParameterBlock) {
    std::string name = lpModuleName ? lpModuleName : "";
    const LOADPARAMS* block = static_cast<const LOADPARAMS*>(lpParameterBlock);
    std::string tail = block ? TailText(block->lpCmdTail) : std::string();
    int result = RunLoadModule(codepage::HostText(name), codepage::HostText(tail));
    platform::RecordCall("LoadModule", name + "|" + tail, result);
    return static_cast<HINSTANCE>(result);
}
