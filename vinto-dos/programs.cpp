// Running what a command names when it is no built-in: a batch file, a PIF, a host
// program in this terminal, a DOS program through dosbox, a Windows program through wine.
#include "vinto-dos/shell.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/kernel/dos_layer.h"
#include "platform/kernel/dos_text.h"
#include "platform/kernel/pif.h"
#include "platform/kernel/spawn.h"

extern char** environ;

namespace vdos {

namespace {

// The extensions a name without one is tried with, in this order, each in every place
// before the next, as the launcher of the main window tries them.
const char* const EXTENSIONS[] = {".exe", ".com", ".bat", ".pif"};

enum ProgramKind {
    KIND_NONE,     // not something to run
    KIND_HOST,     // a host executable
    KIND_BATCH,
    KIND_PIF,
    KIND_DOS,      // MZ without a Windows header, or a .com file
    KIND_WINDOWS,  // MZ with an NE or PE header
};

int pifDepth = 0;  // a PIF naming a PIF must not run forever

std::string Extension(const std::string& name) {
    size_t slash = name.find_last_of("\\:/");
    size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return ToLower(name.substr(dot));
}

bool HasDirectory(const std::string& name) { return name.find_first_of("\\:") != std::string::npos; }

std::vector<std::string> HostPathDirectories() {
    const char* path = getenv("PATH");
    return path ? dos::SplitAt(path, ":") : std::vector<std::string>();
}

bool FindCandidate(const std::string& candidate, bool exeAlias, dos::Resolved* found) {
    dos::Resolved resolved;
    if (!dos::FindExisting(candidate, exeAlias, &resolved) || resolved.isDirectory) return false;
    *found = resolved;
    return true;
}

// A PATH directory that no drive holds is searched on the host: the name in any case, and
// with exeAlias "NAME.exe" as the executable "NAME". The result's DOS path is then the
// host path, which the batch reader takes too.
bool FindOnHost(const std::string& hostDir, const std::string& name, bool exeAlias, dos::Resolved* found) {
    auto isFile = [&hostDir](const std::string& hostName, bool mustRun) {
        std::string path = hostDir == "/" ? "/" + hostName : hostDir + "/" + hostName;
        struct stat info;
        return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode) &&
               (!mustRun || (S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0));
    };
    std::string alias = exeAlias && name.size() > 4 ? name.substr(0, name.size() - 4) : "";
    std::string named;
    std::string aliased;
    bool haveName = dos::FindHostName(hostDir, name, &named) && isFile(named, false);
    bool haveAlias = !alias.empty() && dos::FindHostName(hostDir, alias, &aliased) && isFile(aliased, true);
    // A name as typed comes before one that differs in case.
    std::string best;
    if (haveName && named == name) best = named;
    else if (haveAlias && aliased == alias) best = aliased;
    else if (haveName) best = named;
    else if (haveAlias) best = aliased;
    if (best.empty()) return false;
    found->ok = found->exists = true;
    found->isDirectory = false;
    found->hostPath = hostDir == "/" ? "/" + best : hostDir + "/" + best;
    found->dosPath = found->hostPath;
    return true;
}

// The current directory (or the directory the name gives), then each directory of PATH.
bool FindInPlaces(const std::string& name, bool exeAlias, dos::Resolved* found) {
    if (FindCandidate(name, exeAlias, found)) return true;
    if (HasDirectory(name)) return false;
    for (const std::string& hostDir : HostPathDirectories()) {
        std::string dosDir = dos::HostToDos(hostDir);
        if (dosDir.empty()) {
            if (FindOnHost(hostDir, name, exeAlias, found)) return true;
            continue;
        }
        std::string candidate = dosDir.back() == '\\' ? dosDir + name : dosDir + "\\" + name;
        if (FindCandidate(candidate, exeAlias, found)) return true;
    }
    return false;
}

bool FindProgram(const std::string& name, dos::Resolved* found) {
    if (name.empty() || dos::HasWildcards(name)) return false;
    std::string extension = Extension(name);
    if (!extension.empty()) return FindInPlaces(name, extension == ".exe", found);
    for (const char* tried : EXTENSIONS) {
        if (FindInPlaces(name + tried, std::strcmp(tried, ".exe") == 0, found)) return true;
    }
    return false;
}

ProgramKind Classify(const std::string& hostPath) {
    std::string extension = Extension(hostPath);
    if (extension == ".bat") return KIND_BATCH;
    if (extension == ".pif") return KIND_PIF;
    unsigned char head[64] = {0};
    ssize_t got = 0;
    int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) got = pread(fd, head, sizeof head, 0);
    if (got >= 2 && head[0] == 'M' && head[1] == 'Z') {
        ProgramKind kind = KIND_DOS;
        if (got >= 0x40) {
            uint32_t offset = static_cast<uint32_t>(head[0x3C]) | static_cast<uint32_t>(head[0x3D]) << 8 |
                              static_cast<uint32_t>(head[0x3E]) << 16 | static_cast<uint32_t>(head[0x3F]) << 24;
            unsigned char sign[4] = {0};
            if (offset >= 0x40 && pread(fd, sign, sizeof sign, static_cast<off_t>(offset)) >= 2) {
                if ((sign[0] == 'N' && sign[1] == 'E') ||
                    (sign[0] == 'P' && sign[1] == 'E' && sign[2] == 0 && sign[3] == 0)) {
                    kind = KIND_WINDOWS;
                }
            }
        }
        close(fd);
        return kind;
    }
    if (fd >= 0) close(fd);
    bool hostFormat = got >= 4 && ((head[0] == 0x7F && head[1] == 'E' && head[2] == 'L' && head[3] == 'F') ||
                                   (head[0] == '#' && head[1] == '!'));
    if (extension == ".com" && !hostFormat) return KIND_DOS;
    return access(hostPath.c_str(), X_OK) == 0 ? KIND_HOST : KIND_NONE;
}

