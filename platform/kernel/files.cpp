// The file services: files named by DOS paths, opened, read, written and closed through
// small handles, and a finished file put in place of an old one, as the settings and the
// launcher's batch file need them. Names cross to the host as UTF-8; what the files hold
// passes byte for byte, in the program's own code page.
#include "platform/kernel/file_faults.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/backend.h"
#include "platform/codepage.h"
#include "platform/kernel/dos_layer.h"
#include "platform/win16.h"

namespace {

constexpr int FILE_HANDLE_COUNT = 20;  // files open at once, as DOS's FILES=20
constexpr HFILE FIRST_FILE_HANDLE = 5;  // below: the handles DOS gives every program

struct HandleSlot {
    int fd = -1;            // -1: the slot is free
    std::string dosName;    // as the program named it
    std::string hostPath;
    long written = 0;       // bytes written through this handle
    long read = 0;          // bytes read through this handle
};

struct ByteFault {
    std::string nameSuffix;
    long afterBytes;
};

// Every open file and every fault a test has asked for.
HandleSlot openFiles[FILE_HANDLE_COUNT];
std::vector<ByteFault> writeFaults;
std::vector<ByteFault> readFaults;
std::vector<std::string> createFaults;
std::vector<std::string> openFaults;
// Makes the unique names of DosCreateUniqueFile differ from one call to the next.
unsigned long uniqueCounter = 0;

// Fault names match as DOS names do, whatever their case.
bool EndsWith(const std::string& text, const std::string& tail) {
    if (text.size() < tail.size()) return false;
    return strncasecmp(text.c_str() + text.size() - tail.size(), tail.c_str(), tail.size()) == 0;
}

HandleSlot* Lookup(HFILE file) {
    const int slot = file - FIRST_FILE_HANDLE;
    if (slot < 0 || slot >= FILE_HANDLE_COUNT || openFiles[slot].fd < 0) return nullptr;
    return &openFiles[slot];
}

int FreeSlot() {
    for (int slot = 0; slot < FILE_HANDLE_COUNT; ++slot) {
        if (openFiles[slot].fd < 0) return slot;
    }
    return -1;
}

// How many more bytes the faults let through this file, given how many went through
// already; -1 for no limit.
long Allowance(const std::vector<ByteFault>& faults, const HandleSlot& file, long done) {
    long allowance = -1;
    for (const ByteFault& fault : faults) {
        if (!EndsWith(file.hostPath, fault.nameSuffix)) continue;
        const long left = fault.afterBytes > done ? fault.afterBytes - done : 0;
        if (allowance < 0 || left < allowance) allowance = left;
    }
    return allowance;
}

bool Matches(const std::vector<std::string>& suffixes, const std::string& hostPath) {
    for (const std::string& suffix : suffixes) {
        if (EndsWith(hostPath, suffix)) return true;
    }
    return false;
}

// The DOS error for a host open that failed.
UINT OpenError(int error) {
    if (error == ENOENT) return DOSERR_FILE_NOT_FOUND;
    if (error == ENOTDIR) return DOSERR_PATH_NOT_FOUND;
    return DOSERR_ACCESS_DENIED;
}

// A file the program may open: an existing or new name, not a directory, no wildcards.
bool ResolveFileName(LPCSTR path, dos::Resolved* resolved) {
    if (!path || !*path || dos::HasWildcards(path)) return false;
    *resolved = dos::Resolve(codepage::HostText(path));
    return resolved->ok && !resolved->isDirectory;
}

// Opens or creates a file; on failure *error (when given) is the DOS error.
HFILE Open(LPCSTR path, int flags, mode_t mode, bool create, UINT* error = nullptr) {
    UINT ignored = 0;
    if (!error) error = &ignored;
    *error = DOSERR_ACCESS_DENIED;
    dos::Resolved resolved;
    if (!ResolveFileName(path, &resolved)) {
        *error = path && *path && !dos::HasWildcards(path) && !resolved.isDirectory ? DOSERR_PATH_NOT_FOUND
                                                                                    : DOSERR_ACCESS_DENIED;
        return HFILE_ERROR;
    }
    if (!create && !resolved.exists) {
        *error = DOSERR_FILE_NOT_FOUND;
        return HFILE_ERROR;
    }
    if (create && Matches(createFaults, resolved.hostPath)) return HFILE_ERROR;
    if (!create && Matches(openFaults, resolved.hostPath)) return HFILE_ERROR;
    const int slot = FreeSlot();
    if (slot < 0) return HFILE_ERROR;
    const int fd = open(resolved.hostPath.c_str(), flags | O_CLOEXEC, mode);
    if (fd < 0) {
        *error = OpenError(errno);
        return HFILE_ERROR;
    }
    HandleSlot& file = openFiles[slot];
    file.fd = fd;
    file.dosName = path;
    file.hostPath = resolved.hostPath;
    file.written = 0;
    file.read = 0;
    return static_cast<HFILE>(FIRST_FILE_HANDLE + slot);
}

// The name of DosCreateUniqueFile: a unique part before the extension of the name given.
std::string UniqueName(const std::string& name) {
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    unsigned long long seed = (static_cast<unsigned long long>(getpid()) << 32) ^ ++uniqueCounter;
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    seed = seed * 6364136223846793005ull + static_cast<unsigned long long>(now.tv_nsec) + uniqueCounter;
    std::string unique = "-";
    for (int i = 0; i < 6; i++) {
        unique += digits[seed % 36];
        seed /= 36;
    }
    const size_t separator = name.find_last_of("\\/:");
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator)) return name + unique;
    return name.substr(0, dot) + unique + name.substr(dot);
}

