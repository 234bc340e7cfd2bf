// Whether another copy of the program runs for this user on this display.
#ifndef VINTO_PLATFORM_INSTANCE_H
#define VINTO_PLATFORM_INSTANCE_H

#include <string>

namespace platform {

// Where the lock lives: the user's runtime directory, else the Windows directory.
std::string InstanceLockPath();
// Takes the lock and holds it for the life of the process; false when another copy holds it.
bool AcquireInstanceLock(const std::string& path);
void ReleaseInstanceLock();

}  // namespace platform

#endif
