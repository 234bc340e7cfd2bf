/*
 * Writes a whole file through a temporary beside it and a rename over it; when a missing folder
 * stops the temporary, makes the folders and tries once more.
 */
#include "platform/replace_file.h"

#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

void MakeFolders(const std::string& folder) {
    // Starting at index 1 skips an absolute path's leading slash; each prefix is made in turn, and
    // failures such as existing folders are ignored.
    for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
        mkdir(folder.substr(0, slash).c_str(), 0700);
    }
    mkdir(folder.c_str(), 0700);
}

}  // namespace

bool ReplaceFile(const std::string& file, const std::string& bytes) {
    std::string temporary = file + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0 && errno == ENOENT && file.rfind('/') != std::string::npos && file.rfind('/') > 0) {
        MakeFolders(file.substr(0, file.rfind('/')));
        // mkstemp replaced the X's, so the template is rebuilt.
        temporary = file + ".XXXXXX";
        fd = mkstemp(temporary.data());
    }
    if (fd < 0) return false;
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t step = write(fd, bytes.data() + written, bytes.size() - written);
        // A short count afterwards makes the temporary be unlinked.
        if (step <= 0) break;
        written += static_cast<size_t>(step);
    }
    const bool closed = close(fd) == 0;
    if (written == bytes.size() && closed && rename(temporary.c_str(), file.c_str()) == 0) return true;
    unlink(temporary.c_str());
    return false;
}

}  // namespace platform