// The file a name stands for once symbolic links are followed: the link's target, or the
// name itself when it is no link. Empty when a link leads nowhere sensible.
std::string FollowLinks(const std::string& hostPath) {
    std::string path = hostPath;
    for (int depth = 0; depth < 40; depth++) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        std::vector<char> target(static_cast<size_t>(info.st_size > 0 ? info.st_size : 4096) + 1);
        const ssize_t length = readlink(path.c_str(), target.data(), target.size() - 1);
        if (length <= 0) return "";
        std::string next(target.data(), static_cast<size_t>(length));
        if (next[0] != '/') next = path.substr(0, path.rfind('/') + 1) + next;
        path = next;
    }
    return "";
}

std::string Text(LPCSTR text) { return text ? std::string(text) : std::string(); }

// Waits until what was written to the host file is on the disk. Any descriptor will do:
// the host flushes the file, not the descriptor.
bool FlushToDisk(const std::string& hostPath, int extraFlags) {
    const int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | extraFlags);
    if (fd < 0) return false;
    const bool flushed = fsync(fd) == 0;
    close(fd);
    return flushed;
}

INT ReplaceFile(LPCSTR tempName, LPCSTR finalName) {
    if (!tempName || !*tempName || !finalName || !*finalName) return DOSERR_FILE_NOT_FOUND;
    if (dos::HasWildcards(tempName) || dos::HasWildcards(finalName)) return DOSERR_FILE_NOT_FOUND;
    const dos::Resolved temp = dos::Resolve(codepage::HostText(tempName));
    const dos::Resolved target = dos::Resolve(codepage::HostText(finalName));
    if (!temp.ok || !target.ok) return DOSERR_PATH_NOT_FOUND;
    if (!temp.exists) return DOSERR_FILE_NOT_FOUND;
    if (temp.isDirectory || target.isDirectory) return DOSERR_ACCESS_DENIED;
    if (temp.drive != target.drive) return DOSERR_NOT_SAME_DEVICE;
    // A settings file kept elsewhere and linked here stays where it is, linked.
    const std::string finalPath = FollowLinks(target.hostPath);
    if (finalPath.empty()) return DOSERR_PATH_NOT_FOUND;
    struct stat old;
    if (stat(finalPath.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) return DOSERR_ACCESS_DENIED;
        // A file the user made private stays private; the owner passes on where allowed.
        if (chmod(temp.hostPath.c_str(), old.st_mode & 07777) != 0) return DOSERR_ACCESS_DENIED;
        if (chown(temp.hostPath.c_str(), old.st_uid, old.st_gid) != 0) {
            // Only root may give a file away; an ordinary user's own file keeps its owner anyway.
        }
    }
    if (!FlushToDisk(temp.hostPath, 0)) return DOSERR_ACCESS_DENIED;
    if (rename(temp.hostPath.c_str(), finalPath.c_str()) != 0) {
        if (errno == EXDEV) return DOSERR_NOT_SAME_DEVICE;
        if (errno == ENOENT || errno == ENOTDIR) return DOSERR_PATH_NOT_FOUND;
        return DOSERR_ACCESS_DENIED;
    }
    // The new name itself lives in the directory: flush that too, or a crash may bring the
    // old file back. The file is in place either way, so a failure here changes nothing.
    const size_t slash = finalPath.rfind('/');
    FlushToDisk(slash == 0 ? std::string("/") : finalPath.substr(0, slash), O_DIRECTORY);
    return 0;
}

}  // namespace

