// The order of the DOS windows of one command line, kept in small files that Vinto makes
// empty and each window marks and holds (an advisory lock) while it runs.
#include "vinto-dos/order.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace vdos {

namespace {

constexpr int WAIT_STEP_MS = 100;
constexpr time_t NEVER_BEGUN_SECONDS = 30;

// An earlier window is done when its file is gone, or when it was begun (it holds a mark)
// and nobody holds it any more: that window was closed or killed before it could tidy up.
// A file never begun belongs to a window whose terminal has not yet started its
// interpreter, so it is waited for, but not for ever: a terminal that has not started it
// within NEVER_BEGUN_SECONDS never will.
bool EarlierDone(const std::string& token) {
    int fd = open(token.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return errno == ENOENT;
    bool done = false;
    if (flock(fd, LOCK_SH | LOCK_NB) == 0) {
        struct stat info;
        if (fstat(fd, &info) == 0) {
            done = info.st_size > 0 || time(nullptr) - info.st_mtime > NEVER_BEGUN_SECONDS;
        }
        flock(fd, LOCK_UN);
    }
    close(fd);
    if (done) unlink(token.c_str());
    return done;
}

}  // namespace

int HoldPlace(const std::string& token) {
    int fd = open(token.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return -1;
    while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    // Marked only while held, so a waiter never takes a begun, unheld file for a live one.
    if (write(fd, "1", 1) != 1) {
        close(fd);
        return -1;
    }
    return fd;
}

void LeavePlace(const std::string& token, int fd) {
    if (fd < 0) return;
    unlink(token.c_str());
    close(fd);
}

bool WaitForEarlier(const std::vector<std::string>& after, volatile std::sig_atomic_t* interrupted,
                    const std::function<void()>& waiting) {
    bool told = false;
    for (const std::string& token : after) {
        while (!EarlierDone(token)) {
            if (interrupted && *interrupted) return false;
            if (!told && waiting) waiting();
            told = true;
            poll(nullptr, 0, WAIT_STEP_MS);
        }
    }
    return !(interrupted && *interrupted);
}

}  // namespace vdos
