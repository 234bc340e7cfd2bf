// Tasks: how many programs run in the user's session, and which task this program is.
#include "platform/core.h"

#include "platform/kernel/spawn.h"

namespace {
constexpr HTASK OWN_TASK = 0x0F00;
}

UINT GetNumTasks(void) { return platform::CurrentBackend().CountTasks(); }
HTASK GetCurrentTask(void) { return OWN_TASK; }

namespace platform {

// As the shell Vinto counts itself and the programs it started; otherwise the desktop (a
// window manager, other programs' windows) holds at least one task more.
UINT SessionTaskCount(bool shell) {
    const UINT started = static_cast<UINT>(SpawnedRunning());
    return static_cast<UINT>((shell ? 1 : 2) + started);
}

}  // namespace platform
