// Is a host program a console program? Decided from the files a start would touch: the
// desktop entries that name it, its ELF dynamic section and those of its libraries, or the
// interpreter of a script. Every answer is kept per file so that a line of programs pays
// for each file once.
#include "platform/kernel/console_check.h"

#include <dirent.h>
#include <elf.h>
#include <fcntl.h>
#include <glob.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/kernel/dos_text.h"
#include "platform/kernel/spawn.h"

namespace platform {

namespace {

// A file as the cache knows it: the same path with the same size and change time is taken
// to hold the same bytes.
struct FileKey {
    bool exists = false;
    long long size = 0;
    long long changeSeconds = 0;
    long changeNanoseconds = 0;
    bool operator==(const FileKey& other) const {
        return exists == other.exists && size == other.size && changeSeconds == other.changeSeconds &&
               changeNanoseconds == other.changeNanoseconds;
    }
};

struct CachedAnswer {
    FileKey key;
    unsigned desktopGeneration = 0;
    bool console = true;
};

// What the dynamic loader reads of an ELF file.
struct ElfFacts {
    FileKey key;
    bool ok = false;       // an ELF file we could read
    bool is64 = false;
    uint16_t machine = 0;
    std::vector<std::string> needed;
    std::vector<std::string> rpath;    // DT_RPATH, only when there is no DT_RUNPATH
    std::vector<std::string> runpath;  // DT_RUNPATH
};

// One desktop entry's word on a program; Terminal=true outweighs false when entries differ.
struct DesktopVerdict {
    bool terminal = false;
};

// A directory of desktop entries as last scanned, to see when it changes.
struct ScannedDirectory {
    std::string path;
    FileKey key;
};

// Libraries whose presence means the program opens windows (soname prefixes).
const char* const DISPLAY_LIBRARIES[] = {
    "libX11.so",   "libX11-xcb.so", "libxcb.so",     "libxcb-",        "libwayland-client.so",
    "libgtk-",     "libgdk-",       "libQt5Gui.so",  "libQt6Gui.so",   "libQtGui.so",
    "libSDL-1.2.so", "libSDL2-2.0.so", "libSDL3.so", "libglfw.so",     "libelementary.so",
    "libecore_evas.so", "libecore_x.so", "libecore_wl2.so", "libfltk.so", "libwx_gtk",
};

// Shells run whatever a desktop entry gives them; such an entry says nothing about the shell.
const char* const SHELLS[] = {"sh", "bash", "dash", "zsh", "ksh", "mksh", "fish", "csh", "tcsh", "busybox"};

constexpr int INTERPRETER_DEPTH_MAX = 4;  // "#!" naming a script naming a script...
constexpr size_t SCRIPT_HEAD_SIZE = 256;
constexpr size_t STRING_TABLE_MAX = 4 << 20;
constexpr size_t DESKTOP_FILE_MAX = 256 << 10;

// The checker's state, alive for the whole run.
std::unordered_map<std::string, CachedAnswer> answers;
std::unordered_map<std::string, ElfFacts> elfFacts;
std::map<std::string, DesktopVerdict> desktopVerdicts;  // by program path and by file name
std::vector<ScannedDirectory> desktopDirectories;
std::string desktopSearchPath;  // the entry directories the index was made from
unsigned desktopGeneration = 0;
bool loaderDirectoriesRead = false;
std::vector<std::string> loaderDirectories;  // from ld.so.conf, then the standard ones
long filesRead = 0;

FileKey KeyOf(const struct stat& state) {
    FileKey key;
    key.exists = true;
    key.size = static_cast<long long>(state.st_size);
    key.changeSeconds = static_cast<long long>(state.st_ctim.tv_sec);
    key.changeNanoseconds = state.st_ctim.tv_nsec;
    return key;
}

FileKey StatKey(const std::string& path) {
    struct stat state;
    if (stat(path.c_str(), &state) != 0) return FileKey();
    return KeyOf(state);
}

bool IsRegularFile(const std::string& path) {
    struct stat state;
    return stat(path.c_str(), &state) == 0 && S_ISREG(state.st_mode);
}

std::string BaseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DirName(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string RealPath(const std::string& path) {
    char buffer[PATH_MAX];
    return realpath(path.c_str(), buffer) ? std::string(buffer) : path;
}

using dos::SplitAt;

bool StartsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

bool IsDisplayLibrary(const std::string& soname) {
    std::string name = BaseName(soname);
    for (const char* prefix : DISPLAY_LIBRARIES) {
        if (StartsWith(name, prefix)) return true;
    }
    return false;
}

// Reads exactly size bytes at offset; false for anything less.
bool ReadAt(int fd, uint64_t offset, void* buffer, size_t size) {
    if (offset > static_cast<uint64_t>(LLONG_MAX)) return false;
    return pread(fd, buffer, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
}

// ---- ELF -------------------------------------------------------------------------------

struct Segment {
    uint64_t address;
    uint64_t offset;
    uint64_t size;
};

// Reads the dynamic section's needed libraries and search paths from both ELF classes.
template <typename Ehdr, typename Phdr, typename Dyn>
bool ReadDynamic(int fd, ElfFacts* facts) {
    Ehdr header;
    if (!ReadAt(fd, 0, &header, sizeof header)) return false;
    facts->machine = header.e_machine;
    if (header.e_phentsize != sizeof(Phdr) || header.e_phnum == 0 || header.e_phnum > 4096) return false;
    std::vector<Phdr> programHeaders(header.e_phnum);
    if (!ReadAt(fd, header.e_phoff, programHeaders.data(), sizeof(Phdr) * programHeaders.size())) return false;

    std::vector<Segment> loads;
    const Phdr* dynamic = nullptr;
    for (const Phdr& segment : programHeaders) {
        if (segment.p_type == PT_LOAD) loads.push_back({segment.p_vaddr, segment.p_offset, segment.p_filesz});
        if (segment.p_type == PT_DYNAMIC) dynamic = &segment;
    }
    // A static program needs no library at all.
    if (!dynamic) return true;
    if (dynamic->p_filesz > (1u << 20)) return false;
    std::vector<Dyn> entries(dynamic->p_filesz / sizeof(Dyn));
    if (!ReadAt(fd, dynamic->p_offset, entries.data(), sizeof(Dyn) * entries.size())) return false;

    uint64_t tableAddress = 0;
    uint64_t tableSize = 0;
    std::vector<uint64_t> neededAt;
    uint64_t rpathAt = UINT64_MAX;
    uint64_t runpathAt = UINT64_MAX;
    for (const Dyn& entry : entries) {
        if (entry.d_tag == DT_NULL) break;
        switch (entry.d_tag) {
        case DT_STRTAB: tableAddress = entry.d_un.d_ptr; break;
        case DT_STRSZ: tableSize = entry.d_un.d_val; break;
        case DT_NEEDED: neededAt.push_back(entry.d_un.d_val); break;
        case DT_RPATH: rpathAt = entry.d_un.d_val; break;
        case DT_RUNPATH: runpathAt = entry.d_un.d_val; break;
        default: break;
        }
    }
    if (neededAt.empty()) return true;
    if (tableSize == 0 || tableSize > STRING_TABLE_MAX) return false;
    uint64_t tableOffset = UINT64_MAX;
    for (const Segment& load : loads) {
        if (tableAddress >= load.address && tableAddress - load.address < load.size) {
            tableOffset = tableAddress - load.address + load.offset;
        }
    }
    if (tableOffset == UINT64_MAX) return false;
    std::string table(tableSize, '\0');
    if (!ReadAt(fd, tableOffset, &table[0], table.size())) {
        ssize_t got = pread(fd, &table[0], table.size(), static_cast<off_t>(tableOffset));
        if (got <= 0) return false;
        table.resize(static_cast<size_t>(got));
    }
    auto text = [&table](uint64_t at) -> std::string {
        if (at >= table.size()) return std::string();
        return std::string(table.c_str() + at);
    };
    for (uint64_t at : neededAt) {
        std::string name = text(at);
        if (!name.empty()) facts->needed.push_back(name);
    }
    if (runpathAt != UINT64_MAX) {
        facts->runpath = SplitAt(text(runpathAt), ":");
    } else if (rpathAt != UINT64_MAX) {
        facts->rpath = SplitAt(text(rpathAt), ":");
    }
    return true;
}

// The ELF facts of a file, read once per version of the file. ok is false for a file that
// is no ELF file of this machine's byte order or cannot be read.
const ElfFacts& ReadElf(const std::string& path) {
    FileKey key = StatKey(path);
    auto found = elfFacts.find(path);
    if (found != elfFacts.end() && found->second.key == key) return found->second;
    ElfFacts facts;
    facts.key = key;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        filesRead++;
        unsigned char ident[EI_NIDENT];
        bool isElf = ReadAt(fd, 0, ident, sizeof ident) && std::memcmp(ident, ELFMAG, SELFMAG) == 0;
        const uint16_t probe = 1;
        unsigned char ownOrder = *reinterpret_cast<const unsigned char*>(&probe) == 1 ? ELFDATA2LSB : ELFDATA2MSB;
        if (isElf && ident[EI_DATA] == ownOrder) {
            if (ident[EI_CLASS] == ELFCLASS64) {
                facts.is64 = true;
                facts.ok = ReadDynamic<Elf64_Ehdr, Elf64_Phdr, Elf64_Dyn>(fd, &facts);
            } else if (ident[EI_CLASS] == ELFCLASS32) {
                facts.ok = ReadDynamic<Elf32_Ehdr, Elf32_Phdr, Elf32_Dyn>(fd, &facts);
            }
        }
        close(fd);
    }
    if (!facts.ok) {
        facts.needed.clear();
        facts.rpath.clear();
        facts.runpath.clear();
    }
    return elfFacts[path] = facts;
}

// Adds the directories one line of ld.so.conf names, following "include".
void ReadLoaderConfiguration(const std::string& path, int depth) {
    if (depth > 8) return;
    std::ifstream file(path);
    if (!file) return;
    filesRead++;
    std::string line;
    while (std::getline(file, line)) {
        line = line.substr(0, line.find('#'));
        std::vector<std::string> words = SplitAt(line, " \t,:=");
        if (words.empty()) continue;
        if (words[0] == "include") {
            for (size_t i = 1; i < words.size(); i++) {
                std::string pattern = words[i][0] == '/' ? words[i] : DirName(path) + "/" + words[i];
                glob_t matches;
                if (glob(pattern.c_str(), 0, nullptr, &matches) == 0) {
                    for (size_t m = 0; m < matches.gl_pathc; m++) ReadLoaderConfiguration(matches.gl_pathv[m], depth + 1);
                }
                globfree(&matches);
            }
            continue;
        }
        if (words[0] == "hwcap") continue;
        for (const std::string& word : words) {
            if (word[0] == '/') loaderDirectories.push_back(word);
        }
    }
}

const std::vector<std::string>& LoaderDirectories() {
    if (loaderDirectoriesRead) return loaderDirectories;
    loaderDirectoriesRead = true;
    ReadLoaderConfiguration("/etc/ld.so.conf", 0);
    for (const char* standard : {"/lib64", "/usr/lib64", "/lib", "/usr/lib"}) loaderDirectories.push_back(standard);
    return loaderDirectories;
}

// A search directory with $ORIGIN made the directory of the object that names it.
std::string ExpandOrigin(const std::string& directory, const std::string& origin) {
    std::string out = directory;
    for (const char* token : {"${ORIGIN}", "$ORIGIN"}) {
        size_t at;
        while ((at = out.find(token)) != std::string::npos) out.replace(at, std::strlen(token), origin);
    }
    return out;
}

// Where the loader would find a library that an object needs, as it searches: the
// object's DT_RPATH (and the program's, when the program has no DT_RUNPATH),
// LD_LIBRARY_PATH, the object's DT_RUNPATH, the configured directories, the standard ones.
// Only a file of the program's class and machine counts. Empty when nothing is found.
std::string FindLibrary(const std::string& soname, const std::string& objectPath, const ElfFacts& object,
                        const std::string& programPath, const ElfFacts& program) {
    auto fits = [&program](const std::string& candidate) {
        if (!IsRegularFile(candidate)) return false;
        const ElfFacts& facts = ReadElf(candidate);
        return facts.ok && facts.is64 == program.is64 && facts.machine == program.machine;
    };
    if (soname.find('/') != std::string::npos) return fits(soname) ? soname : std::string();

    std::vector<std::string> places;
    std::string objectOrigin = DirName(RealPath(objectPath));
    for (const std::string& directory : object.rpath) places.push_back(ExpandOrigin(directory, objectOrigin));
    if (&object != &program && object.runpath.empty()) {
        std::string programOrigin = DirName(RealPath(programPath));
        for (const std::string& directory : program.rpath) places.push_back(ExpandOrigin(directory, programOrigin));
    }
    const char* libraryPath = getenv("LD_LIBRARY_PATH");
    if (libraryPath) {
        for (const std::string& directory : SplitAt(libraryPath, ":;")) places.push_back(directory);
    }
    for (const std::string& directory : object.runpath) places.push_back(ExpandOrigin(directory, objectOrigin));
    for (const std::string& directory : LoaderDirectories()) places.push_back(directory);

    for (const std::string& directory : places) {
        std::string candidate = directory + "/" + soname;
        if (fits(candidate)) return candidate;
    }
    return std::string();
}

// An ELF program is a console program when no library it loads, directly or through
// another library, is a display library. A library that cannot be found will stop the
// loader anyway and is passed over.
bool ElfIsConsole(const std::string& path, const ElfFacts& program) {
    std::set<std::string> seen;
    std::deque<std::pair<std::string, const ElfFacts*>> objects = {{path, &program}};
    while (!objects.empty()) {
        std::string objectPath = objects.front().first;
        const ElfFacts* object = objects.front().second;
        objects.pop_front();
        // Names first: most programs with windows name their toolkit themselves.
        for (const std::string& soname : object->needed) {
            if (IsDisplayLibrary(soname)) return false;
        }
        for (const std::string& soname : object->needed) {
            if (!seen.insert(soname).second) continue;
            std::string library = FindLibrary(soname, objectPath, *object, path, program);
            if (library.empty()) continue;
            if (IsDisplayLibrary(RealPath(library))) return false;
            objects.push_back({library, &ReadElf(library)});
        }
    }
    return true;
}

// ---- Desktop entries -----------------------------------------------------------------

// Splits an Exec value into words as desktop entries quote them: double quotes group, a
// backslash inside them keeps the next character.
std::vector<std::string> ExecWords(const std::string& value) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (size_t i = 0; i < value.size(); i++) {
        char c = value[i];
        if (quoted) {
            if (c == '\\' && i + 1 < value.size()) {
                word += value[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                word += c;
            }
            continue;
        }
        if (c == '"') {
            quoted = true;
            inWord = true;
        } else if (c == ' ' || c == '\t') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

bool IsFieldCode(const std::string& word) { return word.size() == 2 && word[0] == '%'; }

bool IsShell(const std::string& program) {
    std::string name = BaseName(program);
    for (const char* shell : SHELLS) {
        if (name == shell) return true;
    }
    return false;
}

// The program an Exec line starts on its own, with at most options and the file or URL
// codes after it; empty for a line that hands the program something particular to do
// (a script, a subcommand), which says nothing about the program itself.
std::string ExecProgram(const std::string& value) {
    std::vector<std::string> words = ExecWords(value);
    size_t i = 0;
    if (i < words.size() && BaseName(words[i]) == "env") {
        for (i++; i < words.size() && (words[i][0] == '-' || words[i].find('=') != std::string::npos); i++) {
        }
    }
    if (i >= words.size() || IsShell(words[i])) return std::string();
    std::string program = words[i];
    for (i++; i < words.size(); i++) {
        if (!IsFieldCode(words[i]) && words[i][0] != '-') return std::string();
    }
    return program;
}

// Reads one desktop entry into the verdicts, under the program's path when Exec gives a
// path, and under its file name.
void ReadDesktopEntry(const std::string& path) {
    struct stat state;
    if (stat(path.c_str(), &state) != 0 || state.st_size > static_cast<off_t>(DESKTOP_FILE_MAX)) return;
    std::ifstream file(path);
    if (!file) return;
    filesRead++;
    std::string line;
    bool inEntry = false;
    std::string exec;
    std::string type;
    bool terminal = false;
    bool hidden = false;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') {
            if (inEntry) break;
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        if (!inEntry) continue;
        size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        std::string name = line.substr(0, equals);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
        std::string value = line.substr(equals + 1);
        size_t first = value.find_first_not_of(" \t");
        value = first == std::string::npos ? std::string() : value.substr(first);
        if (name == "Exec") exec = value;
        if (name == "Type") type = value;
        if (name == "Terminal") terminal = value == "true";
        if (name == "Hidden") hidden = value == "true";
    }
    if (hidden || (!type.empty() && type != "Application")) return;
    std::string program = ExecProgram(exec);
    if (program.empty()) return;
    for (const std::string& key : {program, BaseName(program)}) {
        auto inserted = desktopVerdicts.insert({key, DesktopVerdict()});
        if (inserted.second) {
            inserted.first->second.terminal = terminal;
        } else if (terminal) {
            inserted.first->second.terminal = true;
        }
    }
}

// The directories desktop entries are looked for in, most important first.
std::vector<std::string> DesktopSearchDirectories() {
    std::vector<std::string> directories;
    const char* dataHome = getenv("XDG_DATA_HOME");
    const char* home = getenv("HOME");
    if (dataHome && *dataHome) {
        directories.push_back(std::string(dataHome) + "/applications");
    } else if (home && *home) {
        directories.push_back(std::string(home) + "/.local/share/applications");
    }
    const char* dataDirs = getenv("XDG_DATA_DIRS");
    std::string dirs = dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share";
    for (const std::string& directory : SplitAt(dirs, ":")) directories.push_back(directory + "/applications");
    return directories;
}

// Reads every entry below one directory; an entry whose id an earlier directory gave is
// hidden by it.
void ScanDesktopDirectory(const std::string& directory, const std::string& idPrefix, std::set<std::string>* ids,
                          int depth) {
    desktopDirectories.push_back({directory, StatKey(directory)});
    if (depth > 4) return;
    DIR* handle = opendir(directory.c_str());
    if (!handle) return;
    std::vector<std::string> names;
    while (struct dirent* entry = readdir(handle)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(handle);
    for (const std::string& name : names) {
        std::string path = directory + "/" + name;
        struct stat state;
        if (stat(path.c_str(), &state) != 0) continue;
        if (S_ISDIR(state.st_mode)) {
            ScanDesktopDirectory(path, idPrefix + name + "-", ids, depth + 1);
        } else if (name.size() > 8 && name.compare(name.size() - 8, 8, ".desktop") == 0) {
            if (ids->insert(idPrefix + name).second) ReadDesktopEntry(path);
        }
    }
}

// Makes the desktop index current: rescans when the search directories or any scanned
// directory changed. Bumps desktopGeneration when it rescans.
void RefreshDesktopIndex() {
    std::vector<std::string> directories = DesktopSearchDirectories();
    std::string searchPath;
    for (const std::string& directory : directories) searchPath += directory + "\n";
    bool current = searchPath == desktopSearchPath && desktopGeneration != 0;
    for (size_t i = 0; current && i < desktopDirectories.size(); i++) {
        current = StatKey(desktopDirectories[i].path) == desktopDirectories[i].key;
    }
    if (current) return;
    desktopSearchPath = searchPath;
    desktopDirectories.clear();
    desktopVerdicts.clear();
    std::set<std::string> ids;
    for (const std::string& directory : directories) ScanDesktopDirectory(directory, "", &ids, 0);
    desktopGeneration++;
}

// The desktop entries' word on a program: found under its path, its real path or its name.
bool DesktopDecides(const std::string& hostPath, bool* console) {
    std::string real = RealPath(hostPath);
    for (const std::string& key : {hostPath, real, BaseName(hostPath), BaseName(real)}) {
        auto found = desktopVerdicts.find(key);
        if (found == desktopVerdicts.end()) continue;
        *console = found->second.terminal;
        return true;
    }
    return false;
}

// ---- Scripts -------------------------------------------------------------------------

// The interpreter a "#!" line names, "env NAME" looked up along PATH; empty when the file
// has no such line or the interpreter cannot be found.
std::string ScriptInterpreter(const std::string& head) {
    size_t end = head.find('\n');
    std::vector<std::string> words = SplitAt(head.substr(2, end == std::string::npos ? std::string::npos : end - 2), " \t\r");
    if (words.empty()) return std::string();
    if (BaseName(words[0]) != "env") return words[0];
    for (size_t i = 1; i < words.size(); i++) {
        if (words[i] == "-S" || words[i][0] == '-' || words[i].find('=') != std::string::npos) continue;
        return words[i].find('/') != std::string::npos ? words[i] : FindHostExecutable(words[i]);
    }
    return std::string();
}

bool CheckProgram(const std::string& hostPath, int depth);

bool DecideFromFiles(const std::string& hostPath, int depth) {
    bool console = true;
    if (DesktopDecides(hostPath, &console)) return console;
    const ElfFacts& facts = ReadElf(hostPath);
    if (facts.ok) return ElfIsConsole(hostPath, facts);

    int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;
    filesRead++;
    char head[SCRIPT_HEAD_SIZE];
    ssize_t got = pread(fd, head, sizeof head, 0);
    close(fd);
    if (got < 2 || head[0] != '#' || head[1] != '!') return true;
    std::string interpreter = ScriptInterpreter(std::string(head, static_cast<size_t>(got)));
    if (interpreter.empty() || depth >= INTERPRETER_DEPTH_MAX || !IsRegularFile(interpreter)) return true;
    return CheckProgram(interpreter, depth + 1);
}

bool CheckProgram(const std::string& hostPath, int depth) {
    FileKey key = StatKey(hostPath);
    auto found = answers.find(hostPath);
    if (found != answers.end() && found->second.key == key && found->second.desktopGeneration == desktopGeneration) {
        return found->second.console;
    }
    bool console = DecideFromFiles(hostPath, depth);
    answers[hostPath] = {key, desktopGeneration, console};
    return console;
}

}  // namespace

bool IsConsoleProgram(const std::string& hostPath) {
    RefreshDesktopIndex();
    return CheckProgram(hostPath, 0);
}

long ConsoleCheckFilesRead() { return filesRead; }

}  // namespace platform
