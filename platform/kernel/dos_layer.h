// The DOS drive layer inside the platform: which host directory each drive letter stands
// for, each drive's current directory, and how DOS names find host files. The DOS services
// of win16.h, the program starter, the directory lists and vinto-dos are built on it.
#ifndef VINTO_PLATFORM_KERNEL_DOS_LAYER_H
#define VINTO_PLATFORM_KERNEL_DOS_LAYER_H

#include <functional>
#include <string>
#include <vector>

namespace dos {

constexpr int DRIVE_COUNT = 26;  // A to Z

// ---- Drives ------------------------------------------------------------------------
// Back to the start-up map: C: stands for "/" (or what VINTO_DRIVES says, as
// "C=/;D=/home/ann"), current drive C:, whose current directory is the host's working
// directory when a drive holds it, else the root. When VINTO_DRIVES leaves the working
// directory to another drive, that drive starts current instead; with no C: at all, the
// first mapped drive does. The map is made on first use, so a program never has to call this.
void ResetDrives();
// Maps a drive (0 = A) to a host directory, its current directory at its root. An empty
// root unmaps it. Returns false for a bad drive number.
bool MapDrive(int drive, const std::string& hostRoot);
bool IsDriveMapped(int drive);
std::string DriveRoot(int drive);        // host directory, no trailing slash but for "/"
std::string DriveCurrentDir(int drive);  // DOS form without the drive: "\" or "\home\Ann"
int CurrentDrive();                      // 0 = A
// The number of drive letters DOS reports: at least 5, and up to the last mapped drive.
int DriveLetterCount();
// Makes a mapped drive current; false (and nothing changes) for any other.
bool SelectDrive(int drive);
// Makes an existing directory its drive's current directory; the current drive stays.
// Returns 0, or a DOS error code: DOSERR_PATH_NOT_FOUND, DOSERR_INVALID_DRIVE.
// Unlike DosChangeDir it records nothing: for services that move around on the user's
// behalf (the directory lists).
int ChangeDir(const std::string& dosPath);
// True when the host directory is a drive's root or its current directory, which must stay.
bool IsCurrentDirOfAnyDrive(const std::string& hostPath);
// True when a drive's root or current directory is the host directory or lies below it, so
// that it must not move or vanish.
bool HoldsAnyCurrentDir(const std::string& hostDir);

// ---- Names -------------------------------------------------------------------------
// A backslash or a slash: either one separates the names of a DOS path.
bool IsSeparator(char c);
// Equal, or ending in `tail`, when letters count the same in either case.
bool SameFolded(const std::string& a, const std::string& b);
bool EndsWithFolded(const std::string& text, const std::string& tail);

struct Resolved {
    bool ok = false;          // the path is well formed and its drive is mapped
    int drive = 0;            // 0 = A
    std::string dosPath;      // full DOS path, host spelling of the existing parts:
                              // "C:\home\Ann\notes.txt"; the root is "C:\". Each name
                              // is in its DOS spelling (codepage::DosName)
    std::string hostPath;     // the host path it stands for
    bool exists = false;      // the host path exists (file or directory)
    bool isDirectory = false;
};

// Resolves a DOS path ("C:\home\ANN\Notes", "..", "\", "d:file", "sub\x.txt") against the
// current drive and the drives' current directories. Components that exist match host
// names case-insensitively (the letters of the program's code page in either case), an
// exact match first, and by their alias; the rest keep the typed spelling. Never leaves the
// drive's root ("\.." stays at the root). An alias that two names of one directory share
// names neither.
Resolved Resolve(const std::string& dosPath);

// The host spelling of one name in a host directory, as Resolve finds names: the name as
// typed when it exists, else one that differs only in case (or whose alias it is), from
// the directory listings the layer keeps, so that a search along PATH costs no look at
// every file. False when there is none.
bool FindHostName(const std::string& hostDir, const std::string& name, std::string* hostName);

// Like Resolve, but only an existing entry counts. With exeAlias, "NAME.exe" also finds an
// executable host file "NAME", so that the launcher's ".exe" search finds host programs.
// With `unsure`, the last name's folder is never read on the spot: where no index of it is
// at hand, the name is looked for as typed, in capitals and in small letters only, the
// folder is left to IndexWhenIdle, and *unsure is set when nothing is found, since the
// folder may hold the name in another mix of cases (so a search along PATH takes a direct
// hit first and reads folders only when nothing is found so).
bool FindExisting(const std::string& dosPath, bool exeAlias, Resolved* out, bool* unsure = nullptr);

// Indexes a slice of the folders that lookups have left for later (and at first those of
// the host's PATH): for the program's message loop to call when nothing else waits. True
// while more is left to do.
bool IndexWhenIdle();

// The DOS path of a host path, through the drive whose root holds it most closely;
// empty when no drive holds it.
std::string HostToDos(const std::string& hostPath);

// The host directory of the current drive and directory.
std::string CurrentHostDir();

// The folder for what the program keeps only to go faster: $XDG_CACHE_HOME/vinto, or
// ~/.cache/vinto; not created here. Empty when neither names an absolute folder.
std::string CacheDirectoryHost();

// The Windows directory, created when missing: $XDG_CONFIG_HOME/vinto, or
// ~/.config/vinto. Host form and DOS form (without a trailing backslash but for a root).
// When no drive holds it, the DOS form maps it as the root of the first free drive from C:
// on; empty only when every letter is taken.
std::string WindowsDirectoryHost();
// The answer of the last search of a file along PATH (DosSearchFile), kept for a moment: the
// loader is asked for the same name straight after, and searching 50 folders again would
// double the cost of every command. Taken (and forgotten) by TakePathSearch when `file`,
// `exeAlias`, PATH and the current directory are the same and it is less than a second old.
struct PathSearch {
    std::string file;
    bool exeAlias = false;
    std::string path;        // the DOS PATH searched
    std::string currentDir;  // the current host directory then
    bool inCurrentDir = false;  // found as the name itself, not along PATH
    Resolved found;
    long long madeAt = 0;  // set by RememberPathSearch
};
void RememberPathSearch(const PathSearch& search);
bool TakePathSearch(const std::string& file, bool exeAlias, const std::string& path, PathSearch* search);
std::string WindowsDirectoryDos();

// True when the last name of a host path may be given to a new file or directory: only
// valid UTF-8 names are ever made on the host.
bool IsCreatableName(const std::string& hostPath);

// The text with every name that was typed as an alias spelt as its host name, the rest as
// typed: for arguments handed to host programs, which know no aliases.
std::string ExpandAliases(const std::string& dosPath);

// True when the text holds "*" or "?".
bool HasWildcards(const std::string& text);

// ---- Wildcards ---------------------------------------------------------------------
// DOS matching on long host names, case ignored: "*" and "?" (one character, not one
// byte) as DOS matches them per name and extension part, "*.*" matches every name. A name
// that goes by an alias also matches what its alias matches.
bool MatchWildcard(const std::string& pattern, const std::string& name);

// ---- Directory entries ---------------------------------------------------------------
struct Entry {
    std::string name;     // host spelling
    std::string dosName;  // DOS spelling: the name, or its alias (codepage::DosName)
    bool isDirectory = false;
    bool hidden = false;  // dot-names
    bool executable = false;
    bool readOnly = false;  // nobody may write it
    long long size = 0;
    long long modified = 0;  // seconds since the epoch
};
// How much ListDirectory finds out about each entry.
enum class ListDetail {
    FULL,   // everything in Entry: each entry is looked at
    TYPES,  // the name and whether it is a directory (size, time, mode left at zero): only
            // entries whose type the directory does not tell, and links, are looked at
};
// Reads a host directory, sorted by name; false when it cannot be read. "." and ".." are
// not included.
bool ListDirectory(const std::string& hostDir, std::vector<Entry>* entries, ListDetail detail = ListDetail::FULL);

// ---- Names by their beginning ----------------------------------------------------------
struct NameMatch {
    std::string name;  // host spelling
    bool isDirectory = false;
    bool executable = false;  // a host file with an execute bit; told only when asked for
};
// Hands `each` the names in a host directory that begin with prefix, ASCII letters in either
// case, in the order of their names with case folded, until it returns false; names that
// differ only in case come once, in their first spelling by byte order. Answers from the
// listing kept for the launcher's case-blind lookups: asking again costs one stat of the
// directory, and one of each name handed over whose kind the directory entry does not tell
// (a link) or, with lookAtPrograms, that is a file. False when the directory cannot be read.
bool FindNames(const std::string& hostDir, const std::string& prefix, bool lookAtPrograms,
               const std::function<bool(const NameMatch&)>& each);

// ---- Call log ----------------------------------------------------------------------
// The DOS services that change something or look for a file record one call each, with the
// argument as the caller passed it and the DOS result: DosChangeDir, DosMakeDir,
// DosRemoveDir, DosDeleteFile and DosSearchFile ("path"), DosRenameFile ("old new"),
// DosSelectDrive (the drive number, result the drive count), DosReplaceFile ("temp final").
// The plain queries (current drive and directory, date, time) record nothing, so that
// reading the caption's place leaves the logs alone.

}  // namespace dos

#endif
