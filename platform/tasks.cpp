// Tasks: how many programs run in the user's session, and which task this program is.
#include "platform/core.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/spawn.h"

namespace {
constexpr HTASK OWN_TASK = 0x0F00;
}

UINT GetNumTasks(void) { return platform::CurrentBackend().CountTasks(); }
HTASK GetCurrentTask(void) { return OWN_TASK; }

namespace platform {

// Vinto runs as the user's session (the only program an X session script started) when it
// or its parent leads a session that has no terminal and no desktop of its own. Then it
// counts itself and the programs it started; otherwise the desktop holds others too.
UINT SessionTaskCount() {
    static const bool isSession = [] {
        const pid_t session = getsid(0);
        if (session != getpid() && session != getppid()) return false;
        const int terminal = open("/dev/tty", O_RDONLY | O_CLOEXEC | O_NOCTTY);
        if (terminal >= 0) {
            close(terminal);
            return false;
        }
        const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
        return !desktop || !*desktop;
    }();
    const UINT started = static_cast<UINT>(SpawnedRunning());
    return static_cast<UINT>((isSession ? 1 : 2) + started);
}

}  // namespace platform
