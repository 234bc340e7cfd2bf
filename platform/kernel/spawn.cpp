// Starts host programs for the real backend: each in its own session, detached from our
// descriptors, and reaped from SIGCHLD by pid so that other code's children stay theirs.
#include "platform/kernel/spawn.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/kernel/dos_text.h"

extern char** environ;

namespace platform {

namespace {

// A slot holds the pid of a started program until it is reaped: 0 free, -1 taken by a
// start in progress. The SIGCHLD handler reads and frees slots, possibly on another
// thread, so every slot is a lock-free atomic.
constexpr pid_t SLOT_FREE = 0;
constexpr pid_t SLOT_STARTING = -1;
std::atomic<pid_t> spawnSlots[SPAWN_SLOTS];
static_assert(std::atomic<pid_t>::is_always_lock_free, "the SIGCHLD handler needs lock-free slots");

bool reaperInstalled = false;
// What SIGCHLD did before we came; our handler passes the signal on to it.
struct sigaction previousChildAction;

// Waits for each of our children that has ended, without blocking and without touching
// any other pid. Async-signal-safe: the SIGCHLD handler calls it.
void ReapEndedChildren() {
    for (std::atomic<pid_t>& slot : spawnSlots) {
        pid_t pid = slot.load();
        if (pid <= 0) continue;
        int status;
        pid_t waited = waitpid(pid, &status, WNOHANG);
        // ECHILD: someone reaped it already (or SIGCHLD is ignored and the kernel did).
        if (waited == pid || (waited < 0 && errno == ECHILD)) slot.compare_exchange_strong(pid, SLOT_FREE);
    }
}

void OnChildSignal(int signal, siginfo_t* info, void* context) {
    int savedErrno = errno;
    ReapEndedChildren();
    if (previousChildAction.sa_flags & SA_SIGINFO) {
        if (previousChildAction.sa_sigaction) previousChildAction.sa_sigaction(signal, info, context);
    } else if (previousChildAction.sa_handler != SIG_DFL && previousChildAction.sa_handler != SIG_IGN) {
        previousChildAction.sa_handler(signal);
    }
    errno = savedErrno;
}

// Takes SIGCHLD once, keeping what was there to pass it on. When SIGCHLD is ignored the
// kernel already reaps every child, ours included, and the handler stays out of the way.
void InstallReaper() {
    if (reaperInstalled) return;
    reaperInstalled = true;
    if (sigaction(SIGCHLD, nullptr, &previousChildAction) != 0) return;
    bool kernelReaps = (!(previousChildAction.sa_flags & SA_SIGINFO) && previousChildAction.sa_handler == SIG_IGN) ||
                       (previousChildAction.sa_flags & SA_NOCLDWAIT);
    if (kernelReaps) return;
    struct sigaction action = {};
    action.sa_sigaction = OnChildSignal;
    action.sa_flags = SA_SIGINFO | SA_RESTART | SA_NOCLDSTOP;
    sigemptyset(&action.sa_mask);
    sigaction(SIGCHLD, &action, nullptr);
}

int TakeSlot() {
    for (int i = 0; i < SPAWN_SLOTS; i++) {
        pid_t expected = SLOT_FREE;
        if (spawnSlots[i].compare_exchange_strong(expected, SLOT_STARTING)) return i;
    }
    return -1;
}

// The descriptors and signal state a started program gets.
class SpawnSetup {
public:
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;

