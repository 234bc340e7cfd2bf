// The DOS drives: which host directory each letter stands for, where each drive stands, and
// how DOS names find host files.
#include "platform/kernel/dos_layer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <unordered_map>
#include <utility>

#include "platform/codepage.h"
#include "platform/kernel/dos_text.h"
#include "platform/replace_file.h"
#include "platform/win16.h"

namespace dos {

namespace {

struct Drive {
    std::string root;                      // host directory; empty: not mapped
    std::vector<std::string> currentDir;  // names below the root, host spelling
};

// The whole drive map, made on first use.
Drive drives[DRIVE_COUNT];
int currentDrive = 2;
bool drivesReady = false;

constexpr int MIN_DRIVE_LETTERS = 5;  // DOS reports at least A: to E:

void EnsureDrives() {
    if (!drivesReady) ResetDrives();
}

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool ValidDrive(int drive) { return drive >= 0 && drive < DRIVE_COUNT; }

std::vector<std::string> SplitNames(const std::string& path) { return SplitAt(path, "\\/"); }

std::string JoinHost(const std::string& root, const std::vector<std::string>& names) {
    std::string path = root;
    for (const std::string& name : names) {
        if (path.empty() || path.back() != '/') path += '/';
        path += name;
    }
    return path;
}

// The DOS path of host names below a drive's root, each name in its DOS spelling.
std::string JoinDos(int drive, const std::vector<std::string>& names) {
    std::string path(1, static_cast<char>('A' + drive));
    path += ":\\";
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) path += '\\';
        path += codepage::DosName(names[i]);
    }
    return path;
}

// An absolute host path with ".", ".." and doubled slashes taken out; empty for a relative one.
std::string NormalizeHost(const std::string& path) {
    if (path.empty() || path[0] != '/') return std::string();
    std::vector<std::string> names;
    for (const std::string& name : SplitNames(path)) {
        if (name == ".") continue;
        if (name == "..") {
            if (!names.empty()) names.pop_back();
            continue;
        }
        names.push_back(name);
    }
    return JoinHost("/", names);
}

std::string Folded(const std::string& name) { return codepage::FoldName(name); }

// What a directory held when it was last read, sorted by folded name: the launcher looks for
// every extension in every PATH directory, and reading /usr/bin each time would cost
// milliseconds per command; completing a name asks for every name with a beginning, which
// the order answers without a scan. A listing is trusted only while the directory's change
// time is the same and lay well before the reading, since the change time is kept coarsely
// and a name added in the same tick as the reading would not move it.
struct ListedName {
    std::string folded;
    std::string host;       // the first host spelling of the folded name, by byte order
    unsigned char type = DT_UNKNOWN;  // as the directory entry says; links are looked at later
};

struct Listing {
    dev_t device = 0;
    ino_t inode = 0;
    timespec changed = {0, 0};
    std::vector<ListedName> names;  // one per folded name, in folded order
    // folded alias -> the host name it stands for; empty when two names share it
    std::unordered_map<std::string, std::string> aliases;
};

constexpr size_t LISTINGS_KEPT = 64;
constexpr time_t SETTLED_SECONDS = 2;

std::unordered_map<std::string, Listing> listings;

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool FoldedBefore(const ListedName& a, const std::string& folded) { return a.folded < folded; }