namespace platform {

void FailFileWrites(const std::string& nameSuffix, long afterBytes) { writeFaults.push_back({nameSuffix, afterBytes}); }

void FailFileCreates(const std::string& nameSuffix) { createFaults.push_back(nameSuffix); }

void FailFileOpens(const std::string& nameSuffix) { openFaults.push_back(nameSuffix); }

void FailFileReads(const std::string& nameSuffix, long afterBytes) { readFaults.push_back({nameSuffix, afterBytes}); }

void ClearFileFaults() {
    writeFaults.clear();
    readFaults.clear();
    createFaults.clear();
    openFaults.clear();
}

}  // namespace platform

// Attribute bit 0 makes the new file read-only; the other DOS attributes have no meaning here.
HFILE _lcreat(LPCSTR lpPathName, INT iAttribute) {
    const mode_t mode = (iAttribute & 1) ? 0444 : 0666;
    const HFILE file = Open(lpPathName, O_RDWR | O_CREAT | O_TRUNC, mode, true);
    platform::RecordCall("_lcreat", Text(lpPathName), file);
    return file;
}

// The sharing bits of the mode are accepted and ignored.
HFILE _lopen(LPCSTR lpPathName, INT iReadWrite) {
    HFILE file = HFILE_ERROR;
    switch (iReadWrite & 3) {
    case OF_READ: file = Open(lpPathName, O_RDONLY, 0, false); break;
    case OF_WRITE: file = Open(lpPathName, O_WRONLY, 0, false); break;
    case OF_READWRITE: file = Open(lpPathName, O_RDWR, 0, false); break;
    default: break;
    }
    platform::RecordCall("_lopen", Text(lpPathName), file);
    return file;
}

UINT _lread(HFILE hFile, LPVOID lpBuffer, UINT uBytes) {
    HandleSlot* file = Lookup(hFile);
    if (!file || (!lpBuffer && uBytes > 0)) return static_cast<UINT>(HFILE_ERROR);
    UINT wanted = uBytes;
    const long allowance = Allowance(readFaults, *file, file->read);
    if (allowance == 0 && uBytes > 0) return static_cast<UINT>(HFILE_ERROR);
    if (allowance > 0 && allowance < static_cast<long>(wanted)) wanted = static_cast<UINT>(allowance);
    char* into = static_cast<char*>(lpBuffer);
    UINT done = 0;
    while (done < wanted) {
        const ssize_t count = read(file->fd, into + done, wanted - done);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return static_cast<UINT>(HFILE_ERROR);
        if (count == 0) break;
        done = static_cast<UINT>(done + count);
    }
    file->read += done;
    return done;
}

