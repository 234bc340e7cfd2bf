// The file commands of vinto-dos: dir, copy, del, ren, md, rd, cd and type, on the host
// files the DOS drives stand for. None of them touches a file the command does not name.
#include "vinto-dos/shell.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <set>
#include <utility>

#include "platform/codepage.h"
#include "platform/kernel/dos_layer.h"
#include "platform/kernel/dos_text.h"

namespace vdos {

namespace {

using dos::Trim;

bool IsSwitch(const std::string& argument) { return !argument.empty() && argument[0] == '/'; }

bool HasDrive(const std::string& filespec) {
    return filespec.size() >= 2 && filespec[1] == ':' && std::isalpha(static_cast<unsigned char>(filespec[0]));
}

// A drive letter that stands for nothing.
bool BadDrive(const std::string& filespec) {
    if (!HasDrive(filespec)) return false;
    int drive = std::tolower(static_cast<unsigned char>(filespec[0])) - 'a';
    return !dos::IsDriveMapped(drive);
}

// False, after telling the user, when the filespec names a drive that stands for nothing.
bool DriveKnown(Session& session, const std::string& filespec) {
    if (!BadDrive(filespec)) return true;
    WriteLine(session, "Invalid drive");
    return false;
}

// Reads a command's switches, each through takeSwitch (false for one it does not know), and
// at most one filespec. False, after telling the user, on an unknown switch or a second name.
template <typename TakeSwitch>
bool SwitchesAndOneName(Session& session, const std::string& args, TakeSwitch takeSwitch, std::string* filespec) {
    for (const std::string& word : dos::SplitArguments(args, dos::Switches::SPLIT)) {
        if (IsSwitch(word)) {
            if (!takeSwitch(word)) {
                WriteLine(session, "Invalid switch - " + Visible(word));
                return false;
            }
            continue;
        }
        if (!filespec->empty()) {
            WriteLine(session, "Too many parameters - " + Visible(word));
            return false;
        }
        *filespec = word;
    }
    return true;
}

// "sub\*.txt" -> "sub\" and "*.txt"; "d:x" -> "d:" and "x"; "x" -> "" and "x".
void SplitFilespec(const std::string& filespec, std::string* dirPart, std::string* namePart) {
    size_t cut = filespec.find_last_of('\\');
    if (cut == std::string::npos && HasDrive(filespec)) cut = 1;
    if (cut == std::string::npos) {
        dirPart->clear();
        *namePart = filespec;
        return;
    }
    *dirPart = filespec.substr(0, cut + 1);
    *namePart = filespec.substr(cut + 1);
}

// The directory a filespec's directory part names, "" being the current one.
dos::Resolved ResolveDirectory(const std::string& dirPart) {
    std::string path = dirPart;
    // "sub\" names the directory "sub"; "\" and "d:\" name roots and keep their backslash.
    if (path.size() > 1 && path.back() == '\\' && !(path.size() == 3 && HasDrive(path))) path.pop_back();
    if (path.empty()) path = ".";
    return dos::Resolve(path);
}

bool Hidden(const std::string& name) { return !name.empty() && name[0] == '.'; }

// The entries of a directory that a wildcard pattern names. Hidden names only when the
// pattern itself begins with a dot, so "*.*" never reaches them.
std::vector<dos::Entry> Matches(const std::string& hostDir, const std::string& pattern, bool filesOnly) {
    std::vector<dos::Entry> entries;
    std::vector<dos::Entry> out;
    if (!dos::ListDirectory(hostDir, &entries)) return out;
    bool hiddenToo = Hidden(pattern);
    for (const dos::Entry& entry : entries) {
        if (filesOnly && entry.isDirectory) continue;
        if (entry.hidden && !hiddenToo) continue;
        if (dos::MatchWildcard(pattern, entry.name)) out.push_back(entry);
    }
    return out;
}

std::string JoinHost(const std::string& dir, const std::string& name) {
    return dir == "/" ? "/" + name : dir + "/" + name;
}

using dos::JoinDos;

// A file nobody may write is DOS's read-only file, which del leaves alone.
bool ReadOnly(const std::string& hostPath) {
    struct stat info;
    return stat(hostPath.c_str(), &info) == 0 && (info.st_mode & 0222) == 0;
}

// Opens a file to read without waiting: a pipe nobody writes to would hold open() forever.
int OpenToRead(const std::string& hostPath) { return open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); }

// Reads what is there, waiting in short steps so that the interrupt key is seen while a
// pipe or device is slow to give anything. 0 at the end, -1 on an error or an interrupt.
ssize_t ReadSome(const Session& session, int fd, char* buffer, size_t size) {
    for (;;) {
        if (Interrupted(session)) return -1;
        ssize_t n = read(fd, buffer, size);
        if (n >= 0) return n;
        if (errno == EAGAIN) {
            struct pollfd wait = {fd, POLLIN, 0};
            poll(&wait, 1, 100);
        } else if (errno != EINTR) {
            return -1;
        }
    }
}

bool SameFile(const std::string& a, const std::string& b) { return dos::SameHostFile(a, b); }

// ---- dir -------------------------------------------------------------------------------

struct DirOptions {
    bool wide = false;
    bool pause = false;
    bool bare = false;
    bool recurse = false;
    int directories = 0;  // 1 only directories, -1 only files, 0 both
    int hidden = -1;      // 1 only hidden, -1 no hidden, 0 both
    // /o: sort letters in order of weight, each lower case, upper case when reversed:
    // n name, e extension, d date and time, s size, g directories first. Empty: unsorted.
    std::string order;
};

struct DirTotals {
    long long files = 0;
    long long bytes = 0;
    long long dirs = 0;
};

// Counts the lines dir writes, and with /p waits after every screenful. Lines go out in
// blocks: a write() for each line made a long listing cost a system call a file.
struct Pager {
    static constexpr size_t BLOCK_BYTES = 1 << 16;
    Session* session;
    bool enabled;
    int lines = 0;
    std::string pending;
    ~Pager() { Flush(); }
    void Line(const std::string& text) {
        pending += text;
        pending += '\n';
        if (pending.size() >= BLOCK_BYTES) Flush();
        if (!enabled || ++lines < PAGE_LINES) return;
        lines = 0;
        Flush();
        Pause(*session);
    }
    void Flush() {
        if (pending.empty()) return;
        Write(*session, pending);
        pending.clear();
    }
};

bool ParseDirSwitch(const std::string& word, DirOptions* options) {
    std::string lower = ToLower(word);
    if (lower == "/w") options->wide = true;
    else if (lower == "/p") options->pause = true;
    else if (lower == "/b") options->bare = true;
    else if (lower == "/s") options->recurse = true;
    else if (lower.compare(0, 2, "/a") == 0) {
        std::string attrs = lower.substr(2);
        if (!attrs.empty() && attrs[0] == ':') attrs = attrs.substr(1);
        options->hidden = 0;
        options->directories = 0;
        bool negate = false;
        for (char c : attrs) {
            if (c == '-') {
                negate = true;
                continue;
            }
            if (c == 'd') options->directories = negate ? -1 : 1;
            else if (c == 'h') options->hidden = negate ? -1 : 1;
            else if (c != 'a' && c != 'r' && c != 's') return false;
            negate = false;
        }
    } else if (lower.compare(0, 2, "/o") == 0) {
        std::string letters = lower.substr(2);
        if (!letters.empty() && letters[0] == ':') letters = letters.substr(1);
        if (letters.empty()) letters = "gn";
        options->order.clear();
        bool reverse = false;
        for (char c : letters) {
            if (c == '-' && !reverse) {
                reverse = true;
                continue;
            }
            if (std::strchr("nedsg", c) == nullptr) return false;
            options->order += reverse ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            reverse = false;
        }
        if (reverse) return false;
    } else {
        return false;
    }
    return true;
}

bool Wanted(const DirOptions& options, bool isDirectory, bool hidden) {
    if (options.directories == 1 && !isDirectory) return false;
    if (options.directories == -1 && isDirectory) return false;
    if (options.hidden == 1 && !hidden) return false;
    if (options.hidden == -1 && hidden) return false;
    return true;
}

std::string DateTimeText(long long seconds) {
    time_t when = static_cast<time_t>(seconds);
    struct tm local;
    localtime_r(&when, &local);
    int hour = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    char text[32];
    std::snprintf(text, sizeof text, "%02d-%02d-%02d  %2d:%02d%c", local.tm_mon + 1, local.tm_mday,
                  local.tm_year % 100, hour, local.tm_min, local.tm_hour < 12 ? 'a' : 'p');
    return text;
}

// One entry: date, time, <DIR> or the size, and the name last, so that long names never
// push the columns apart.
std::string EntryLine(const std::string& name, bool isDirectory, long long size, long long modified) {
    char field[32];
    if (isDirectory) std::snprintf(field, sizeof field, "    %-15s", "<DIR>");
    else std::snprintf(field, sizeof field, "%18s ", GroupDigits(size).c_str());
    return DateTimeText(modified) + field + Visible(name);
}

std::string FilesLine(long long files, long long bytes) {
    char text[96];
    std::snprintf(text, sizeof text, "%16lld file(s) %14s bytes", files, GroupDigits(bytes).c_str());
    return text;
}

std::string DirsLine(long long dirs, long long freeBytes) {
    char text[96];
    std::snprintf(text, sizeof text, "%16lld dir(s) %15s bytes free", dirs, GroupDigits(freeBytes).c_str());
    return text;
}

long long ModifiedTime(const std::string& hostPath) {
    struct stat info;
    return stat(hostPath.c_str(), &info) == 0 ? static_cast<long long>(info.st_mtime) : 0;
}

int CompareNoCase(const std::string& a, const std::string& b) {
    std::string lowerA = ToLower(a);
    std::string lowerB = ToLower(b);
    return lowerA < lowerB ? -1 : lowerA > lowerB;
}

// "notes.txt" -> "notes" and "txt"; a name without dot has no extension.
std::string NamePart(const std::string& name) {
    size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string ExtensionPart(const std::string& name) {
    size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? "" : name.substr(dot + 1);
}

// Lists one directory; true when it showed anything.
bool ListOneDirectory(Pager& pager, const DirOptions& options, const dos::Resolved& dir,
                      const std::string& pattern, bool header, DirTotals* totals) {
    struct Shown {
        std::string name;
        bool isDirectory;
        long long size;
        long long modified;
    };
    std::vector<Shown> shown;
    bool isRoot = dir.dosPath.size() <= 3;
    bool everything = pattern == "*.*" || pattern == "*";
    if (!isRoot && everything && !options.bare && Wanted(options, true, false)) {
        shown.push_back({".", true, 0, ModifiedTime(dir.hostPath)});
        shown.push_back({"..", true, 0, ModifiedTime(dir.hostPath + "/..")});
    }
    std::vector<dos::Entry> entries;
    dos::ListDirectory(dir.hostPath, &entries);
    for (const dos::Entry& entry : entries) {
        if (!Wanted(options, entry.isDirectory, entry.hidden)) continue;
        if (!dos::MatchWildcard(pattern, entry.name)) continue;
        shown.push_back({entry.dosName, entry.isDirectory, entry.size, entry.modified});
    }
    if (shown.empty()) return false;
    if (!options.order.empty()) {
        // "." and ".." stay at the top; the rest in the order asked for, then by name.
        auto first = shown.begin();
        while (first != shown.end() && (first->name == "." || first->name == "..")) ++first;
        std::stable_sort(first, shown.end(), [&options](const Shown& a, const Shown& b) {
            for (char key : options.order) {
                bool reverse = std::isupper(static_cast<unsigned char>(key)) != 0;
                int compared = 0;
                switch (std::tolower(static_cast<unsigned char>(key))) {
                case 'n': compared = CompareNoCase(NamePart(a.name), NamePart(b.name)); break;
                case 'e': compared = CompareNoCase(ExtensionPart(a.name), ExtensionPart(b.name)); break;
                case 'd': compared = a.modified < b.modified ? -1 : a.modified > b.modified; break;
                case 's': {
                    // A directory has no size of its own under DOS.
                    long long sizeA = a.isDirectory ? 0 : a.size;
                    long long sizeB = b.isDirectory ? 0 : b.size;
                    compared = sizeA < sizeB ? -1 : sizeA > sizeB;
                    break;
                }
                case 'g': compared = a.isDirectory == b.isDirectory ? 0 : (a.isDirectory ? -1 : 1); break;
                default: break;
                }
                if (compared != 0) return reverse ? compared > 0 : compared < 0;
            }
            return CompareNoCase(a.name, b.name) < 0;
        });
    }

    if (options.bare) {
        for (const Shown& entry : shown) {
            pager.Line(Visible(options.recurse ? JoinDos(dir.dosPath, entry.name) : entry.name));
        }
        return true;
    }
    if (header) {
        if (options.recurse) pager.Line("");
        pager.Line(" Directory of " + DisplayPath(dir.dosPath));
        pager.Line("");
    }
    DirTotals here;
    if (options.wide) {
        size_t width = 16;
        for (const Shown& entry : shown) {
            width = std::max(width, Visible(entry.name).size() + (entry.isDirectory ? 4 : 2));
        }
        size_t columns = std::max<size_t>(1, SCREEN_COLUMNS / width);
        std::string row;
        size_t inRow = 0;
        for (const Shown& entry : shown) {
            std::string cell = entry.isDirectory ? "[" + Visible(entry.name) + "]" : Visible(entry.name);
            if (++inRow < columns) cell.resize(width, ' ');
            row += cell;
            if (inRow == columns) {
                pager.Line(row);
                row.clear();
                inRow = 0;
            }
        }
        if (!row.empty()) {
            size_t end = row.find_last_not_of(' ');
            pager.Line(row.substr(0, end + 1));
        }
    } else {
        for (const Shown& entry : shown) {
            pager.Line(EntryLine(entry.name, entry.isDirectory, entry.size, entry.modified));
        }
    }
    for (const Shown& entry : shown) {
        if (entry.isDirectory) {
            here.dirs++;
        } else {
            here.files++;
            here.bytes += entry.size;
        }
    }
    if (options.recurse) pager.Line(FilesLine(here.files, here.bytes));
    totals->files += here.files;
    totals->bytes += here.bytes;
    totals->dirs += here.dirs;
    return true;
}

constexpr int DIR_DEPTH_MAX = 64;

// The directories a listing has shown, by device and inode: whatever way a path leads
// back (a link, a mount, a name the host cuts short), none is listed twice.
using Visited = std::set<std::pair<dev_t, ino_t>>;

bool ListTree(Pager& pager, const DirOptions& options, const dos::Resolved& dir,
              const std::string& pattern, DirTotals* totals, int depth, Visited* visited) {
    struct stat self;
    if (Interrupted(*pager.session) || lstat(dir.hostPath.c_str(), &self) != 0 ||
        !visited->insert({self.st_dev, self.st_ino}).second) {
        return false;
    }
    bool any = ListOneDirectory(pager, options, dir, pattern, true, totals);
    if (depth >= DIR_DEPTH_MAX) return any;
    std::vector<dos::Entry> entries;
    dos::ListDirectory(dir.hostPath, &entries);
    for (const dos::Entry& entry : entries) {
        if (!entry.isDirectory || (entry.hidden && options.hidden == -1)) continue;
        std::string hostPath = JoinHost(dir.hostPath, entry.name);
        struct stat info;
        // A link to a directory could lead back up the tree.
        if (lstat(hostPath.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) continue;
        dos::Resolved child = dir;
        child.hostPath = hostPath;
        child.dosPath = JoinDos(dir.dosPath, entry.dosName);
        any = ListTree(pager, options, child, pattern, totals, depth + 1, visited) || any;
    }
    return any;
}

}  // namespace

DiskInfo QueryHostDisk(const std::string& hostDir) {
    DiskInfo info;
    struct statvfs disk;
    if (statvfs(hostDir.c_str(), &disk) != 0) return info;
    info.freeBytes = static_cast<long long>(disk.f_bavail) * static_cast<long long>(disk.f_frsize);
    info.serial = static_cast<unsigned long>(disk.f_fsid) & 0xFFFFFFFFul;
    return info;
}

void CommandDir(Session& session, const std::string& args) {
    DirOptions options;
    std::string filespec;
    auto takeSwitch = [&options](const std::string& word) { return ParseDirSwitch(word, &options); };
    if (!SwitchesAndOneName(session, args, takeSwitch, &filespec)) return;
    if (!DriveKnown(session, filespec)) return;

    // A directory lists its contents; a name without extension lists every extension of it.
    dos::Resolved dir;
    std::string pattern;
    dos::Resolved whole = dos::Resolve(filespec.empty() ? "." : filespec);
    if (whole.ok && whole.exists && whole.isDirectory && !dos::HasWildcards(filespec)) {
        dir = whole;
        pattern = "*.*";
    } else {
        std::string dirPart;
        SplitFilespec(filespec, &dirPart, &pattern);
        dir = ResolveDirectory(dirPart);
        if (pattern.empty()) pattern = "*.*";
        if (pattern[0] == '.' && pattern != "." && pattern != "..") pattern = "*" + pattern;
        if (pattern.find('.') == std::string::npos) pattern += ".*";
    }

    Pager pager{&session, options.pause, 0, ""};
    DiskInfo disk = session.disk(dir.ok && dir.exists ? dir.hostPath : dos::CurrentHostDir());
    if (!options.bare) {
        char serial[32];
        std::snprintf(serial, sizeof serial, "%04lX-%04lX", (disk.serial >> 16) & 0xFFFF, disk.serial & 0xFFFF);
        pager.Line(" Volume in drive " + std::string(1, static_cast<char>('A' + dir.drive)) + " has no label");
        pager.Line(std::string(" Volume Serial Number is ") + serial);
    }
    if (!dir.ok || !dir.exists || !dir.isDirectory) {
        if (!options.bare) pager.Line("");
        pager.Line("File not found");
        return;
    }
    DirTotals totals;
    Visited visited;
    bool any = options.recurse ? ListTree(pager, options, dir, pattern, &totals, 0, &visited)
                               : ListOneDirectory(pager, options, dir, pattern, true, &totals);
    if (!any) {
        if (!options.bare && options.recurse) pager.Line("");
        if (!options.bare && !options.recurse) {
            pager.Line(" Directory of " + DisplayPath(dir.dosPath));
            pager.Line("");
        }
        pager.Line("File not found");
        return;
    }
    if (options.bare) return;
    if (options.recurse) {
        pager.Line("");
        pager.Line("     Total files listed:");
    }
    pager.Line(FilesLine(totals.files, totals.bytes));
    pager.Line(DirsLine(totals.dirs, disk.freeBytes));
}

// ---- copy ----------------------------------------------------------------------------

namespace {

struct Source {
    std::string shownName;  // as the user will read it in the list of copied files
    std::string hostPath;
    std::string name;       // its DOS spelling, for the destination's name
};

// The files one source names: a file, every file of a directory, or the matches of a
// wildcard. False when the source is malformed or its drive is bad.
bool ExpandSource(const std::string& filespec, std::vector<Source>* out, bool* wild) {
    dos::Resolved whole = dos::Resolve(filespec);
    if (!whole.ok) return false;
    std::string dirPart;
    std::string pattern;
    dos::Resolved dir;
    if (whole.exists && !dos::HasWildcards(filespec)) {
        if (!whole.isDirectory) {
            size_t cut = whole.hostPath.find_last_of('/');
            out->push_back({filespec, whole.hostPath, codepage::DosName(whole.hostPath.substr(cut + 1))});
            return true;
        }
        dir = whole;
        dirPart = filespec.back() == '\\' ? filespec : filespec + "\\";
        pattern = "*.*";
        *wild = true;
    } else {
        SplitFilespec(filespec, &dirPart, &pattern);
        dir = ResolveDirectory(dirPart);
        *wild = *wild || dos::HasWildcards(pattern);
        if (!dos::HasWildcards(pattern)) return true;  // a plain name that does not exist
    }
    if (!dir.ok || !dir.exists || !dir.isDirectory) return true;
    for (const dos::Entry& entry : Matches(dir.hostPath, pattern, true)) {
        out->push_back({dirPart + entry.dosName, JoinHost(dir.hostPath, entry.name), entry.dosName});
    }
    return true;
}

// Moves the rest of `in` to the end of what was written to `out` by read() and write().
bool AppendByReading(const Session& session, int in, int out) {
    std::vector<char> buffer(1 << 16);
    for (;;) {
        ssize_t n = ReadSome(session, in, buffer.data(), buffer.size());
        if (n <= 0) return n == 0;
        ssize_t done = 0;
        while (done < n) {
            ssize_t w = write(out, buffer.data() + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return false;
            done += w;
        }
    }
}

// Appends all of `in` to `out`; false on any read or write failure. The kernel copies a
// regular file itself (sharing blocks where the file system can), which spares the trip of
// every byte through this process; where it cannot (another file system on an old kernel,
// a pipe, a device, a file whose size the kernel does not know) the bytes are read and
// written.
constexpr size_t COPY_STEP_BYTES = 1 << 24;

bool AppendFile(const Session& session, int in, int out) {
    struct stat info;
    if (fstat(in, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0) return AppendByReading(session, in, out);
    bool first = true;
    for (;;) {
        // In steps small enough that the interrupt key is seen soon.
        if (Interrupted(session)) return false;
        ssize_t n = copy_file_range(in, nullptr, out, nullptr, COPY_STEP_BYTES, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n > 0) {
            first = false;
            continue;
        }
        // Nothing copied at all: this pair of files is not for the kernel's copy.
        if (first && (n == 0 || errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP ||
                      errno == EBADF)) {
            return AppendByReading(session, in, out);
        }
        return n == 0;
    }
}

// Puts the finished copy into a target that has other names (hard links): its content is
// written into the target itself, so that every name sees the copy.
bool FillLinkedTarget(const Session& session, const std::string& copyHost, const std::string& targetHost) {
    int in = open(copyHost.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    int out = open(targetHost.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
    bool ok = out >= 0 && AppendFile(session, in, out);
    if (out >= 0 && close(out) != 0) ok = false;
    close(in);
    return ok;
}

// Writes the sources one after another into a new file beside the target, then puts it in
// the target's place, so that a source that is also the target is read whole before it
// changes, and a failed copy leaves the target as it was. Keeps the first source's mode,
// and with a single source its time too. A target with hard links keeps them and its own
// mode.
bool WriteTarget(const Session& session, const std::vector<Source>& sources, const std::string& targetHost) {
    size_t slash = targetHost.find_last_of('/');
    std::string dir = slash == 0 ? "/" : targetHost.substr(0, slash);
    std::string pattern = JoinHost(dir, ".vinto-dos-copy-XXXXXX");
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    int out = mkstemp(temp.data());
    if (out < 0) return false;
    bool ok = true;
    for (const Source& source : sources) {
        int in = OpenToRead(source.hostPath);
        if (in < 0) {
            ok = false;
            break;
        }
        ok = AppendFile(session, in, out);
        close(in);
        if (!ok) break;
    }
    struct stat info;
    if (ok && stat(sources.front().hostPath.c_str(), &info) == 0) {
        fchmod(out, info.st_mode & 0777);
        if (sources.size() == 1) {
            struct timespec times[2] = {info.st_atim, info.st_mtim};
            futimens(out, times);
        }
    }
    if (close(out) != 0) ok = false;
    struct stat target;
    if (ok && lstat(targetHost.c_str(), &target) == 0 && S_ISREG(target.st_mode) && target.st_nlink > 1) {
        ok = FillLinkedTarget(session, temp.data(), targetHost);
        unlink(temp.data());
        return ok;
    }
    if (ok && rename(temp.data(), targetHost.c_str()) != 0) ok = false;
    if (!ok) unlink(temp.data());
    return ok;
}

void CopiedLine(Session& session, int count) {
    char text[64];
    std::snprintf(text, sizeof text, "%9d file(s) copied", count);
    WriteLine(session, text);
}

// Says why, then that no file was copied.
void NothingCopied(Session& session, const char* why) {
    WriteLine(session, why);
    CopiedLine(session, 0);
}

}  // namespace

namespace {

bool IsConsoleName(const std::string& name) {
    std::string lower = ToLower(name);
    return lower == "con" || lower == "con:";
}

// "copy con FILE": the lines typed until a Ctrl+Z (or the end of input) become the file,
// each ended by CR LF as DOS ends them; the text on the Ctrl+Z's line before it ends the
// file without a line end.
void CopyFromConsole(Session& session, const std::string& destination) {
    if (destination.empty() || IsConsoleName(destination)) {
        NothingCopied(session, "File cannot be copied onto itself");
        return;
    }
    if (!DriveKnown(session, destination)) return;
    dos::Resolved target = dos::Resolve(destination);
    if (!target.ok || target.isDirectory || dos::HasWildcards(destination)) {
        NothingCopied(session, "File creation error");
        return;
    }
    std::string text;
    std::vector<std::string> lines;
    if (session.io.inFd >= 0) {
        std::string input;
        char buffer[4096];
        ssize_t n;
        while ((n = read(session.io.inFd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
            if (n > 0) input.append(buffer, static_cast<size_t>(n));
        }
        size_t start = 0;
        while (start < input.size()) {
            size_t end = input.find('\n', start);
            std::string line = input.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            start = end == std::string::npos ? input.size() : end + 1;
        }
    }
    size_t next = 0;
    for (;;) {
        std::string line;
        if (session.io.inFd >= 0) {
            if (next >= lines.size()) break;
            line = lines[next++];
        } else if (!session.console->ReadTextLine(&line)) {
            break;
        }
        size_t stop = line.find('\x1A');
        if (stop != std::string::npos) {
            text += line.substr(0, stop);
            break;
        }
        text += line + "\r\n";
    }
    int fd = open(target.hostPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    bool written = fd >= 0;
    size_t done = 0;
    while (written && done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) written = false;
        else done += static_cast<size_t>(n);
    }
    if (fd >= 0 && close(fd) != 0) written = false;
    if (!written) {
        NothingCopied(session, "File creation error");
        return;
    }
    CopiedLine(session, 1);
}

// Names and "+" signs, in order; switches (/a, /b, /v, /y) change nothing here.
std::vector<std::string> CopyItems(const std::string& args) {
    std::vector<std::string> items;
    for (const std::string& word : dos::SplitArguments(args, dos::Switches::SPLIT)) {
        if (IsSwitch(word)) continue;
        size_t start = 0;
        while (start <= word.size()) {
            size_t plus = word.find('+', start);
            std::string part = word.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
            if (!part.empty()) items.push_back(part);
            if (plus == std::string::npos) break;
            items.push_back("+");
            start = plus + 1;
        }
    }
    return items;
}

// What a copy command asks for: the sources in order, where they go (empty: here), and
// whether "+" joins them into one file.
struct CopyRequest {
    std::vector<std::string> sourceNames;
    std::string destination;
    bool joined = false;
};

// Reads the items into a request; a name after a "+" is one more source, any other after the
// first is the destination. False, having said why, for a second destination.
bool ReadCopyRequest(Session& session, const std::vector<std::string>& items, CopyRequest* request) {
    size_t i = 0;
    while (i < items.size() && items[i] == "+") i++;
    if (i < items.size()) request->sourceNames.push_back(items[i++]);
    while (i < items.size()) {
        if (items[i] == "+") {
            request->joined = true;
            i++;
            while (i < items.size() && items[i] == "+") i++;
            if (i < items.size()) request->sourceNames.push_back(items[i++]);
            continue;
        }
        if (!request->destination.empty()) {
            WriteLine(session, "Too many parameters - " + Visible(items[i]));
            return false;
        }
        request->destination = items[i++];
    }
    return true;
}

// The files every source names, in order. False, having said so, when one names none.
bool ExpandSources(Session& session, const std::vector<std::string>& sourceNames, std::vector<Source>* sources,
                   bool* wild) {
    for (const std::string& filespec : sourceNames) {
        if (!ExpandSource(filespec, sources, wild)) {
            NothingCopied(session, "File not found");
            return false;
        }
    }
    if (sources->empty()) {
        NothingCopied(session, "File not found");
        return false;
    }
    return true;
}

// Where the copies go: into a directory, under names a wildcard makes, or all into one file.
struct CopyPlan {
    dos::Resolved target;   // the one file of a combined copy
    dos::Resolved destDir;  // the directory of one-by-one copies
    std::string destPattern;
    bool intoDirectory = false;
    bool renaming = false;
    bool combine = false;
    bool listNames = false;
};

// Plans the copy of the sources. False, having said so, when the destination's directory
// does not exist.
bool PlanCopy(Session& session, const CopyRequest& request, const std::vector<Source>& sources, bool wild,
              CopyPlan* plan) {
    const std::string& destination = request.destination;
    plan->target = dos::Resolve(destination.empty() ? "." : destination);
    plan->intoDirectory = destination.empty() || (plan->target.ok && plan->target.exists && plan->target.isDirectory) ||
                          destination.back() == '\\' || (destination.size() == 2 && HasDrive(destination));
    std::string destDirPart;
    SplitFilespec(destination, &destDirPart, &plan->destPattern);
    plan->destDir = plan->intoDirectory ? plan->target : ResolveDirectory(destDirPart);
    if (!plan->destDir.ok || !plan->destDir.exists || !plan->destDir.isDirectory) {
        NothingCopied(session, "Invalid directory");
        return false;
    }
    plan->renaming = !plan->intoDirectory && dos::HasWildcards(plan->destPattern);
    plan->combine = !plan->intoDirectory && !plan->renaming && (request.joined || sources.size() > 1);
    // "copy a+b" adds b to the end of a.
    if (request.joined && destination.empty()) {
        plan->combine = true;
        plan->target = dos::Resolved();
        plan->target.ok = plan->target.exists = true;
        plan->target.hostPath = sources.front().hostPath;
    }
    plan->listNames = wild || request.joined;
    return true;
}

// All sources, one after the other, into the target file.
void CopyCombined(Session& session, const std::vector<Source>& sources, const CopyPlan& plan) {
    const dos::Resolved& target = plan.target;
    for (const Source& source : sources) {
        if (plan.listNames) WriteLine(session, Visible(source.shownName));
    }
    if (target.isDirectory) {
        NothingCopied(session, "File creation error");
        return;
    }
    if (sources.size() == 1 && SameFile(sources.front().hostPath, target.hostPath)) {
        NothingCopied(session, "File cannot be copied onto itself");
        return;
    }
    if (target.exists && ReadOnly(target.hostPath)) {
        NothingCopied(session, "Access denied");
        return;
    }
    if ((!target.exists && !dos::IsCreatableName(target.hostPath)) || !WriteTarget(session, sources, target.hostPath)) {
        if (!Interrupted(session)) NothingCopied(session, "File creation error");
        return;
    }
    CopiedLine(session, 1);
}

// Each source to a file of its own; one that fails says why and the rest go on.
void CopyEach(Session& session, const std::vector<Source>& sources, const CopyPlan& plan) {
    int copied = 0;
    for (const Source& source : sources) {
        if (Interrupted(session)) return;
        std::string name = plan.intoDirectory ? source.name
                           : plan.renaming    ? ApplyNamePattern(plan.destPattern, source.name)
                                              : plan.destPattern;
        if (plan.listNames) WriteLine(session, Visible(source.shownName));
        dos::Resolved each = dos::Resolve(JoinDos(plan.destDir.dosPath, name));
        if (name.empty() || !each.ok || (each.exists && each.isDirectory) ||
            (!each.exists && !dos::IsCreatableName(each.hostPath))) {
            WriteLine(session, "File creation error");
            continue;
        }
        if (SameFile(source.hostPath, each.hostPath)) {
            WriteLine(session, "File cannot be copied onto itself");
            continue;
        }
        if (each.exists && ReadOnly(each.hostPath)) {
            WriteLine(session, "Access denied");
            continue;
        }
        if (!WriteTarget(session, {source}, each.hostPath)) {
            if (Interrupted(session)) return;
            WriteLine(session, "File creation error");
            continue;
        }
        copied++;
    }
    CopiedLine(session, copied);
}

}  // namespace

void CommandCopy(Session& session, const std::string& args) {
    CopyRequest request;
    if (!ReadCopyRequest(session, CopyItems(args), &request)) return;
    if (request.sourceNames.empty()) {
        WriteLine(session, "Required parameter missing");
        return;
    }
    if (request.sourceNames.size() == 1 && IsConsoleName(request.sourceNames[0])) {
        CopyFromConsole(session, request.destination);
        return;
    }
    for (const std::string& filespec : request.sourceNames) {
        if (!DriveKnown(session, filespec)) return;
    }
    if (!DriveKnown(session, request.destination)) return;

    std::vector<Source> sources;
    bool wild = false;
    if (!ExpandSources(session, request.sourceNames, &sources, &wild)) return;
    CopyPlan plan;
    if (!PlanCopy(session, request, sources, wild, &plan)) return;
    if (plan.combine) {
        CopyCombined(session, sources, plan);
    } else {
        CopyEach(session, sources, plan);
    }
}

// ---- del -------------------------------------------------------------------------------

namespace {

// Asks before one file goes; true when the user said yes.
bool ConfirmDelete(Session& session, const std::string& dosName) {
    std::string answer;
    ReadAnswerLine(session, Visible(dosName) + ",    Delete (Y/N)?", &answer);
    return ToLower(Trim(answer)) == "y";
}

}  // namespace

void CommandDel(Session& session, const std::string& args) {
    bool ask = false;
    std::string filespec;
    auto takeSwitch = [&ask](const std::string& word) {
        if (ToLower(word) != "/p") return false;
        ask = true;
        return true;
    };
    if (!SwitchesAndOneName(session, args, takeSwitch, &filespec)) return;
    if (filespec.empty()) {
        WriteLine(session, "Required parameter missing");
        return;
    }
    if (!DriveKnown(session, filespec)) return;

    dos::Resolved dir;
    std::string pattern;
    dos::Resolved whole = dos::Resolve(filespec);
    if (whole.ok && whole.exists && !dos::HasWildcards(filespec)) {
        if (!whole.isDirectory) {
            // One file, named in full: hidden or not, it is what the user asked for.
            if (ReadOnly(whole.hostPath)) {
                WriteLine(session, "Access denied");
                return;
            }
            if (ask && !ConfirmDelete(session, whole.dosPath)) return;
            if (unlink(whole.hostPath.c_str()) != 0) WriteLine(session, "Access denied");
            return;
        }
        dir = whole;
        pattern = "*.*";  // a directory stands for all its files
    } else {
        std::string dirPart;
        SplitFilespec(filespec, &dirPart, &pattern);
        dir = ResolveDirectory(dirPart);
        if (!dos::HasWildcards(pattern) || !dir.ok || !dir.exists || !dir.isDirectory) {
            WriteLine(session, "File not found");
            return;
        }
    }

    if (pattern == "*.*" && !ask) {
        for (;;) {
            std::string answer;
            if (!ReadAnswerLine(session, "All files in directory will be deleted! Are you sure (Y/N)?", &answer)) {
                return;
            }
            std::string word = ToLower(Trim(answer));
            if (word == "n") return;
            if (word == "y") break;
        }
    }
    std::vector<dos::Entry> matches = Matches(dir.hostPath, pattern, true);
    if (matches.empty()) {
        WriteLine(session, "File not found");
        return;
    }
    for (const dos::Entry& entry : matches) {
        std::string hostPath = JoinHost(dir.hostPath, entry.name);
        if (ask && !ConfirmDelete(session, JoinDos(dir.dosPath, entry.dosName))) continue;
        if (entry.readOnly || unlink(hostPath.c_str()) != 0) {
            WriteLine(session, "Access denied - " + Visible(entry.dosName));
        }
    }
}

// ---- ren -------------------------------------------------------------------------------

std::string ApplyNamePattern(const std::string& pattern, const std::string& name) {
    auto split = [](const std::string& text, std::string* base, std::string* ext) {
        size_t dot = text.find_last_of('.');
        *base = dot == std::string::npos ? text : text.substr(0, dot);
        *ext = dot == std::string::npos ? "" : text.substr(dot + 1);
        return dot != std::string::npos;
    };
    // By characters, not bytes: "?" keeps one character of the old name whole.
    auto characters = [](const std::string& text) {
        std::vector<std::string> out;
        for (size_t at = 0; at < text.size();) {
            size_t length = codepage::CharacterLength(text, at);
            out.push_back(text.substr(at, length));
            at += length;
        }
        return out;
    };
    auto field = [&characters](const std::string& fieldPattern, const std::string& oldText) {
        std::vector<std::string> old = characters(oldText);
        std::vector<std::string> pattern = characters(fieldPattern);
        std::string out;
        for (size_t i = 0; i < pattern.size(); i++) {
            if (pattern[i] == "*") {
                for (size_t k = i; k < old.size(); k++) out += old[k];
                break;
            }
            if (pattern[i] == "?") {
                if (i < old.size()) out += old[i];
                continue;
            }
            out += pattern[i];
        }
        return out;
    };
    std::string patternBase, patternExt, oldBase, oldExt;
    bool patternHasDot = split(pattern, &patternBase, &patternExt);
    split(name, &oldBase, &oldExt);
    std::string base = field(patternBase, oldBase);
    std::string ext = patternHasDot ? field(patternExt, oldExt) : "";
    return ext.empty() ? base : base + "." + ext;
}

namespace {

// A name in the directory that equals the new name but for case, other than the entry
// being renamed itself.
bool NameTaken(const std::string& hostDir, const std::string& newName, const std::string& oldName) {
    std::vector<dos::Entry> entries;
    dos::ListDirectory(hostDir, &entries);
    for (const dos::Entry& entry : entries) {
        if (entry.name == oldName) continue;
        if (EqualNoCase(entry.name, newName)) return true;
    }
    return false;
}

}  // namespace

void CommandRen(Session& session, const std::string& args) {
    std::vector<std::string> names;
    for (const std::string& word : dos::SplitArguments(args, dos::Switches::SPLIT)) {
        if (IsSwitch(word)) {
            WriteLine(session, "Invalid switch - " + Visible(word));
            return;
        }
        names.push_back(word);
    }
    if (names.size() < 2) {
        WriteLine(session, "Required parameter missing");
        return;
    }
    if (names.size() > 2) {
        WriteLine(session, "Too many parameters - " + Visible(names[2]));
        return;
    }
    const std::string& oldName = names[0];
    const std::string& newPattern = names[1];
    if (newPattern.find_first_of("\\:") != std::string::npos) {
        WriteLine(session, "Invalid parameter");
        return;
    }
    if (!DriveKnown(session, oldName)) return;

    std::string dirPart;
    std::string pattern;
    SplitFilespec(oldName, &dirPart, &pattern);
    dos::Resolved dir = ResolveDirectory(dirPart);
    std::vector<std::string> olds;
    if (dir.ok && dir.exists && dir.isDirectory) {
        if (dos::HasWildcards(pattern)) {
            for (const dos::Entry& entry : Matches(dir.hostPath, pattern, true)) olds.push_back(entry.name);
        } else {
            dos::Resolved one = dos::Resolve(oldName);
            if (one.ok && one.exists) olds.push_back(one.hostPath.substr(one.hostPath.find_last_of('/') + 1));
        }
    }
    if (olds.empty()) {
        WriteLine(session, "Duplicate file name or file not found");
        return;
    }
    for (const std::string& old : olds) {
        // The pattern works on the name as the user sees it.
        std::string fresh = ApplyNamePattern(newPattern, codepage::DosName(old));
        // Never a file in another's place; a name changed in letter case alone is fine.
        if (fresh.empty() || fresh == "." || fresh == ".." || !dos::IsCreatableName(fresh) ||
            NameTaken(dir.hostPath, fresh, old) ||
            !dos::RenameNoReplace(JoinHost(dir.hostPath, old), JoinHost(dir.hostPath, fresh), nullptr,
                                  dos::CaseRename::ALLOW)) {
            WriteLine(session, "Duplicate file name or file not found");
        }
    }
}

// ---- md, rd, cd, type ------------------------------------------------------------------

namespace {

// The one path a command takes: the text as typed, so that a long name with blanks needs
// no quotes; quotes, where given, are taken away. Empty when missing.
std::string OnePath(const std::string& args) {
    std::string text = Trim(args);
    if (text.find('"') == std::string::npos) return text;
    std::vector<std::string> words = dos::SplitArguments(text, dos::Switches::SPLIT);
    return words.empty() ? "" : words[0];
}

// The path md and rd take; false, after telling the user, when it is missing or its drive
// stands for nothing.
bool TakeOnePath(Session& session, const std::string& args, std::string* path) {
    *path = OnePath(args);
    if (path->empty()) {
        WriteLine(session, "Required parameter missing");
        return false;
    }
    return DriveKnown(session, *path);
}

}  // namespace

void CommandMd(Session& session, const std::string& args) {
    std::string path;
    if (!TakeOnePath(session, args, &path)) return;
    dos::Resolved resolved = dos::Resolve(path);
    if (!resolved.ok || resolved.exists || dos::HasWildcards(path) || !dos::IsCreatableName(resolved.hostPath) ||
        mkdir(resolved.hostPath.c_str(), 0777) != 0) {
        WriteLine(session, "Unable to create directory");
    }
}

void CommandRd(Session& session, const std::string& args) {
    std::string path;
    if (!TakeOnePath(session, args, &path)) return;
    static const char FAILED[] = "Invalid path, not directory, or directory not empty";
    dos::Resolved resolved = dos::Resolve(path);
    if (!resolved.ok || !resolved.exists || !resolved.isDirectory || resolved.dosPath.size() <= 3) {
        WriteLine(session, FAILED);
        return;
    }
    // A drive's current directory stays.
    for (int drive = 0; drive < dos::DRIVE_COUNT; drive++) {
        if (!dos::IsDriveMapped(drive)) continue;
        std::string current = std::string(1, static_cast<char>('A' + drive)) + ":" + dos::DriveCurrentDir(drive);
        if (EqualNoCase(current, resolved.dosPath)) {
            WriteLine(session, "Attempt to remove current directory - " + Visible(path));
            return;
        }
    }
    struct stat info;
    if (lstat(resolved.hostPath.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        rmdir(resolved.hostPath.c_str()) != 0) {
        WriteLine(session, FAILED);
    }
}

void CommandCd(Session& session, const std::string& args) {
    std::string path = OnePath(args);
    if (path.empty() || (path.size() == 2 && HasDrive(path))) {
        int drive = path.empty() ? dos::CurrentDrive() : std::tolower(static_cast<unsigned char>(path[0])) - 'a';
        if (!dos::IsDriveMapped(drive)) {
            WriteLine(session, "Invalid drive");
            return;
        }
        WriteLine(session, DisplayPath(std::string(1, static_cast<char>('A' + drive)) + ":" + dos::DriveCurrentDir(drive)));
        return;
    }
    if (!DriveKnown(session, path)) return;
    if (dos::ChangeDir(path) != 0) WriteLine(session, "Invalid directory");
}

namespace {

// Writes one file's bytes as they are; with a header, its name first, as type does for
// each of several files.
void TypeOneFile(Session& session, const std::string& shownName, const std::string& hostPath, bool header) {
    if (Interrupted(session)) return;
    int fd = OpenToRead(hostPath);
    if (fd < 0) {
        WriteLine(session, "Access denied - " + shownName);
        return;
    }
    if (header) WriteLine(session, "\n" + shownName + "\n");
    std::vector<char> buffer(1 << 16);
    for (;;) {
        ssize_t n = ReadSome(session, fd, buffer.data(), buffer.size());
        if (n <= 0) break;
        Write(session, std::string(buffer.data(), static_cast<size_t>(n)));
    }
    close(fd);
}

}  // namespace

void CommandType(Session& session, const std::string& args) {
    std::vector<std::string> words = dos::SplitArguments(args, dos::Switches::SPLIT);
    if (words.empty()) {
        WriteLine(session, "Required parameter missing");
        return;
    }
    for (const std::string& name : words) {
        if (IsSwitch(name)) {
            WriteLine(session, "Invalid switch - " + Visible(name));
            return;
        }
    }
    // A long name may hold blanks: text that names one existing file as a whole is that file.
    std::string whole = Trim(args);
    std::vector<std::string> names = words;
    if (words.size() > 1 && whole.find('"') == std::string::npos && !dos::HasWildcards(whole)) {
        dos::Resolved file = dos::Resolve(whole);
        if (file.ok && file.exists && !file.isDirectory) names = {whole};
    }
    for (const std::string& name : names) {
        if (!DriveKnown(session, name)) return;
    }
    bool several = names.size() > 1 || dos::HasWildcards(whole);
    for (const std::string& name : names) {
        if (dos::HasWildcards(name)) {
            std::string dirPart;
            std::string pattern;
            SplitFilespec(name, &dirPart, &pattern);
            dos::Resolved dir = ResolveDirectory(dirPart);
            std::vector<dos::Entry> found;
            if (dir.ok && dir.exists && dir.isDirectory) found = Matches(dir.hostPath, pattern, true);
            if (found.empty()) WriteLine(session, "File not found - " + Visible(name));
            for (const dos::Entry& entry : found) {
                TypeOneFile(session, DisplayPath(dirPart + entry.dosName), JoinHost(dir.hostPath, entry.name), several);
            }
            continue;
        }
        dos::Resolved resolved = dos::Resolve(name);
        if (!resolved.ok || !resolved.exists) {
            WriteLine(session, "File not found - " + Visible(name));
            continue;
        }
        if (resolved.isDirectory) {
            WriteLine(session, "Access denied - " + Visible(name));
            continue;
        }
        TypeOneFile(session, several ? DisplayPath(name) : Visible(name), resolved.hostPath, several);
    }
}

}  // namespace vdos
