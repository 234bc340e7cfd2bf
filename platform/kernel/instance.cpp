// One running copy per user and display, decided by a lock the kernel drops when the copy
// ends, however it ends: a crash never blocks the next start.
#include "platform/kernel/instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/kernel/dos_layer.h"

namespace platform {

namespace {

int heldLock = -1;

std::string DisplayName() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) display = std::getenv("WAYLAND_DISPLAY");
    std::string name = display && *display ? display : "none";
    for (char& c : name) {
        if (c == '/' || c == '\\') c = '_';
    }
    return name;
}

}  // namespace

std::string InstanceLockPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string directory = runtime && *runtime ? runtime : dos::WindowsDirectoryHost();
    return directory + "/vinto-" + std::to_string(getuid()) + "-" + DisplayName() + ".lock";
}

bool AcquireInstanceLock(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // A lock file that cannot be had does not keep the user from working.
    if (fd < 0) return true;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    if (heldLock >= 0) close(heldLock);
    heldLock = fd;
    return true;
}

void ReleaseInstanceLock() {
    if (heldLock >= 0) close(heldLock);
    heldLock = -1;
}

}  // namespace platform