// Batch arguments as DOS splits them: at blanks, commas, semicolons and equals signs;
// quoted text stays one argument, quotes included.
std::vector<std::string> BatchArguments(const std::string& tail) {
    std::vector<std::string> out;
    std::string current;
    bool inQuotes = false;
    for (char c : tail) {
        if (c == '"') inQuotes = !inQuotes;
        if (!inQuotes && (c == ' ' || c == '\t' || c == ',' || c == ';' || c == '=')) {
            if (!current.empty()) out.push_back(current);
            current.clear();
            continue;
        }
        current.push_back(c);
    }
    if (!current.empty()) out.push_back(current);
    return out;
}

// An argument as a host program takes it: one that names a DOS path ("C:\HOME\ANN\notes.txt",
// "sub\file") as the host path, a plain name typed by its alias as the host name.
std::string HostArgument(const std::string& argument) {
    bool drive = argument.size() >= 2 && argument[1] == ':' &&
                 dos::IsDriveMapped(std::tolower(static_cast<unsigned char>(argument[0])) - 'a');
    if (drive || argument.find('\\') != std::string::npos) {
        dos::Resolved resolved = dos::Resolve(argument);
        return resolved.ok && (drive || resolved.exists) ? resolved.hostPath : argument;
    }
    return dos::ExpandAliases(argument);  // a name typed by its alias
}

// Arguments for a host program: split at blanks, quotes grouping, each as HostArgument has it.
std::vector<std::string> HostArguments(const std::string& tail) {
    std::vector<std::string> out;
    for (const std::string& argument : dos::SplitArguments(tail, dos::Switches::IN_WORD)) {
        out.push_back(HostArgument(argument));
    }
    return out;
}

// How a helper that brings its own window (dosbox, wine) is started: its chatter kept out of
// the DOS window, and variables of its own.
struct HelperSetup {
    bool quiet = false;                                         // standard output and errors to /dev/null
    std::vector<std::pair<std::string, std::string>> variables;  // set or replaced for the helper
};

// The environment a started program gets: ours, with the given variables set.
std::vector<std::string> ChildEnvironment(const std::vector<std::pair<std::string, std::string>>& variables) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; entry++) {
        std::string text = *entry;
        bool replaced = false;
        for (const auto& variable : variables) replaced = replaced || text.compare(0, variable.first.size() + 1, variable.first + "=") == 0;
        if (!replaced) entries.push_back(text);
    }
    for (const auto& variable : variables) entries.push_back(variable.first + "=" + variable.second);
    return entries;
}

