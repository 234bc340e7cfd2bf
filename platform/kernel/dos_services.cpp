// The DOS services programs call: directories made, removed and changed, files deleted,
// renamed and searched for along PATH, the current drive, directory, date and time. Each
// service that changes something or looks for a file leaves one entry in the call log.
// Names come in the program's code page and go to the host as UTF-8; paths given back
// are in the code page, with aliases for the names it cannot hold.
#include "platform/win16.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/codepage.h"
#include "platform/kernel/dos_layer.h"
#include "platform/kernel/dos_text.h"

namespace {

// The DOS error for a failed host call.
int DosError(int error, int notFound) {
    switch (error) {
    case ENOENT: return notFound;
    case ENOTDIR: return DOSERR_PATH_NOT_FOUND;
    case EXDEV: return DOSERR_NOT_SAME_DEVICE;
    default: return DOSERR_ACCESS_DENIED;
    }
}

bool CopyOut(const std::string& text, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return false;
    const size_t room = static_cast<size_t>(size) - 1;
    const size_t count = std::min(room, text.size());
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return count == text.size();
}

std::string Text(LPCSTR text) { return text ? std::string(text) : std::string(); }

// A name from the program, as the DOS layer takes it.
std::string Host(LPCSTR text) { return codepage::HostText(Text(text)); }

using dos::FilePart;
using dos::RenameNoReplace;

// The PATH entry of the DOS environment, or empty.
std::string DosPathVariable() {
    for (LPCSTR entry = GetDOSEnvironment(); entry && *entry; entry += std::strlen(entry) + 1) {
        const std::string text = entry;
        if (text.size() >= 5 && dos::SameFolded(text.substr(0, 5), "path=")) return codepage::HostText(text.substr(5));
    }
    return std::string();
}

// The result of a service that names one path, recorded for the call logs.
int Recorded(const char* call, LPCSTR path, int result) {
    platform::RecordCall(call, Text(path), result);
    return result;
}

// A path the service may create or remove: well formed, with its drive mapped.
int CheckTarget(const dos::Resolved& resolved) {
    if (resolved.ok) return 0;
    return dos::IsDriveMapped(resolved.drive) ? DOSERR_PATH_NOT_FOUND : DOSERR_INVALID_DRIVE;
}

bool ParentIsDirectory(const std::string& hostPath) {
    const size_t slash = hostPath.rfind('/');
    const std::string parent = slash == 0 ? "/" : hostPath.substr(0, slash);
    struct stat info;
    return stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int MakeDir(LPCSTR path) {
    const std::string text = Host(path);
    if (text.empty() || dos::HasWildcards(text)) return DOSERR_PATH_NOT_FOUND;
    const dos::Resolved target = dos::Resolve(text);
    if (int error = CheckTarget(target)) return error;
    if (target.exists) return DOSERR_ACCESS_DENIED;
    if (!ParentIsDirectory(target.hostPath)) return DOSERR_PATH_NOT_FOUND;
    if (mkdir(target.hostPath.c_str(), 0777) != 0) return DosError(errno, DOSERR_PATH_NOT_FOUND);
    return 0;
}

int RemoveDir(LPCSTR path) {
    const std::string text = Host(path);
    if (text.empty() || dos::HasWildcards(text)) return DOSERR_PATH_NOT_FOUND;
    const dos::Resolved target = dos::Resolve(text);
    if (int error = CheckTarget(target)) return error;
    if (!target.isDirectory) return DOSERR_PATH_NOT_FOUND;
    if (dos::IsCurrentDirOfAnyDrive(target.hostPath)) return DOSERR_CURRENT_DIRECTORY;
    if (rmdir(target.hostPath.c_str()) != 0) return DosError(errno, DOSERR_PATH_NOT_FOUND);
    return 0;
}

int DeleteFile(LPCSTR path) {
    const std::string text = Host(path);
    if (text.empty() || dos::HasWildcards(text)) return DOSERR_FILE_NOT_FOUND;
    const dos::Resolved target = dos::Resolve(text);
    if (int error = CheckTarget(target)) return error;
    if (!target.exists) return ParentIsDirectory(target.hostPath) ? DOSERR_FILE_NOT_FOUND : DOSERR_PATH_NOT_FOUND;
    if (target.isDirectory) return DOSERR_ACCESS_DENIED;
    if (unlink(target.hostPath.c_str()) != 0) return DosError(errno, DOSERR_FILE_NOT_FOUND);
    return 0;
}

int RenameFile(LPCSTR oldName, LPCSTR newName) {
    const std::string oldText = Host(oldName);
    const std::string newText = Host(newName);
    if (oldText.empty() || dos::HasWildcards(oldText)) return DOSERR_FILE_NOT_FOUND;
    if (newText.empty() || dos::HasWildcards(newText)) return DOSERR_ACCESS_DENIED;
    const dos::Resolved source = dos::Resolve(oldText);
    if (int error = CheckTarget(source)) return error;
    dos::Resolved target = dos::Resolve(newText);
    if (int error = CheckTarget(target)) return error;
    if (!source.exists) return ParentIsDirectory(source.hostPath) ? DOSERR_FILE_NOT_FOUND : DOSERR_PATH_NOT_FOUND;
    if (source.drive != target.drive) return DOSERR_NOT_SAME_DEVICE;
    if (source.isDirectory && dos::HoldsAnyCurrentDir(source.hostPath)) return DOSERR_ACCESS_DENIED;
    if (target.exists) {
        // The new name finds the old entry itself only by its case: the user wants the
        // name spelt the new way.
        const std::string typed = FilePart(newText);
        const size_t slash = target.hostPath.rfind('/');
        if (target.hostPath != source.hostPath || typed.empty() || typed == target.hostPath.substr(slash + 1)) {
            return DOSERR_ACCESS_DENIED;
        }
        target.hostPath = target.hostPath.substr(0, slash + 1) + typed;
    }
    if (!ParentIsDirectory(target.hostPath)) return DOSERR_PATH_NOT_FOUND;
    int error = 0;
    if (!RenameNoReplace(source.hostPath, target.hostPath, &error)) return DosError(error, DOSERR_PATH_NOT_FOUND);
    return 0;
}

// The name itself, then its file part in each folder of PATH. With `unsure`, folders are
// not read (see dos::FindExisting) and *unsure tells whether a miss is certain.
bool SearchAlongPath(const std::string& text, const std::string& file, const std::string& path, bool exeAlias,
                     dos::Resolved* found, bool* inCurrentDir, bool* unsure) {
    *inCurrentDir = dos::FindExisting(text, exeAlias, found, unsure);
    if (*inCurrentDir) return true;
    if (file.empty()) return false;
    for (std::string directory : dos::DosSearchFolders(path)) {
        if (!dos::IsSeparator(directory.back())) directory += '\\';
        if (dos::FindExisting(directory + file, exeAlias, found, unsure)) return true;
    }
    return false;
}

int SearchFile(LPCSTR name, LPSTR result, int size) {
    const std::string text = Host(name);
    if (text.empty() || dos::HasWildcards(text)) return DOSERR_FILE_NOT_FOUND;
    const bool exeAlias = dos::EndsWithFolded(text, ".exe");
    const std::string file = FilePart(text);
    const std::string path = DosPathVariable();
    dos::Resolved found;
    bool inCurrentDir = false;
    // Direct lookups first, as a shell's: reading the folders of a long PATH to rule out
    // other mixes of case cost a hundred times the start of the program. Only when they
    // find nothing are the folders not yet indexed read.
    bool unsure = false;
    bool any = SearchAlongPath(text, file, path, exeAlias, &found, &inCurrentDir, &unsure);
    if (!any && unsure) any = SearchAlongPath(text, file, path, exeAlias, &found, &inCurrentDir, nullptr);
    if (!any) return DOSERR_FILE_NOT_FOUND;
    if (file == text) {
        dos::PathSearch search;
        search.file = file;
        search.exeAlias = exeAlias;
        search.path = path;
        search.currentDir = dos::CurrentHostDir();
        search.inCurrentDir = inCurrentDir;
        search.found = found;
        dos::RememberPathSearch(search);
    }
    if (!CopyOut(codepage::AnsiPath(found.dosPath), result, size)) return DOSERR_PATH_NOT_FOUND;
    return 0;
}

}  // namespace

INT DosChangeDir(LPCSTR lpPath) { return Recorded("DosChangeDir", lpPath, dos::ChangeDir(Host(lpPath))); }

INT DosMakeDir(LPCSTR lpPath) { return Recorded("DosMakeDir", lpPath, MakeDir(lpPath)); }

INT DosRemoveDir(LPCSTR lpPath) { return Recorded("DosRemoveDir", lpPath, RemoveDir(lpPath)); }

INT DosDeleteFile(LPCSTR lpPath) { return Recorded("DosDeleteFile", lpPath, DeleteFile(lpPath)); }

INT DosRenameFile(LPCSTR lpOldName, LPCSTR lpNewName) {
    const int result = RenameFile(lpOldName, lpNewName);
    platform::RecordCall("DosRenameFile", Text(lpOldName) + " " + Text(lpNewName), result);
    return result;
}

INT DosSelectDrive(INT nDrive) {
    dos::SelectDrive(nDrive);
    const int count = dos::DriveLetterCount();
    platform::RecordCall("DosSelectDrive", std::to_string(nDrive), count);
    return count;
}

INT DosGetDrive(void) { return dos::CurrentDrive(); }

INT DosGetCurrentDir(LPSTR lpBuffer, INT nSize) {
    const int drive = dos::CurrentDrive();
    if (!dos::IsDriveMapped(drive)) {
        CopyOut("", lpBuffer, nSize);
        return DOSERR_INVALID_DRIVE;
    }
    const std::string path = std::string(1, static_cast<char>('A' + drive)) + ":" + dos::DriveCurrentDir(drive);
    return CopyOut(codepage::AnsiPath(path), lpBuffer, nSize) ? 0 : DOSERR_PATH_NOT_FOUND;
}

INT DosSearchFile(LPCSTR lpName, LPSTR lpResult, INT nSize) {
    return Recorded("DosSearchFile", lpName, SearchFile(lpName, lpResult, nSize));
}

INT DosFindNames(LPCSTR lpDirectory, LPCSTR lpPrefix, UINT uWanted, DOSNAMEPROC lpProc) {
    const std::string directory = Host(lpDirectory);
    std::string hostDir;
    if (directory.empty()) {
        hostDir = dos::CurrentHostDir();
    } else {
        if (dos::HasWildcards(directory)) return -1;
        const dos::Resolved resolved = dos::Resolve(directory);
        if (!resolved.ok || !resolved.isDirectory) return -1;
        hostDir = resolved.hostPath;
    }
    int handed = 0;
    const bool read = !hostDir.empty() &&
                      dos::FindNames(hostDir, Host(lpPrefix), (uWanted & DOSNAME_EXECUTABLE) != 0,
                                     [&](const dos::NameMatch& match) {
                                         // The program's spelling, an alias for a name its code page cannot hold.
                                         const std::string name = codepage::AnsiName(codepage::DosName(match.name));
                                         const UINT flags = (match.isDirectory ? DOSNAME_DIRECTORY : 0) |
                                                            (match.executable ? DOSNAME_EXECUTABLE : 0);
                                         handed++;
                                         return !lpProc || lpProc(name.c_str(), flags);
                                     });
    return read ? handed : -1;
}

void DosGetDate(DOSDATE* lpDate) {
    if (lpDate) platform::CurrentBackend().LocalTime(lpDate, nullptr);
}

void DosGetTime(DOSTIME* lpTime) {
    if (lpTime) platform::CurrentBackend().LocalTime(nullptr, lpTime);
}
