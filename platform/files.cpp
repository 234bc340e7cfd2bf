// The file services: files named by DOS paths, opened, read, written and closed through
// small handles, and a finished file put in place of an old one, as the settings and the
// launcher's batch file need them.
#include "platform/file_faults.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/backend.h"
#include "platform/dos_layer.h"
#include "platform/win16.h"

namespace {

constexpr int FILE_HANDLE_COUNT = 20;  // files open at once, as DOS's FILES=20
constexpr HFILE FIRST_FILE_HANDLE = 5;  // below: the handles DOS gives every program

struct OpenFile {
    int fd = -1;            // -1: the slot is free
    std::string dosName;    // as the program named it
    std::string hostPath;
    long written = 0;       // bytes written through this handle
};

struct WriteFault {
    std::string nameSuffix;
    long afterBytes;
};

// Every open file and every fault a test has asked for.
OpenFile openFiles[FILE_HANDLE_COUNT];
std::vector<WriteFault> writeFaults;
std::vector<std::string> createFaults;

// Fault names match as DOS names do, whatever their case.
bool EndsWith(const std::string& text, const std::string& tail) {
    if (text.size() < tail.size()) return false;
    return strncasecmp(text.c_str() + text.size() - tail.size(), tail.c_str(), tail.size()) == 0;
}

OpenFile* Lookup(HFILE file) {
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

// How many more bytes the faults let through this file; -1 for no limit.
long WriteAllowance(const OpenFile& file) {
    long allowance = -1;
    for (const WriteFault& fault : writeFaults) {
        if (!EndsWith(file.hostPath, fault.nameSuffix)) continue;
        const long left = fault.afterBytes > file.written ? fault.afterBytes - file.written : 0;
        if (allowance < 0 || left < allowance) allowance = left;
    }
    return allowance;
}

// A file the program may open: an existing or new name, not a directory, no wildcards.
bool ResolveFileName(LPCSTR path, dos::Resolved* resolved) {
    if (!path || !*path || dos::HasWildcards(path)) return false;
    *resolved = dos::Resolve(path);
    return resolved->ok && !resolved->isDirectory;
}

HFILE Open(LPCSTR path, int flags, mode_t mode, bool create) {
    dos::Resolved resolved;
    if (!ResolveFileName(path, &resolved)) return HFILE_ERROR;
    if (!create && !resolved.exists) return HFILE_ERROR;
    if (create) {
        for (const std::string& suffix : createFaults) {
            if (EndsWith(resolved.hostPath, suffix)) return HFILE_ERROR;
        }
    }
    const int slot = FreeSlot();
    if (slot < 0) return HFILE_ERROR;
    const int fd = open(resolved.hostPath.c_str(), flags | O_CLOEXEC, mode);
    if (fd < 0) return HFILE_ERROR;
    OpenFile& file = openFiles[slot];
    file.fd = fd;
    file.dosName = path;
    file.hostPath = resolved.hostPath;
    file.written = 0;
    return static_cast<HFILE>(FIRST_FILE_HANDLE + slot);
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
    const dos::Resolved temp = dos::Resolve(tempName);
    const dos::Resolved target = dos::Resolve(finalName);
    if (!temp.ok || !target.ok) return DOSERR_PATH_NOT_FOUND;
    if (!temp.exists) return DOSERR_FILE_NOT_FOUND;
    if (temp.isDirectory || target.isDirectory) return DOSERR_ACCESS_DENIED;
    if (temp.drive != target.drive) return DOSERR_NOT_SAME_DEVICE;
    if (!FlushToDisk(temp.hostPath, 0)) return DOSERR_ACCESS_DENIED;
    if (rename(temp.hostPath.c_str(), target.hostPath.c_str()) != 0) {
        if (errno == EXDEV) return DOSERR_NOT_SAME_DEVICE;
        if (errno == ENOENT || errno == ENOTDIR) return DOSERR_PATH_NOT_FOUND;
        return DOSERR_ACCESS_DENIED;
    }
    // The new name itself lives in the directory: flush that too, or a crash may bring the
    // old file back. The file is in place either way, so a failure here changes nothing.
    const size_t slash = target.hostPath.rfind('/');
    FlushToDisk(slash == 0 ? std::string("/") : target.hostPath.substr(0, slash), O_DIRECTORY);
    return 0;
}

}  // namespace

namespace platform {

void FailFileWrites(const std::string& nameSuffix, long afterBytes) { writeFaults.push_back({nameSuffix, afterBytes}); }

void FailFileCreates(const std::string& nameSuffix) { createFaults.push_back(nameSuffix); }

void ClearFileFaults() {
    writeFaults.clear();
    createFaults.clear();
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
    OpenFile* file = Lookup(hFile);
    if (!file || (!lpBuffer && uBytes > 0)) return static_cast<UINT>(HFILE_ERROR);
    char* into = static_cast<char*>(lpBuffer);
    UINT done = 0;
    while (done < uBytes) {
        const ssize_t count = read(file->fd, into + done, uBytes - done);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return static_cast<UINT>(HFILE_ERROR);
        if (count == 0) break;
        done = static_cast<UINT>(done + count);
    }
    return done;
}

// Writing 0 bytes cuts the file at the current position, as DOS does.
UINT _lwrite(HFILE hFile, LPCSTR lpBuffer, UINT uBytes) {
    OpenFile* file = Lookup(hFile);
    if (!file || (!lpBuffer && uBytes > 0)) return static_cast<UINT>(HFILE_ERROR);
    if (uBytes == 0) {
        const off_t at = lseek(file->fd, 0, SEEK_CUR);
        if (at < 0 || ftruncate(file->fd, at) != 0) return static_cast<UINT>(HFILE_ERROR);
        return 0;
    }
    UINT wanted = uBytes;
    const long allowance = WriteAllowance(*file);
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
    OpenFile* file = Lookup(hFile);
    if (!file) {
        platform::RecordCall("_lclose", std::to_string(hFile), HFILE_ERROR);
        return HFILE_ERROR;
    }
    const HFILE result = close(file->fd) == 0 ? 0 : HFILE_ERROR;
    platform::RecordCall("_lclose", file->dosName, result);
    *file = OpenFile();
    return result;
}

INT DosReplaceFile(LPCSTR lpTempName, LPCSTR lpFinalName) {
    const INT result = ReplaceFile(lpTempName, lpFinalName);
    platform::RecordCall("DosReplaceFile", Text(lpTempName) + " " + Text(lpFinalName), result);
    return result;
}