    explicit SpawnSetup(const std::string& directory) {
        haveActions = posix_spawn_file_actions_init(&actions) == 0;
        haveAttributes = posix_spawnattr_init(&attributes) == 0;
        if (!haveActions || !haveAttributes) return;
        sigset_t noSignals;
        sigset_t allSignals;
        sigemptyset(&noSignals);
        sigfillset(&allSignals);
        ready = posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0) == 0 &&
                posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0) == 0 &&
                posix_spawn_file_actions_adddup2(&actions, 1, 2) == 0 &&
                posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0 &&
                (directory.empty() || posix_spawn_file_actions_addchdir_np(&actions, directory.c_str()) == 0) &&
                posix_spawnattr_setflags(&attributes,
                                         POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0 &&
                posix_spawnattr_setsigmask(&attributes, &noSignals) == 0 &&
                posix_spawnattr_setsigdefault(&attributes, &allSignals) == 0;
    }
    ~SpawnSetup() {
        if (haveActions) posix_spawn_file_actions_destroy(&actions);
        if (haveAttributes) posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
    bool Ready() const { return ready; }

private:
    bool haveActions = false;
    bool haveAttributes = false;
    bool ready = false;
};

// The loader's code for a failed posix_spawn.
UINT StartErrorCode(int error) {
    switch (error) {
    case ENOENT:
    case ELOOP:
    case ENAMETOOLONG:
        return EXEC_FILE_NOT_FOUND;
    case ENOTDIR:
        return EXEC_PATH_NOT_FOUND;
    case ENOMEM:
    case EAGAIN:
    case E2BIG:
        return EXEC_NO_MEMORY;
    case ENOEXEC:
        return EXEC_NOT_WINDOWS;
    default:  // EACCES, EPERM, ETXTBSY, EISDIR and the rare rest
        return EXEC_ACCESS_DENIED;
    }
}

}  // namespace

UINT SpawnDetached(const ProgramStart& request) {
    InstallReaper();
    ReapEndedChildren();

    struct stat directoryState;
    if (!request.hostDirectory.empty() &&
        (stat(request.hostDirectory.c_str(), &directoryState) != 0 || !S_ISDIR(directoryState.st_mode))) {
        return EXEC_PATH_NOT_FOUND;
    }
    if (request.hostPath.empty()) return EXEC_FILE_NOT_FOUND;

    std::vector<char*> argv;
    if (request.argv.empty()) argv.push_back(const_cast<char*>(request.hostPath.c_str()));
    for (const std::string& argument : request.argv) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    int slot = TakeSlot();
    if (slot < 0) return EXEC_NO_MEMORY;

    // Keep SIGCHLD off this thread until the slot holds the pid, so that a child which
    // ends at once is not missed by a handler that still sees the slot as starting.
    sigset_t childSignal;
    sigset_t previousMask;
    sigemptyset(&childSignal);
    sigaddset(&childSignal, SIGCHLD);
    pthread_sigmask(SIG_BLOCK, &childSignal, &previousMask);

    pid_t pid = 0;
    int error = ENOMEM;
    {
        SpawnSetup setup(request.hostDirectory);
        if (setup.Ready()) {
            error = posix_spawn(&pid, request.hostPath.c_str(), &setup.actions, &setup.attributes, argv.data(),
                                environ);
        }
    }
    if (error != 0) {
        spawnSlots[slot].store(SLOT_FREE);
        pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
        return StartErrorCode(error);
    }
    spawnSlots[slot].store(pid);
    // Another thread may have taken the signal while the slot was still starting.
    ReapEndedChildren();
    pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    return SPAWN_INSTANCE_BASE + static_cast<UINT>(slot);
}

bool IsHostExecutableFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string FindHostExecutable(const std::string& name) {
    if (name.empty()) return "";
    if (name.find('/') != std::string::npos) return IsHostExecutableFile(name) ? name : "";
    const char* path = getenv("PATH");
    if (!path) return "";
    for (const std::string& directory : dos::SplitAt(path, ":")) {
        std::string candidate = directory + "/" + name;
        if (IsHostExecutableFile(candidate)) return candidate;
    }
    return "";
}

int SpawnedRunning() {
    ReapEndedChildren();
    int count = 0;
    for (std::atomic<pid_t>& slot : spawnSlots) {
        if (slot.load() != SLOT_FREE) count++;
    }
    return count;
}

}  // namespace platform