const Listing* ReadListing(const std::string& hostDir) {
    struct stat info;
    if (stat(hostDir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return nullptr;
    auto kept = listings.find(hostDir);
    if (kept != listings.end() && kept->second.device == info.st_dev && kept->second.inode == info.st_ino &&
        SameTime(kept->second.changed, info.st_mtim)) {
        return &kept->second;
    }
    DIR* dir = opendir(hostDir.c_str());
    if (!dir) return nullptr;
    Listing listing;
    listing.device = info.st_dev;
    listing.inode = info.st_ino;
    listing.changed = info.st_mtim;
    while (const dirent* entry = readdir(dir)) {
        const std::string candidate = entry->d_name;
        if (candidate == "." || candidate == "..") continue;
        listing.names.push_back({Folded(candidate), candidate, entry->d_type});
        if (codepage::NeedsAlias(candidate)) {
            auto [aliasSlot, fresh] = listing.aliases.emplace(Folded(codepage::AliasOf(candidate)), candidate);
            // Two names with one alias: the alias names neither, rather than the wrong one.
            if (!fresh) aliasSlot->second.clear();
        }
    }
    closedir(dir);
    std::sort(listing.names.begin(), listing.names.end(), [](const ListedName& a, const ListedName& b) {
        return a.folded != b.folded ? a.folded < b.folded : a.host < b.host;
    });
    listing.names.erase(std::unique(listing.names.begin(), listing.names.end(),
                                    [](const ListedName& a, const ListedName& b) { return a.folded == b.folded; }),
                        listing.names.end());
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    if (now.tv_sec - info.st_mtim.tv_sec < SETTLED_SECONDS) {
        // Too fresh to trust later: answer from it this once.
        static Listing once;
        once = std::move(listing);
        return &once;
    }
    if (listings.size() >= LISTINGS_KEPT) listings.clear();
    return &(listings[hostDir] = std::move(listing));
}

// Which folded names a directory holds, as hashes: enough to tell that a name is not there
// without keeping every name of a large folder. A program looked for along a PATH of 50
// folders of 5,000 names each is missing from 49 of them, and their listings kept 25 MB.
// Trusted as a listing is; all are dropped together once they hold too many. A large
// folder's hashes stay in the file kept for it on disk (below): in memory are only the first
// hash of each block of the file, and the file open, so that the program's memory does not
// grow with the length of PATH, and a lookup reads one block.
constexpr size_t HASHES_PER_BLOCK = 512;  // 4 KB

struct NameIndex {
    dev_t device = 0;
    ino_t inode = 0;
    timespec changed = {0, 0};
    std::vector<uint64_t> hashes;  // sorted; empty when the hashes stay in the file
    std::shared_ptr<const int> file;  // closed with the last copy
    off_t hashesAt = 0;               // where in it the hashes begin
    size_t count = 0;
    std::vector<uint64_t> blockFirsts;

    // False only when the folder surely holds no name of this hash; a file that cannot be
    // read as it was tells nothing.
    bool Holds(uint64_t hash) const {
        if (!file) return std::binary_search(hashes.begin(), hashes.end(), hash);
        const auto after = std::upper_bound(blockFirsts.begin(), blockFirsts.end(), hash);
        if (after == blockFirsts.begin()) return false;
        const size_t block = static_cast<size_t>(after - blockFirsts.begin()) - 1;
        const size_t first = block * HASHES_PER_BLOCK;
        const size_t inBlock = std::min(HASHES_PER_BLOCK, count - first);
        uint64_t read[HASHES_PER_BLOCK];
        const ssize_t bytes = static_cast<ssize_t>(inBlock * sizeof(uint64_t));
        if (pread(*file, read, bytes, hashesAt + static_cast<off_t>(first * sizeof(uint64_t))) != bytes) return true;
        return std::binary_search(read, read + inBlock, hash);
    }
};

constexpr size_t INDEXED_NAMES_KEPT = size_t{1} << 20;  // 8 MB of hashes at most, in memory
constexpr size_t INDEX_FILES_OPEN = 256;

std::unordered_map<std::string, NameIndex> indexes;
size_t indexedNames = 0;
size_t indexFilesOpen = 0;

uint64_t NameHash(const std::string& folded) { return std::hash<std::string>{}(folded); }

// A large folder's index is also kept on disk, below the user's cache directory, so that the
// first command of the next start (and vinto-dos) need not read the folder again: reading
// 250,000 names took a hundred times as long as starting the program they led to.
constexpr size_t INDEX_FILE_MIN_NAMES = 1000;
constexpr char INDEX_FILE_MAGIC[8] = {'V', 'N', 'A', 'M', 'E', 'S', '1', '\n'};

// The header, the folder's path, then the sorted hashes.
struct IndexFileHeader {
    char magic[8];
    uint64_t device;
    uint64_t inode;
    int64_t seconds;
    int64_t nanoseconds;
    uint64_t pathLength;
    uint64_t count;
};

std::string IndexFilePath(const std::string& hostDir) {
    const std::string folder = CacheDirectoryHost();
    if (folder.empty()) return std::string();
    char name[40];
    std::snprintf(name, sizeof name, "/names-%016llx", static_cast<unsigned long long>(std::hash<std::string>{}(hostDir)));
    return folder + name;
}

// The index kept on disk for the directory as `info` describes it, left open; false when
// there is none that fits. It is read through once, to see that its hashes are in order.
bool OpenIndexFile(const std::string& hostDir, const struct stat& info, NameIndex* index) {
    const std::string file = IndexFilePath(hostDir);
    if (file.empty()) return false;
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    IndexFileHeader header;
    std::string path(hostDir.size(), '\0');
    struct stat fileInfo;
    bool ok = fstat(fd, &fileInfo) == 0 && read(fd, &header, sizeof header) == static_cast<ssize_t>(sizeof header) &&
              std::memcmp(header.magic, INDEX_FILE_MAGIC, sizeof header.magic) == 0 &&
              header.device == static_cast<uint64_t>(info.st_dev) && header.inode == static_cast<uint64_t>(info.st_ino) &&
              header.seconds == info.st_mtim.tv_sec && header.nanoseconds == info.st_mtim.tv_nsec &&
              header.pathLength == hostDir.size() && header.count <= INDEXED_NAMES_KEPT &&
              static_cast<uint64_t>(fileInfo.st_size) == sizeof header + hostDir.size() + header.count * sizeof(uint64_t) &&
              read(fd, path.data(), path.size()) == static_cast<ssize_t>(path.size()) && path == hostDir;
    index->blockFirsts.clear();
    uint64_t previous = 0;
    for (size_t first = 0; ok && first < header.count; first += HASHES_PER_BLOCK) {
        uint64_t block[HASHES_PER_BLOCK];
        const size_t inBlock = std::min<size_t>(HASHES_PER_BLOCK, header.count - first);
        const ssize_t bytes = static_cast<ssize_t>(inBlock * sizeof(uint64_t));
        ok = read(fd, block, bytes) == bytes && (first == 0 || previous <= block[0]) &&
             std::is_sorted(block, block + inBlock);
        previous = block[inBlock - 1];
        index->blockFirsts.push_back(block[0]);
    }
    if (!ok) {
        close(fd);
        return false;
    }
    futimens(fd, nullptr);  // used now: the last to go when the cache is trimmed
    index->file = std::shared_ptr<const int>(new int(fd), [](const int* open) {
        close(*open);
        delete open;
    });
    index->hashesAt = static_cast<off_t>(sizeof header + hostDir.size());
    index->count = header.count;
    index->hashes.clear();
    index->device = info.st_dev;
    index->inode = info.st_ino;
    index->changed = info.st_mtim;
    return true;
}

// Keeps the cache folder to INDEX_FILES_KEPT files: those used longest ago go (each file's
// time is that of its last use), and with them what a write cut short left behind.
constexpr size_t INDEX_FILES_KEPT = 128;

void TrimIndexFiles(const std::string& cacheDir) {
    DIR* dir = opendir(cacheDir.c_str());
    if (!dir) return;
    std::vector<std::pair<timespec, std::string>> files;
    const int at = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
        struct stat info;
        if (std::strncmp(entry->d_name, "names-", 6) != 0) continue;
        if (fstatat(at, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0) files.push_back({info.st_mtim, entry->d_name});
    }
    if (files.size() > INDEX_FILES_KEPT) {
        auto older = [](const std::pair<timespec, std::string>& a, const std::pair<timespec, std::string>& b) {
            return a.first.tv_sec != b.first.tv_sec ? a.first.tv_sec < b.first.tv_sec : a.first.tv_nsec < b.first.tv_nsec;
        };
        std::sort(files.begin(), files.end(), older);
        for (size_t i = 0; i < files.size() - INDEX_FILES_KEPT; ++i) unlinkat(at, files[i].second.c_str(), 0);
    }
    closedir(dir);
}

// Writes the index beside the others, under a temporary name first so that a reader never
// sees half of it. Failure only means the folder is read again next time.
void WriteIndexFile(const std::string& hostDir, const NameIndex& index) {
    const std::string file = IndexFilePath(hostDir);
    if (file.empty()) return;
    IndexFileHeader header;
    std::memcpy(header.magic, INDEX_FILE_MAGIC, sizeof header.magic);
    header.device = static_cast<uint64_t>(index.device);
    header.inode = static_cast<uint64_t>(index.inode);
    header.seconds = index.changed.tv_sec;
    header.nanoseconds = index.changed.tv_nsec;
    header.pathLength = hostDir.size();
    header.count = index.hashes.size();
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    bytes += hostDir;
    bytes.append(reinterpret_cast<const char*>(index.hashes.data()), index.hashes.size() * sizeof(uint64_t));
    if (platform::ReplaceFile(file, bytes)) TrimIndexFiles(file.substr(0, file.rfind('/')));
}

bool IsSettled(const struct stat& info) {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec - info.st_mtim.tv_sec >= SETTLED_SECONDS;
}

bool Describes(const NameIndex& index, const struct stat& info) {
    return index.device == info.st_dev && index.inode == info.st_ino && SameTime(index.changed, info.st_mtim);
}

// Keeps an index made from the folder as `info` describes it, and on disk too when it was
// read from the folder; one made from a folder changed within the last moments is not kept,
// since the folder may change again within the same tick of its time.
void KeepIndex(const std::string& hostDir, const struct stat& info, NameIndex&& index, bool fromFile) {
    if (!IsSettled(info)) return;
    if (!fromFile && index.hashes.size() >= INDEX_FILE_MIN_NAMES) {
        WriteIndexFile(hostDir, index);
        NameIndex fromDisk;
        if (OpenIndexFile(hostDir, info, &fromDisk)) index = std::move(fromDisk);
    }
    auto kept = indexes.find(hostDir);
    if (kept != indexes.end()) {
        indexedNames -= kept->second.hashes.size();
        if (kept->second.file) --indexFilesOpen;
        indexes.erase(kept);
    }
    if (indexedNames + index.hashes.size() > INDEXED_NAMES_KEPT || indexFilesOpen >= INDEX_FILES_OPEN) {
        indexes.clear();
        indexedNames = 0;
        indexFilesOpen = 0;
    }
    if (index.file) ++indexFilesOpen;
    indexedNames += index.hashes.size();
    indexes[hostDir] = std::move(index);
}

bool IsDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// The index kept in memory for the directory, when it still describes it.
const NameIndex* IndexAtHand(const std::string& hostDir, const struct stat& info) {
    auto kept = indexes.find(hostDir);
    return kept != indexes.end() && Describes(kept->second, info) ? &kept->second : nullptr;
}

// False only when the directory surely holds no name that folds to `folded`. Reads the
// folder (or the index kept on disk for it) when no index in memory describes it.
bool MayHoldFolded(const std::string& hostDir, const std::string& folded) {
    struct stat info;
    if (stat(hostDir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    if (const NameIndex* kept = IndexAtHand(hostDir, info)) {
        return kept->Holds(NameHash(folded));
    }
    NameIndex fresh;
    const bool fromFile = OpenIndexFile(hostDir, info, &fresh);
    if (!fromFile) {
        DIR* dir = opendir(hostDir.c_str());
        if (!dir) return true;
        fresh.device = info.st_dev;
        fresh.inode = info.st_ino;
        fresh.changed = info.st_mtim;
        while (const dirent* entry = readdir(dir)) {
            if (!IsDotOrDotDot(entry->d_name)) fresh.hashes.push_back(NameHash(Folded(entry->d_name)));
        }
        closedir(dir);
        std::sort(fresh.hashes.begin(), fresh.hashes.end());
    }
    const bool found = fresh.Holds(NameHash(folded));
    KeepIndex(hostDir, info, std::move(fresh), fromFile);
    return found;
}

// ---- Indexing while idle ----
// The folders whose index a lookup wanted and did not find at hand, and at first those of
// the host's PATH: read a slice at a time while the program has nothing else to do, so that
// no Enter waits for a whole folder to be read.
constexpr size_t IDLE_NAMES_PER_SLICE = 4096;

std::vector<std::string> waitingFolders;  // oldest first, each once
bool pathQueued = false;

struct Indexing {
    std::string hostDir;
    DIR* dir = nullptr;
    struct stat info = {};
    NameIndex fresh;
};
Indexing indexing;

void StopIndexing() {
    if (indexing.dir) closedir(indexing.dir);
    indexing = Indexing();
}

void AskForIndex(const std::string& hostDir) {
    if (hostDir == indexing.hostDir) return;
    if (std::find(waitingFolders.begin(), waitingFolders.end(), hostDir) == waitingFolders.end()) {
        waitingFolders.push_back(hostDir);
    }
}

void QueueHostPath() {
    pathQueued = true;
    const char* path = std::getenv("PATH");
    if (!path) return;
    for (const std::string& folder : SplitAt(path, ":")) {
        if (folder[0] == '/') AskForIndex(NormalizeHost(folder));
    }
}

// Starts on the next waiting folder that has no index at hand: one kept on disk is taken
// at once. False when none is left.
bool StartIndexing() {
    while (!waitingFolders.empty()) {
        const std::string hostDir = waitingFolders.front();
        waitingFolders.erase(waitingFolders.begin());
        struct stat info;
        if (stat(hostDir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || IndexAtHand(hostDir, info)) continue;
        NameIndex fromFile;
        if (OpenIndexFile(hostDir, info, &fromFile)) {
            KeepIndex(hostDir, info, std::move(fromFile), true);
            return true;
        }
        indexing.dir = opendir(hostDir.c_str());
        if (!indexing.dir) continue;
        indexing.hostDir = hostDir;
        indexing.info = info;
        indexing.fresh.device = info.st_dev;
        indexing.fresh.inode = info.st_ino;
        indexing.fresh.changed = info.st_mtim;
        return true;
    }
    return false;
}

// Reads a slice of the folder being indexed; keeps its index once the whole folder is read
// and has not changed meanwhile.
void ContinueIndexing() {
    for (size_t n = 0; n < IDLE_NAMES_PER_SLICE; ++n) {
        const dirent* entry = readdir(indexing.dir);
        if (!entry) {
            std::sort(indexing.fresh.hashes.begin(), indexing.fresh.hashes.end());
            struct stat now;
            if (stat(indexing.hostDir.c_str(), &now) == 0 && Describes(indexing.fresh, now)) {
                KeepIndex(indexing.hostDir, now, std::move(indexing.fresh), false);
            }
            StopIndexing();
            return;
        }
        if (!IsDotOrDotDot(entry->d_name)) indexing.fresh.hashes.push_back(NameHash(Folded(entry->d_name)));
    }
}

// Where a name not there as typed is looked up without reading its folder: in the folder's
// index when one is at hand, else as the name in capitals and in small letters (capitals
// first, as the first spelling by byte order wins).
enum class Direct {
    FOUND,
    MISSING,  // surely not there: no such folder, or its index says so
    INDEXED,  // the folder's index says it may be there in another spelling
    UNSURE,   // not found so, and the folder may hold another spelling
};

Direct LookupDirectly(const std::string& hostDir, const std::string& name, std::string* hostName) {
    struct stat info;
    // The folder itself is looked at only when an index of it may be at hand.
    if (indexes.count(hostDir) != 0) {
        if (stat(hostDir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return Direct::MISSING;
        if (const NameIndex* index = IndexAtHand(hostDir, info)) {
            return index->Holds(NameHash(Folded(name))) ? Direct::INDEXED : Direct::MISSING;
        }
    }
    for (const std::string& spelling : {codepage::UpperName(name), Folded(name)}) {
        if (spelling != name && fstatat(AT_FDCWD, JoinHost(hostDir, {spelling}).c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
            *hostName = spelling;
            return Direct::FOUND;
        }
    }
    AskForIndex(hostDir);
    return Direct::UNSURE;
}

// The host spelling of one name in a host directory: the name itself when it exists as
// typed, else the first (by byte order) that differs from it only in case, else the name
// whose alias it is. With `unsure`, a folder whose index is not at hand is not read: the
// name is looked for in capitals and small letters only, and *unsure is set when that
// finds nothing, since another spelling may still be there.
bool LookupName(const std::string& hostDir, const std::string& name, std::string* hostName, bool* unsure = nullptr) {
    struct stat info;
    if (lstat(JoinHost(hostDir, {name}).c_str(), &info) == 0) {
        *hostName = name;
        return true;
    }
    if (unsure && !codepage::LooksLikeAlias(name)) {
        const Direct direct = LookupDirectly(hostDir, name, hostName);
        if (direct == Direct::FOUND) return true;
        if (direct == Direct::MISSING) return false;
        if (direct == Direct::UNSURE) {
            *unsure = true;
            return false;
        }
    }
    // Most names looked for and not there as typed are not there at all.
    if (!codepage::LooksLikeAlias(name) && !MayHoldFolded(hostDir, Folded(name))) return false;
    const Listing* listing = ReadListing(hostDir);
    if (!listing) return false;
    const std::string folded = Folded(name);
    auto found = std::lower_bound(listing->names.begin(), listing->names.end(), folded, FoldedBefore);
    if (found != listing->names.end() && found->folded == folded) {
        *hostName = found->host;
        return true;
    }
    if (!codepage::LooksLikeAlias(name)) return false;
    auto aliased = listing->aliases.find(folded);
    if (aliased == listing->aliases.end() || aliased->second.empty()) return false;
    *hostName = aliased->second;
    return true;
}

// Where a DOS path leads, as the names below its drive's root.
struct Parsed {
    bool ok = false;
    int error = DOSERR_PATH_NOT_FOUND;  // why not ok
    int drive = 0;
    std::vector<std::string> names;
    bool endsInName = false;    // the path's last part is a name, not "." or ".." or none
    bool lastMissing = false;  // and that name was not found: the path exists not
};

// With `unsure`, the last name is looked up as LookupName does with it.
Parsed ParseDosPath(const std::string& dosPath, bool* unsure = nullptr) {
    EnsureDrives();
    Parsed parsed;
    parsed.drive = currentDrive;
    std::string rest = dosPath;
    if (rest.size() >= 2 && rest[1] == ':') {
        const char letter = rest[0];
        if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) return parsed;
        parsed.drive = FoldAscii(letter) - 'a';
        rest = rest.substr(2);
    }
    if (drives[parsed.drive].root.empty()) {
        parsed.error = DOSERR_INVALID_DRIVE;
        return parsed;
    }
    // No host name holds a NUL: the host would read the path only up to it.
    if (rest.find('\0') != std::string::npos) return parsed;
    const Drive& drive = drives[parsed.drive];
    if (rest.empty() || !IsSeparator(rest[0])) parsed.names = drive.currentDir;
    // The parent's host path grows and shrinks with the names, so that a path of many
    // parts costs time in proportion to its length. Past the longest path the host takes,
    // no name can be looked up, and the names stay as typed.
    std::string parent = JoinHost(drive.root, parsed.names);
    std::vector<size_t> parentLengths;
    const std::vector<std::string> names = SplitNames(rest);
    for (size_t at = 0; at < names.size(); ++at) {
        const std::string& name = names[at];
        if (name == ".") continue;
        if (name == "..") {
            // The drive's root is as far up as a DOS path reaches.
            if (parsed.names.empty()) continue;
            parsed.names.pop_back();
            if (parentLengths.empty()) {
                parent = JoinHost(drive.root, parsed.names);
            } else {
                parent.resize(parentLengths.back());
                parentLengths.pop_back();
            }
            continue;
        }
        std::string hostName;
        const bool found = parent.size() + name.size() < PATH_MAX &&
                           LookupName(parent, name, &hostName, at + 1 == names.size() ? unsure : nullptr);
        parsed.names.push_back(found ? hostName : name);
        if (at + 1 == names.size()) {
            parsed.endsInName = true;
            parsed.lastMissing = !found;
        }
        parentLengths.push_back(parent.size());
        if (parent.empty() || parent.back() != '/') parent += '/';
        parent += parsed.names.back();
    }
    parsed.ok = true;
    return parsed;
}

Resolved Complete(const Parsed& parsed) {
    Resolved resolved;
    resolved.drive = parsed.drive;
    if (!parsed.ok) return resolved;
    resolved.ok = true;
    resolved.dosPath = JoinDos(parsed.drive, parsed.names);
    resolved.hostPath = JoinHost(drives[parsed.drive].root, parsed.names);
    struct stat info;
    if (parsed.lastMissing) return resolved;
    if (stat(resolved.hostPath.c_str(), &info) == 0) {
        resolved.exists = true;
        resolved.isDirectory = S_ISDIR(info.st_mode);
    } else if (lstat(resolved.hostPath.c_str(), &info) == 0) {
        resolved.exists = true;  // a link to nowhere still holds its name
    }
    return resolved;
}

// The characters of a text, folded: "?" stands for one of them, not for one byte.
std::vector<std::string> FoldedCharacters(const std::string& text) {
    const std::string folded = Folded(text);
    std::vector<std::string> characters;
    for (size_t at = 0; at < folded.size();) {
        const size_t length = codepage::CharacterLength(folded, at);
        characters.push_back(folded.substr(at, length));
        at += length;
    }
    return characters;
}

bool IsAscii(const std::string& text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

bool MatchPart(const std::string& patternText, const std::string& nameText) {
    if (IsAscii(patternText) && IsAscii(nameText)) {
        // Most names: byte by byte, without taking characters apart.
        size_t at = 0;
        for (char p : patternText) {
            if (p == '*') return true;
            if (p == '?') {
                if (at < nameText.size()) ++at;
                continue;
            }
            if (at >= nameText.size() || FoldAscii(p) != FoldAscii(nameText[at])) return false;
            ++at;
        }
        return at == nameText.size();
    }
    const std::vector<std::string> pattern = FoldedCharacters(patternText);
    const std::vector<std::string> name = FoldedCharacters(nameText);
    size_t at = 0;
    for (const std::string& p : pattern) {
        if (p == "*") return true;
        if (p == "?") {
            if (at < name.size()) ++at;
            continue;
        }
        if (at >= name.size() || p != name[at]) return false;
        ++at;
    }
    return at == name.size();
}

void SplitAtLastDot(const std::string& text, std::string* base, std::string* extension) {
    const size_t dot = text.rfind('.');
    if (dot == std::string::npos) {
        *base = text;
        extension->clear();
        return;
    }
    *base = text.substr(0, dot);
    *extension = text.substr(dot + 1);
}

}  // namespace

// ---- Drives ----------------------------------------------------------------------------

void ResetDrives() {
    drivesReady = true;
    // A new start remembers no folder: what it knows of them it reads again, or from disk.
    indexes.clear();
    indexedNames = 0;
    indexFilesOpen = 0;
    StopIndexing();
    waitingFolders.clear();
    pathQueued = false;
    for (Drive& drive : drives) drive = Drive();
    currentDrive = 2;

    bool anyMapped = false;
    const char* map = std::getenv("VINTO_DRIVES");
    if (map) {
        for (const std::string& item : SplitAt(map, ";")) {
            if (item.size() < 3 || item[1] != '=') continue;
            const int drive = FoldAscii(item[0]) - 'a';
            if (ValidDrive(drive) && MapDrive(drive, item.substr(2))) anyMapped = anyMapped || IsDriveMapped(drive);
        }
    }
    if (!anyMapped) MapDrive(2, "/");

    if (!IsDriveMapped(currentDrive)) {
        for (int d = 0; d < DRIVE_COUNT; ++d) {
            if (IsDriveMapped(d)) {
                currentDrive = d;
                break;
            }
        }
    }

    char working[4096];
    if (!getcwd(working, sizeof working)) return;
    const std::string where = HostToDos(working);
    if (where.empty()) return;
    const Parsed parsed = ParseDosPath(where);
    if (!parsed.ok) return;
    drives[parsed.drive].currentDir = parsed.names;
    currentDrive = parsed.drive;
}

bool MapDrive(int drive, const std::string& hostRoot) {
    EnsureDrives();
    if (!ValidDrive(drive)) return false;
    drives[drive] = Drive();
    if (hostRoot.empty()) return true;
    std::string root = NormalizeHost(hostRoot);
    if (root.empty()) {
        char working[4096];
        if (!getcwd(working, sizeof working)) return false;
        root = NormalizeHost(std::string(working) + "/" + hostRoot);
    }
    drives[drive].root = root;
    return true;
}

bool IsDriveMapped(int drive) {
    EnsureDrives();
    return ValidDrive(drive) && !drives[drive].root.empty();
}

std::string DriveRoot(int drive) {
    EnsureDrives();
    return ValidDrive(drive) ? drives[drive].root : std::string();
}

std::string DriveCurrentDir(int drive) {
    EnsureDrives();
    if (!IsDriveMapped(drive)) return std::string();
    return JoinDos(drive, drives[drive].currentDir).substr(2);
}

int CurrentDrive() {
    EnsureDrives();
    return currentDrive;
}

int DriveLetterCount() {
    EnsureDrives();
    int count = MIN_DRIVE_LETTERS;
    for (int d = 0; d < DRIVE_COUNT; ++d) {
        if (!drives[d].root.empty()) count = std::max(count, d + 1);
    }
    return count;
}

bool SelectDrive(int drive) {
    if (!IsDriveMapped(drive)) return false;
    currentDrive = drive;
    return true;
}

int ChangeDir(const std::string& dosPath) {
    if (dosPath.empty()) return DOSERR_PATH_NOT_FOUND;
    const Parsed parsed = ParseDosPath(dosPath);
    if (!parsed.ok) return parsed.error;
    const Resolved resolved = Complete(parsed);
    if (!resolved.isDirectory) return DOSERR_PATH_NOT_FOUND;
    if (access(resolved.hostPath.c_str(), X_OK) != 0) return DOSERR_ACCESS_DENIED;
    drives[parsed.drive].currentDir = parsed.names;
    return 0;
}

bool IsCurrentDirOfAnyDrive(const std::string& hostPath) {
    for (int d = 0; d < DRIVE_COUNT; ++d) {
        if (drives[d].root.empty()) continue;
        if (JoinHost(drives[d].root, drives[d].currentDir) == hostPath) return true;
        if (drives[d].root == hostPath) return true;
    }
    return false;
}

bool HoldsAnyCurrentDir(const std::string& hostDir) {
    const std::string prefix = hostDir + "/";
    for (int d = 0; d < DRIVE_COUNT; ++d) {
        if (drives[d].root.empty()) continue;
        const std::string current = JoinHost(drives[d].root, drives[d].currentDir);
        if (current == hostDir || current.compare(0, prefix.size(), prefix) == 0) return true;
        if (drives[d].root == hostDir || drives[d].root.compare(0, prefix.size(), prefix) == 0) return true;
    }
    return false;
}

// ---- Names -----------------------------------------------------------------------------

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool SameFolded(const std::string& a, const std::string& b) { return Folded(a) == Folded(b); }

bool EndsWithFolded(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && SameFolded(text.substr(text.size() - tail.size()), tail);
}

bool FindHostName(const std::string& hostDir, const std::string& name, std::string* hostName) {
    if (name.empty() || name.find('/') != std::string::npos || name.find('\0') != std::string::npos) return false;
    return LookupName(hostDir, name, hostName);
}

Resolved Resolve(const std::string& dosPath) { return Complete(ParseDosPath(dosPath)); }

bool IndexWhenIdle() {
    if (!pathQueued) QueueHostPath();
    if (!indexing.dir && !StartIndexing()) return false;
    if (indexing.dir) ContinueIndexing();
    return indexing.dir || !waitingFolders.empty();
}

bool FindExisting(const std::string& dosPath, bool exeAlias, Resolved* out, bool* unsure) {
    const Parsed parsed = ParseDosPath(dosPath, unsure);
    Resolved resolved = Complete(parsed);
    if (resolved.ok && resolved.exists) {
        *out = resolved;
        return true;
    }
    if (!exeAlias || !EndsWithFolded(dosPath, ".exe") || dosPath.size() <= 4) return false;
    const std::string bare = dosPath.substr(0, dosPath.size() - 4);
    if (IsSeparator(bare.back()) || bare.back() == ':') return false;
    const std::string bareName = parsed.endsInName ? parsed.names.back().substr(0, parsed.names.back().size() - 4) : "";
    if (bareName.empty() || bareName == "." || bareName == "..") {
        resolved = Complete(ParseDosPath(bare, unsure));
    } else {
        // The same folder: its path is not looked up again.
        Parsed sibling = parsed;
        sibling.names.pop_back();
        std::string hostName;
        const std::string folder = JoinHost(drives[parsed.drive].root, sibling.names);
        sibling.lastMissing = !LookupName(folder, bareName, &hostName, unsure);
        sibling.names.push_back(sibling.lastMissing ? bareName : hostName);
        resolved = Complete(sibling);
    }
    if (!resolved.ok || !resolved.exists || resolved.isDirectory) return false;
    struct stat info;
    if (stat(resolved.hostPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || (info.st_mode & 0111) == 0) return false;
    *out = resolved;
    return true;
}

std::string HostToDos(const std::string& hostPath) {
    EnsureDrives();
    const std::string path = NormalizeHost(hostPath);
    if (path.empty()) return std::string();
    int best = -1;
    for (int d = 0; d < DRIVE_COUNT; ++d) {
        const std::string& root = drives[d].root;
        if (root.empty()) continue;
        const bool holds = root == "/" || path == root || path.compare(0, root.size() + 1, root + "/") == 0;
        if (holds && (best < 0 || root.size() > drives[best].root.size())) best = d;
    }
    if (best < 0) return std::string();
    const std::string& root = drives[best].root;
    const std::string below = root == "/" ? path : path.substr(root.size());
    std::vector<std::string> names;
    for (const std::string& name : SplitNames(below)) names.push_back(name);
    return JoinDos(best, names);
}

std::string CurrentHostDir() {
    EnsureDrives();
    if (!IsDriveMapped(currentDrive)) return std::string();
    return JoinHost(drives[currentDrive].root, drives[currentDrive].currentDir);
}

std::string CacheDirectoryHost() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache && cache[0] == '/') return std::string(cache) + "/vinto";
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return std::string();
    return std::string(home) + "/.cache/vinto";
}

std::string WindowsDirectoryHost() {
    std::string base;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && home[0] == '/' ? home : "/") + "/.config";
    }
    const std::string directory = NormalizeHost(base + "/vinto");
    // Asked for on every command: one look when it is there already.
    struct stat info;
    if (stat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return directory;
    // Each missing level in turn, as "mkdir -p" would; failures show later as files that
    // cannot be written.
    std::string level;
    for (const std::string& name : SplitNames(directory)) {
        level += "/" + name;
        mkdir(level.c_str(), 0777);
    }
    return directory;
}

namespace {

constexpr long long PATH_SEARCH_KEPT_MS = 1000;

PathSearch lastPathSearch;
bool pathSearchKept = false;

long long SteadyMilliseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

void RememberPathSearch(const PathSearch& search) {
    lastPathSearch = search;
    lastPathSearch.madeAt = SteadyMilliseconds();
    pathSearchKept = true;
}

bool TakePathSearch(const std::string& file, bool exeAlias, const std::string& path, PathSearch* search) {
    if (!pathSearchKept) return false;
    pathSearchKept = false;
    const PathSearch& kept = lastPathSearch;
    if (kept.file != file || kept.exeAlias != exeAlias || kept.path != path || kept.currentDir != CurrentHostDir() ||
        SteadyMilliseconds() - kept.madeAt >= PATH_SEARCH_KEPT_MS) {
        return false;
    }
    *search = kept;
    return true;
}

std::string WindowsDirectoryDos() {
    const std::string host = WindowsDirectoryHost();
    const std::string held = HostToDos(host);
    if (!held.empty()) return held;
    // No drive holds it: the program's settings would otherwise go wherever the current
    // drive is, so it becomes the root of the first free drive.
    for (int drive = 2; drive < DRIVE_COUNT; ++drive) {
        if (IsDriveMapped(drive)) continue;
        MapDrive(drive, host);
        return HostToDos(host);
    }
    return std::string();
}

bool HasWildcards(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

bool IsCreatableName(const std::string& hostPath) {
    const size_t slash = hostPath.rfind('/');
    return codepage::IsValidUtf8(slash == std::string::npos ? hostPath : hostPath.substr(slash + 1));
}

std::string ExpandAliases(const std::string& dosPath) {
    EnsureDrives();
    if (dosPath.find('~') == std::string::npos || HasWildcards(dosPath)) return dosPath;
    int drive = currentDrive;
    size_t at = 0;
    if (dosPath.size() >= 2 && dosPath[1] == ':') {
        const int named = FoldAscii(dosPath[0]) - 'a';
        if (!ValidDrive(named)) return dosPath;
        drive = named;
        at = 2;
    }
    if (!IsDriveMapped(drive)) return dosPath;
    std::vector<std::string> names;
    if (at >= dosPath.size() || !IsSeparator(dosPath[at])) names = drives[drive].currentDir;
    std::string out = dosPath.substr(0, at);
    bool known = true;  // every name so far exists, so the next one can be looked up
    while (at < dosPath.size()) {
        if (IsSeparator(dosPath[at])) {
            out += dosPath[at++];
            continue;
        }
        size_t end = at;
        while (end < dosPath.size() && !IsSeparator(dosPath[end])) ++end;
        const std::string name = dosPath.substr(at, end - at);
        at = end;
        if (name == "." || name == "..") {
            if (name == ".." && !names.empty()) names.pop_back();
            out += name;
            continue;
        }
        std::string hostName;
        known = known && LookupName(JoinHost(drives[drive].root, names), name, &hostName);
        const bool byAlias = known && codepage::LooksLikeAlias(name) && Folded(hostName) != Folded(name);
        out += byAlias ? hostName : name;
        if (known) names.push_back(hostName);
    }
    return out;
}

// ---- Wildcards -------------------------------------------------------------------------

namespace {

bool MatchSpelling(const std::string& pattern, const std::string& name) {
    std::string patternBase, patternExtension, nameBase, nameExtension;
    SplitAtLastDot(pattern, &patternBase, &patternExtension);
    SplitAtLastDot(name, &nameBase, &nameExtension);
    return MatchPart(patternBase, nameBase) && MatchPart(patternExtension, nameExtension);
}

}  // namespace

bool MatchWildcard(const std::string& pattern, const std::string& name) {
    if (pattern == "*.*") return true;
    if (MatchSpelling(pattern, name)) return true;
    return codepage::NeedsAlias(name) && MatchSpelling(pattern, codepage::AliasOf(name));
}

// ---- Directory entries -----------------------------------------------------------------

bool ListDirectory(const std::string& hostDir, std::vector<Entry>* entries, ListDetail detail) {
    entries->clear();
    DIR* dir = opendir(hostDir.c_str());
    if (!dir) return false;
    const int at = dirfd(dir);
    while (const dirent* found = readdir(dir)) {
        const char* name = found->d_name;
        if (IsDotOrDotDot(name)) continue;
        entries->emplace_back();
        Entry& entry = entries->back();
        entry.name = name;
        entry.dosName = codepage::DosName(entry.name);
        entry.hidden = name[0] == '.';
        // A folder of 100,000 entries tells each one's type itself: looking at every one by
        // its path cost more than the rest of the listing.
        if (detail == ListDetail::TYPES && found->d_type != DT_UNKNOWN && found->d_type != DT_LNK) {
            entry.isDirectory = found->d_type == DT_DIR;
            continue;
        }
        struct stat info;
        if (fstatat(at, name, &info, 0) == 0 || fstatat(at, name, &info, AT_SYMLINK_NOFOLLOW) == 0) {
            entry.isDirectory = S_ISDIR(info.st_mode);
            if (detail == ListDetail::TYPES) continue;
            entry.executable = S_ISREG(info.st_mode) && (info.st_mode & 0111) != 0;
            entry.readOnly = (info.st_mode & 0222) == 0;
            entry.size = info.st_size;
            entry.modified = info.st_mtime;
        }
    }
    closedir(dir);
    std::sort(entries->begin(), entries->end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return true;
}

// ---- Names by their beginning ----------------------------------------------------------

bool FindNames(const std::string& hostDir, const std::string& prefix, bool lookAtPrograms,
               const std::function<bool(const NameMatch&)>& each) {
    const Listing* listing = ReadListing(hostDir);
    if (!listing) return false;
    const std::string folded = Folded(prefix);
    for (auto at = std::lower_bound(listing->names.begin(), listing->names.end(), folded, FoldedBefore);
         at != listing->names.end() && at->folded.compare(0, folded.size(), folded) == 0; ++at) {
        NameMatch match;
        match.name = at->host;
        match.isDirectory = at->type == DT_DIR;
        // The entry's type says directory or file; links, file systems that do not say, and
        // the execute bit of a file need a look at the file itself.
        const bool known = at->type == DT_DIR || (at->type == DT_REG && !lookAtPrograms);
        struct stat info;
        if (!known && stat(JoinHost(hostDir, {at->host}).c_str(), &info) == 0) {
            match.isDirectory = S_ISDIR(info.st_mode);
            match.executable = S_ISREG(info.st_mode) && (info.st_mode & 0111) != 0;
        }
        if (!each(match)) break;
    }
    return true;
}

}  // namespace dos
