// How long Tab takes to complete a word: 50 PATH directories of 5,000 programs each, the
// first Tab (every directory read) and then the later ones (answered from the listings kept
// for the launcher). Prints minimum, median and maximum; asserts nothing.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/shared.h"
#include "bench/bench_support.h"
#include "interp/complete.h"
#include "platform/core.h"
#include "platform/headless/headless.h"
#include "platform/kernel/dos_layer.h"
#include "resources/resources.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const int PATH_DIRECTORIES = 50;
const int FILES_PER_DIRECTORY = 5000;
const int RUNS = 200;
const int DRIVE_D = 3;

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

BOOL CALLBACK QuietDialog(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// One Tab on `line`, from a fresh start of the round; false when nothing completed.
bool Complete(HWND window, const std::string& line, double* milliseconds) {
    // Resetting before each Tab makes every sample the first Tab of a round, whatever the run
    // before left behind.
    ResetCompletionState();
    SetDlgItemText(window, IDC_COMMAND, line.c_str());
    // The clock starts after the text is set, so only the completion itself is timed.
    const Clock::time_point start = Clock::now();
    const BOOL completed = CompleteCommandLine(window, COMPLETE_FORWARD);
    *milliseconds = Milliseconds(Clock::now() - start);
    return completed;
}

// The names are "cmdDD_NNNN": directory DD, number NNNN, each a host program.
std::string MakePath(const std::string& root) {
    std::string path;
    char name[32];
    // Both entries, access and modification time, are set an hour back by utimensat below.
    const timespec old[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    for (int d = 0; d < PATH_DIRECTORIES; ++d) {
        const std::string directory = root + "/path" + std::to_string(d);
        fs::create_directories(directory);
        for (int i = 0; i < FILES_PER_DIRECTORY; ++i) {
            // For d=7 and i=12 this gives "/cmd07_0012", so "cmd07_012" matches cmd07_0120 to
            // cmd07_0129 (10 names) and "cmd07_0" matches cmd07_0000 to cmd07_0999 (1,000 names).
            std::snprintf(name, sizeof name, "/cmd%02d_%04d", d, i);
            const int fd = open((directory + name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0755);
            // Files are created empty with mode 0755; a failed open is skipped, leaving that name
            // out of the directory.
            if (fd >= 0) close(fd);
        }
        // Listings of directories changed a moment ago are not kept: these are older.
        utimensat(AT_FDCWD, directory.c_str(), old, 0);
        // The directories are joined by ':' with no leading separator, the last directory last.
        if (!path.empty()) path += ':';
        path += directory;
    }
    return path;
}

}  // namespace

int main() {
    const std::string root = bench::MakeScratchDirectory();
    if (root.empty()) return 1;
    std::printf("Making %d directories of %d programs...\n", PATH_DIRECTORIES, FILES_PER_DIRECTORY);
    const std::string path = MakePath(root);
    fs::create_directories(root + "/work");
    setenv("PATH", path.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    unsetenv("VINTO_DRIVES");

    headless::Install();
    platform::ResetCore();
    platform::RegisterResources(&programResources);
    ResetSharedState();
    dos::ResetDrives();
    // The scratch root becomes drive D, so "d:\path7\..." in the later-word cases names root/path7
    // on the host.
    dos::MapDrive(DRIVE_D, root);
    dos::SelectDrive(DRIVE_D);
    dos::ChangeDir("D:\\work");
    // The dialog is built from the "Vinto" template of the registered resources; QuietDialog
    // handles no message, so only this code drives the edit box.
    const HWND window = CreateDialog(1, "Vinto", 0, QuietDialog);
    if (!window) {
        std::printf("no window\n");
        return 1;
    }

    struct Case {
        const char* what;
        std::string line;
        bool completes;
    };
    const Case cases[] = {
        {"first word, 10 programs in the last directory", "cmd49_012", true},
        {"first word, 1,000 programs in one directory", "cmd07_0", true},
        {"first word, no program", "zzz", false},
        {"later word, 10 names of a 5,000-name directory", "type d:\\path7\\cmd07_012", true},
        {"later word, 5,000 names of a 5,000-name directory", "type d:\\path7\\c", true},
    };
    // The first Tab is timed once on its own, before any listing is kept; by the time the loop
    // runs case 0, the directories have already been read.
    double first = 0;
    const bool firstCompleted = Complete(window, cases[0].line, &first);
    std::printf("Tab with %d PATH directories of %d programs (host programs along PATH)\n", PATH_DIRECTORIES,
                FILES_PER_DIRECTORY);
    std::printf("%-58s %9.2f ms%s\n", "first Tab of the run (every directory read)", first,
                firstCompleted ? "" : "  (nothing completed!)");
    for (const Case& c : cases) {
        std::vector<double> samples;
        for (int run = 0; run < RUNS; ++run) {
            double taken = 0;
            // A run whose answer differs from the expected one ends that case; Report then prints
            // the samples gathered so far, or "no samples".
            if (Complete(window, c.line, &taken) != c.completes) {
                std::printf("%s: completion gave another answer\n", c.what);
                break;
            }
            samples.push_back(taken);
        }
        bench::Report(c.what, samples, "ms", 3);
    }

    DestroyWindow(window);
    dos::ResetDrives();
    fs::remove_all(root);
    return 0;
}