// Writing 0 bytes cuts the file at the current position, as DOS does.
UINT _lwrite(HFILE hFile, LPCSTR lpBuffer, UINT uBytes) {
    HandleSlot* file = Lookup(hFile);
    if (!file || (!lpBuffer && uBytes > 0)) return static_cast<UINT>(HFILE_ERROR);
    if (uBytes == 0) {
        const off_t at = lseek(file->fd, 0, SEEK_CUR);
        if (at < 0 || ftruncate(file->fd, at) != 0) return static_cast<UINT>(HFILE_ERROR);
        return 0;
    }
    UINT wanted = uBytes;
    const long allowance = Allowance(writeFaults, *file, file->written);
    if (allowance == 0) return static_cast<UINT>(HFILE_ERROR);
    if (allowance > 0 && allowance < static_cast<long>(wanted)) wanted = static_cast<UINT>(allowance);
    UINT done = 0;
    while (done < wanted) {
        const ssize_t count = write(file->fd, lpBuffer + done, wanted - done);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        done = static_cast<UINT>(done + count);
    }
    file->written += done;
    if (done == 0) return static_cast<UINT>(HFILE_ERROR);
    return done;
}

HFILE _lclose(HFILE hFile) {
    HandleSlot* file = Lookup(hFile);
    if (!file) {
        platform::RecordCall("_lclose", std::to_string(hFile), HFILE_ERROR);
        return HFILE_ERROR;
    }
    const HFILE result = close(file->fd) == 0 ? 0 : HFILE_ERROR;
    platform::RecordCall("_lclose", file->dosName, result);
    *file = HandleSlot();
    return result;
}

HFILE OpenFile(LPCSTR lpFileName, OFSTRUCT* lpReOpenBuff, UINT wStyle) {
    UINT error = 0;
    int flags = O_RDONLY;
    switch (wStyle & 3) {
    case OF_WRITE: flags = O_WRONLY; break;
    case OF_READWRITE: flags = O_RDWR; break;
    default: break;
    }
    HFILE file = Open(lpFileName, flags, 0, false, &error);
    if (file != HFILE_ERROR && (wStyle & OF_EXIST)) {
        _lclose(file);
        file = 0;
    }
    if (lpReOpenBuff) {
        *lpReOpenBuff = OFSTRUCT();
        lpReOpenBuff->cBytes = sizeof(OFSTRUCT);
        lpReOpenBuff->nErrCode = file == HFILE_ERROR ? error : 0;
        lstrcpyn(lpReOpenBuff->szPathName, Text(lpFileName).c_str(), OFS_MAXPATHNAME);
    }
    platform::RecordCall("OpenFile", Text(lpFileName), file);
    return file;
}

HFILE DosCreateUniqueFile(LPSTR lpPathName, INT nSize) {
    const std::string name = Text(lpPathName);
    HFILE file = HFILE_ERROR;
    std::string unique;
    for (int attempt = 0; attempt < 100 && file == HFILE_ERROR; attempt++) {
        unique = UniqueName(name);
        if (static_cast<INT>(unique.size()) >= nSize) break;
        UINT error = 0;
        file = Open(unique.c_str(), O_RDWR | O_CREAT | O_EXCL, 0666, true, &error);
        dos::Resolved resolved = dos::Resolve(unique);
        // Only a name already taken is worth another try.
        if (file == HFILE_ERROR && !(resolved.ok && resolved.exists)) break;
    }
    if (file != HFILE_ERROR) lstrcpy(lpPathName, unique.c_str());
    platform::RecordCall("DosCreateUniqueFile", name, file);
    return file;
}

INT DosReplaceFile(LPCSTR lpTempName, LPCSTR lpFinalName) {
    const INT result = ReplaceFile(lpTempName, lpFinalName);
    platform::RecordCall("DosReplaceFile", Text(lpTempName) + " " + Text(lpFinalName), result);
    return result;
}