// Runs a host program in this terminal and waits for it. The interrupt key belongs to the
// program meanwhile. Returns false when it could not be started at all.
bool RunHost(Session& session, const std::string& hostPath, const std::vector<std::string>& argv,
             const HelperSetup& setup = HelperSetup()) {
    if (!session.startsHostPrograms) return false;
    session.console->Flush();
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return false;
    std::vector<char*> args;
    for (const std::string& argument : argv) args.push_back(const_cast<char*>(argument.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> environment = ChildEnvironment(setup.variables);
    std::vector<char*> envp;
    for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    std::string directory = dos::CurrentHostDir();

    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction oldInt, oldQuit;
    sigaction(SIGINT, &ignore, &oldInt);
    sigaction(SIGQUIT, &ignore, &oldQuit);

    pid_t child = fork();
    if (child == 0) {
        signal(SIGINT, SIG_DFL);
        signal(SIGQUIT, SIG_DFL);
        signal(SIGPIPE, SIG_DFL);
        if (session.io.inFd >= 0) dup2(session.io.inFd, 0);
        if (session.io.outFd >= 0) dup2(session.io.outFd, 1);
        if (setup.quiet) {
            int nothing = open("/dev/null", O_WRONLY);
            if (nothing >= 0) {
                dup2(nothing, 1);
                dup2(nothing, 2);
                if (nothing > 2) close(nothing);
            }
        }
        int error = 0;
        if (chdir(directory.c_str()) != 0) error = errno;
        if (!error) {
            execve(hostPath.c_str(), args.data(), envp.data());
            error = errno;
        }
        ssize_t ignored = write(report[1], &error, sizeof error);
        (void)ignored;
        _exit(127);
    }
    close(report[1]);
    bool started = child > 0;
    if (started) {
        int error = 0;
        ssize_t n;
        do n = read(report[0], &error, sizeof error);
        while (n < 0 && errno == EINTR);
        if (n == static_cast<ssize_t>(sizeof error)) started = false;
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        if (started) {
            if (WIFEXITED(status)) session.errorLevel = WEXITSTATUS(status);
            else if (WIFSIGNALED(status)) session.errorLevel = (128 + WTERMSIG(status)) & 0xFF;
        }
    }
    close(report[0]);
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    return started;
}

// A private directory for dosbox's settings, so that it writes none into the user's home:
// $XDG_RUNTIME_DIR/vinto/dosbox, else /tmp/vinto-UID/dosbox, ours alone. Empty when none.
std::string HelperHome() {
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    std::string base = runtime && *runtime == '/' ? std::string(runtime) + "/vinto" : "/tmp/vinto-" + std::to_string(getuid());
    for (const std::string& directory : {base, base + "/dosbox"}) {
        mkdir(directory.c_str(), 0700);
        struct stat info;
        if (lstat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
            (info.st_mode & 077) != 0) {
            return "";
        }
    }
    return base + "/dosbox";
}

// True when the batch that runs this program pauses right after it (Wait on): the pause is
// then made in dosbox's own window, which shows the program's last screen, and the batch
// skips its own.
bool TakeFollowingPause(Session& session) {
    if (session.batches.empty()) return false;
    BatchFrame& frame = *session.batches.back();
    if (frame.next >= frame.lines.size()) return false;
    std::string line = frame.lines[frame.next];
    size_t first = line.find_first_not_of(" \t@");
    size_t last = line.find_last_not_of(" \t\r");
    if (first == std::string::npos || !EqualNoCase(line.substr(first, last - first + 1), "pause")) return false;
    frame.next++;
    return true;
}

// A DOS program runs in dosbox's own window, on a drive C: that is the program's directory;
// the window closes when the program ends. The DOS window waits meanwhile.
void RunDosProgram(Session& session, const dos::Resolved& found, const std::string& tail) {
    std::string dosbox = platform::FindHostExecutable("dosbox");
    if (dosbox.empty()) {
        WriteLine(session, "This machine cannot run DOS programs: dosbox is not installed");
        session.errorLevel = 1;
        return;
    }
    std::string home = HelperHome();
    if (home.empty()) {
        WriteLine(session, "Cannot run dosbox: no private directory for its settings");
        session.errorLevel = 1;
        return;
    }
    size_t slash = found.hostPath.find_last_of('/');
    std::string dir = slash == 0 ? "/" : found.hostPath.substr(0, slash);
    std::string file = found.hostPath.substr(slash + 1);
    std::vector<std::string> argv = {"dosbox", "-c", "MOUNT C \"" + dir + "\"", "-c", "C:", "-c", file + tail};
    if (TakeFollowingPause(session)) {
        argv.push_back("-c");
        argv.push_back("PAUSE");
    }
    argv.push_back("-c");
    argv.push_back("EXIT");
    HelperSetup setup;
    setup.quiet = true;
    setup.variables = {{"HOME", home}, {"XDG_CONFIG_HOME", home + "/config"}, {"XDG_DATA_HOME", home + "/data"}};
    if (!RunHost(session, dosbox, argv, setup)) WriteLine(session, "Bad command or file name");
}

void RunWindowsProgram(Session& session, const dos::Resolved& found, const std::string& tail) {
    std::string wine = platform::FindHostExecutable("wine");
    if (wine.empty()) {
        WriteLine(session, "This machine cannot run Windows programs: wine is not installed");
        session.errorLevel = 1;
        return;
    }
    std::vector<std::string> argv = {"wine", found.hostPath};
    for (const std::string& argument : HostArguments(tail)) argv.push_back(argument);
    // What the program writes still shows; wine's own debugging chatter does not, unless
    // the user asked for it.
    HelperSetup setup;
    if (!getenv("WINEDEBUG")) setup.variables = {{"WINEDEBUG", "-all"}};
    if (!RunHost(session, wine, argv, setup)) WriteLine(session, "Bad command or file name");
}

// A PIF: its title on the window, its start directory made current, then its program with
// the PIF's parameters followed by the tail typed.
void RunPif(Session& session, const dos::Resolved& found, const std::string& tail) {
    pif::PifInfo info;
    if (pifDepth > 0 || !pif::ReadPif(found.hostPath, &info)) {
        WriteLine(session, "Invalid program information file");
        return;
    }
    if (!info.title.empty()) session.console->SetTitle(info.title);
    if (!info.directory.empty()) {
        if (info.directory.size() >= 2 && info.directory[1] == ':') {
            int drive = std::tolower(static_cast<unsigned char>(info.directory[0])) - 'a';
            if (!dos::SelectDrive(drive)) WriteLine(session, "Invalid drive");
        }
        if (dos::ChangeDir(info.directory) != 0) WriteLine(session, "Invalid directory");
    }
    std::string arguments = info.parameters.empty() ? "" : " " + info.parameters;
    if (tail.find_first_not_of(" \t") != std::string::npos) arguments += tail;
    pifDepth++;
    RunProgram(session, info.program, arguments);
    pifDepth--;
}

}  // namespace

void RunProgram(Session& session, const std::string& name, const std::string& tail, bool called) {
    if (session.takenBatch) {
        std::vector<std::string> args = {name};
        for (const std::string& argument : BatchArguments(tail)) args.push_back(argument);
        RunBatch(session, name, args, called);
        return;
    }
    dos::Resolved found;
    if (!FindProgram(name, &found)) {
        WriteLine(session, "Bad command or file name");
        return;
    }
    switch (Classify(found.hostPath)) {
    case KIND_BATCH: {
        std::vector<std::string> args = {name};
        for (const std::string& argument : BatchArguments(tail)) args.push_back(argument);
        RunBatch(session, found.dosPath, args, called);
        return;
    }
    case KIND_PIF:
        RunPif(session, found, tail);
        return;
    case KIND_DOS:
        RunDosProgram(session, found, tail);
        return;
    case KIND_WINDOWS:
        RunWindowsProgram(session, found, tail);
        return;
    case KIND_HOST: {
        std::vector<std::string> argv = {found.hostPath.substr(found.hostPath.find_last_of('/') + 1)};
        for (const std::string& argument : HostArguments(tail)) argv.push_back(argument);
        if (!RunHost(session, found.hostPath, argv)) WriteLine(session, "Bad command or file name");
        return;
    }
    case KIND_NONE:
        break;
    }
    WriteLine(session, "Bad command or file name");
}

}  // namespace vdos
