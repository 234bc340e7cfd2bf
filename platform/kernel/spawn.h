// Starting a host program for real: detached, in its own session, never through a shell,
// and reaped when it ends so that none stays a zombie.
#ifndef VINTO_PLATFORM_SPAWN_H
#define VINTO_PLATFORM_SPAWN_H

#include <string>

#include "platform/backend.h"

namespace platform {

// How many started programs may run at once; each holds a slot until it has been reaped.
constexpr int SPAWN_SLOTS = 256;
// The value that answers a start in slot 0; slot i answers SPAWN_INSTANCE_BASE + i.
constexpr UINT SPAWN_INSTANCE_BASE = HINSTANCE_ERROR;

// Starts request.hostPath with request.argv in request.hostDirectory, in a session of its
// own, with standard input and output on /dev/null and no other inherited descriptor, the
// signal mask and dispositions at their defaults and this program's environment. Returns
// HINSTANCE_ERROR or more when started, else a loader error code as WinExec has them
// (EXEC_FILE_NOT_FOUND, EXEC_PATH_NOT_FOUND for the working directory, EXEC_ACCESS_DENIED,
// EXEC_NO_MEMORY also when every slot is taken, EXEC_NOT_WINDOWS for no executable format). The child is reaped from SIGCHLD when it
// ends; children that other code started are never waited for.
UINT SpawnDetached(const ProgramStart& request);

// How many started programs have not been reaped yet.
int SpawnedRunning();

// The real machine's task count (tasks.cpp): 1 when this program is the shell (`shell`:
// alone on its display at start) and nothing it started still runs, more otherwise.
UINT SessionTaskCount(bool shell);

// True for a regular file the host would run for us.
bool IsHostExecutableFile(const std::string& path);

// The executable a name stands for: a name with a slash as it is, a bare name in the first
// directory of the host's PATH that holds it. Empty when there is none.
std::string FindHostExecutable(const std::string& name);

}  // namespace platform

#endif
