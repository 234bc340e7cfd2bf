// Starting a host program for real: detached, in its own session, never through a shell.
#ifndef VINTO_PLATFORM_SPAWN_H
#define VINTO_PLATFORM_SPAWN_H

#include "platform/backend.h"

namespace platform {

// Starts request.hostPath with request.argv in request.hostDirectory, in a session of its
// own, with standard input and output on /dev/null and no other inherited descriptor. The
// child is reaped when it ends. Returns a value of 32 or more when started, else an error
// code as WinExec has them (2 not found, 5 access denied, 8 out of memory).
UINT SpawnDetached(const ProgramStart& request);

}  // namespace platform

#endif
