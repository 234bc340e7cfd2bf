// The private drive, the environment and the rule check of the fuzz targets.
#include "tests/fuzz/fuzz_support.h"

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/kernel/dos_layer.h"

// The process environment, walked after setup to take a copy of it.
extern char** environ;

namespace fuzz {

namespace {

// The environment as Home() left it, as NAME=value strings that RestoreEnvironment sets again.
std::vector<std::string> savedEnvironment;

int RemoveEntry(const char* path, const struct stat*, int, struct FTW* where) {
    // Level 0 is the directory itself, which is kept; FTW_DEPTH visits a directory's contents
    // before it, so each directory is empty when removed, and FTW_PHYS removes links rather than
    // following them.
    if (where->level > 0) remove(path);
    return 0;
}

void EmptyDirectory(const std::string& path) {
    nftw(path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

}  // namespace

const std::string& Home() {
    // Made on the first call only; later calls return the same path.
    static std::string home;
    if (!home.empty()) return home;
    // In memory where the machine has it: every save waits for its data to reach the disk.
    struct stat shm;
    std::string base = stat("/dev/shm", &shm) == 0 && S_ISDIR(shm.st_mode) && access("/dev/shm", W_OK) == 0
                           ? "/dev/shm"
                           : "/tmp";
    std::string templ = base + "/vinto-fuzz-XXXXXX";
    // mkdtemp rewrites the trailing XXXXXX in place, so it needs a writable, NUL-terminated
    // buffer.
    std::vector<char> pattern(templ.begin(), templ.end());
    pattern.push_back('\0');
    if (!mkdtemp(pattern.data())) {
        std::perror("vinto fuzz: no temporary directory");
        std::abort();
    }
    home = pattern.data();
    for (const char* sub : {"/c", "/config", "/bin"}) {
        std::string path = home + sub;
        mkdir(path.c_str(), 0700);
    }
    // Nothing the inputs name may reach the machine: one drive, an empty PATH.
    setenv("VINTO_DRIVES", ("C=" + home + "/c").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    setenv("PATH", (home + "/bin").c_str(), 1);
    setenv("HOME", home.c_str(), 1);
    unsetenv("TERMINAL");
    // Taken after the variables above are set, so a restore puts them back too.
    for (char** entry = environ; entry && *entry; entry++) savedEnvironment.push_back(*entry);
    // The lambda can use home without capturing it, since home is static.
    std::atexit([] { EmptyDirectory(home); rmdir(home.c_str()); });
    dos::ResetDrives();
    return home;
}

std::string DriveRoot() { return Home() + "/c"; }

void RestoreEnvironment() {
    // Home() first, so the saved copy exists before the environment is cleared.
    Home();
    clearenv();
    for (const std::string& entry : savedEnvironment) {
        size_t equals = entry.find('=');
        if (equals == std::string::npos) continue;
        setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
    }
}

void TidyDrive() {
    static unsigned calls = 0;
    // Empties the drive on every 256th call.
    if (++calls % 256 == 0) EmptyDirectory(DriveRoot());
}

std::string TextOf(const uint8_t* data, size_t size, size_t limit) {
    std::string text;
    // NULs are dropped without counting toward the limit: with limit 3, the bytes "a", NUL, "bcd"
    // give "abc".
    for (size_t i = 0; i < size && text.size() < limit; i++) {
        if (data[i] != 0) text.push_back(static_cast<char>(data[i]));
    }
    return text;
}

bool WriteFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    return static_cast<bool>(out);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void Broken(const char* rule) {
    std::fprintf(stderr, "vinto fuzz: broken rule: %s\n", rule);
    std::abort();
}

}  // namespace fuzz
