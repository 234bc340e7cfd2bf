// Opening a DOS window: finds a terminal emulator and vinto-dos, and starts the one
// running the other with the request's drives, directory and task.
#include "platform/kernel/doswindow.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/kernel/dos_layer.h"
#include "platform/kernel/dos_text.h"
#include "platform/kernel/spawn.h"
#include "platform/kernel/terminal.h"

namespace platform {

namespace {

const char DEFAULT_TITLE[] = "Vinto-DOS";

// The line whose windows were started last, and the order files of its windows.
unsigned orderLine = 0;
std::vector<std::string> lineTokens;
unsigned tokenCount = 0;

// The private directory of the windows' order files: $XDG_RUNTIME_DIR/vinto, else
// /tmp/vinto-UID, made with mode 0700 and refused when someone else owns it. Empty when
// there is none.
std::string OrderDirectory() {
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    std::string directory;
    if (runtime && *runtime == '/') {
        directory = std::string(runtime) + "/vinto";
    } else {
        directory = "/tmp/vinto-" + std::to_string(getuid());
    }
    mkdir(directory.c_str(), 0700);
    struct stat info;
    if (lstat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
        (info.st_mode & 077) != 0) {
        return "";
    }
    return directory;
}

// A new, empty order file; empty when none can be made (the window then keeps no place).
std::string NewToken() {
    std::string directory = OrderDirectory();
    if (directory.empty()) return "";
    for (int attempt = 0; attempt < 100; attempt++) {
        std::string path = directory + "/window-" + std::to_string(getpid()) + "-" + std::to_string(++tokenCount);
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            close(fd);
            return path;
        }
        if (errno != EEXIST) return "";
    }
    return "";
}

// The vinto-dos program: beside the running executable, else along PATH. Empty when
// there is none.
std::string FindInterpreter() {
    std::vector<char> buffer(4096);
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n > 0) {
        std::string self(buffer.data(), static_cast<size_t>(n));
        std::string beside = self.substr(0, self.find_last_of('/') + 1) + "vinto-dos";
        if (IsHostExecutableFile(beside)) return beside;
    }
    return FindHostExecutable("vinto-dos");
}

}  // namespace

bool MakeDosWindowStart(const DosWindowStart& request, ProgramStart* start, const DosWindowOrder& order) {
    Terminal terminal;
    std::string interpreter = FindInterpreter();
    if (!FindTerminal(&terminal) || interpreter.empty()) return false;

    ProgramStart made;
    made.commandLine = request.commandLine;
    made.hostPath = terminal.hostPath;
    made.argv = {interpreter};
    for (const DosWindowStart::Drive& drive : request.drives) {
        std::string option = std::string(1, drive.letter) + "=" + drive.hostRoot;
        if (!drive.currentDir.empty()) option += "=" + drive.currentDir;
        made.argv.push_back("--drive");
        made.argv.push_back(option);
    }
    if (!request.dosDirectory.empty()) {
        made.argv.push_back("--cd");
        made.argv.push_back(request.dosDirectory);
    }
    made.argv.push_back("--title");
    made.argv.push_back(request.title.empty() ? DEFAULT_TITLE : request.title);
    if (!order.token.empty()) {
        made.argv.push_back("--token");
        made.argv.push_back(order.token);
    }
    for (const std::string& earlier : order.after) {
        made.argv.push_back("--after");
        made.argv.push_back(earlier);
    }
    if (request.kind == DosWindowStart::BATCH && request.batchTaken) {
        made.argv.push_back("--batch-text");
        made.argv.push_back(request.batchText);
    }

    std::string tail = dos::Trim(request.tail);
    switch (request.kind) {
    case DosWindowStart::COMMAND:
        made.argv.push_back("/c");
        made.argv.push_back(request.target);
        break;
    case DosWindowStart::BATCH:
    case DosWindowStart::PROGRAM:
    case DosWindowStart::PIF:
        made.argv.push_back(request.target);
        // One word: vinto-dos hands it on as the tail exactly as typed.
        if (!tail.empty()) made.argv.push_back(tail);
        break;
    case DosWindowStart::PROMPT:
        break;
    }

    made.argv = TerminalArguments(terminal, made.argv);

    dos::Resolved directory = dos::Resolve(request.dosDirectory.empty() ? "." : request.dosDirectory);
    made.hostDirectory = directory.ok && directory.exists && directory.isDirectory ? directory.hostPath
                                                                                 : dos::CurrentHostDir();
    *start = made;
    return true;
}

UINT OpenDosWindow(const DosWindowStart& request) {
    DosWindowOrder order;
    std::string token;
    if (request.line != 0) {
        if (request.line != orderLine) {
            orderLine = request.line;
            lineTokens.clear();
        }
        token = NewToken();
        order.token = token;
        order.after = lineTokens;
    }
    ProgramStart start;
    UINT result = EXEC_FILE_NOT_FOUND;  // no vinto-dos
    Terminal terminal;
    if (!FindTerminal(&terminal)) {
        result = EXEC_NO_TERMINAL;
    } else if (MakeDosWindowStart(request, &start, order)) {
        result = SpawnDetached(start);
    }
    if (token.empty()) return result;
    // A window that never started holds no place: the ones after it must not wait for it.
    if (result < HINSTANCE_ERROR) {
        unlink(token.c_str());
    } else {
        lineTokens.push_back(token);
    }
    return result;
}

}  // namespace platform
