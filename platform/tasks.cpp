// Tasks: how many programs run in the user's session, and which task this program is.
#include "platform/core.h"

namespace {
constexpr HTASK OWN_TASK = 0x0F00;
}

UINT GetNumTasks(void) { return platform::CurrentBackend().CountTasks(); }
HTASK GetCurrentTask(void) { return OWN_TASK; }
