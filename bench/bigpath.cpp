// The first command and the later ones on a large PATH: 50 folders of 5,000 names each, the
// program in the last. Each Enter is timed from the launch until the started program runs,
// beside `sh -c` starting the same program through the same PATH; the first Enter both of
// the very first start and of a later one (the folders' indexes kept on disk by then), each
// in starts of their own; the indexing the message loop does while idle, in total and its
// longest slice; the program's resident memory before and after. Prints figures and the
// ratio of the medians; asserts nothing.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/shared.h"
#include "bench/bench_support.h"
#include "interp/execute.h"
#include "interp/launcher.h"
#include "platform/headless/headless.h"
#include "platform/kernel/dos_layer.h"
#include "platform/kernel/spawn.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const int PATH_DIRECTORIES = 50;
const int NAMES_EACH = 5000;
const int RUNS = 30;
const int STARTS = 9;
const int DRIVE_D = 3;

// The program's resident memory: in all, and the part that is its own (not file pages,
// such as the mapped indexes, which the page cache shares and may take back).
struct Resident {
    long totalKb = -1;
    long anonymousKb = -1;
};

Resident ResidentNow() {
    std::ifstream status("/proc/self/status");
    std::string line;
    Resident resident;
    while (std::getline(status, line)) {
        if (line.compare(0, 6, "VmRSS:") == 0) resident.totalKb = std::atol(line.c_str() + 6);
        if (line.compare(0, 8, "RssAnon:") == 0) resident.anonymousKb = std::atol(line.c_str() + 8);
    }
    return resident;
}

INT LaunchLine(const std::string& command) {
    lstrcpyn(commandLine, command.c_str(), TEXT_LINE_SIZE);
    if (SplitCommands() != 1) return -2;
    return LaunchProgram(1);
}

// From the start of the launch until the program wrote its byte; -1 when it never did.
template <typename Start>
double UntilRunning(const std::string& fifo, Start start) {
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (reader < 0) return -1;
    const Clock::time_point begin = Clock::now();
    const bool started = start();
    const bool running = started && bench::WaitForByte(reader);
    const Clock::time_point ran = Clock::now();
    bench::Drain(reader);
    close(reader);
    return running ? bench::Microseconds(ran - begin) : -1;
}

double Median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0 : samples[samples.size() / 2];
}

void Prepare() {
    headless::Install();
    headless::SetSpawner(platform::SpawnDetached);
    ResetSharedState();
    dos::ResetDrives();
}

struct Idle {
    double total = 0;    // microseconds
    double longest = 0;  // the longest slice
};

// What the message loop does while nothing waits, until there is nothing left to do.
Idle IndexWhileIdle() {
    Idle idle;
    for (bool more = true; more;) {
        const Clock::time_point begin = Clock::now();
        more = dos::IndexWhenIdle();
        const double taken = bench::Microseconds(Clock::now() - begin);
        idle.total += taken;
        idle.longest = std::max(idle.longest, taken);
    }
    return idle;
}

// The first Enter of a start of its own, in a child process, which then indexes while idle
// as the program would: microseconds, -1 on failure.
double FirstEnterOfAStart(const std::string& root, const std::string& fifo, const std::string& line) {
    int result[2];
    if (pipe(result) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        Prepare();
        dos::MapDrive(DRIVE_D, root);
        dos::SelectDrive(DRIVE_D);
        dos::ChangeDir("D:\\work");
        const double taken = UntilRunning(fifo, [&] { return LaunchLine(line) == CMD_DONE; });
        IndexWhileIdle();
        if (write(result[1], &taken, sizeof taken) != sizeof taken) _exit(1);
        _exit(0);
    }
    close(result[1]);
    double taken = -1;
    if (child < 0 || read(result[0], &taken, sizeof taken) != sizeof taken) taken = -1;
    close(result[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return taken;
}

}  // namespace

int main() {
    const std::string root = bench::MakeScratchDirectory();
    if (root.empty()) return 1;
    std::string path;
    for (int i = 0; i < PATH_DIRECTORIES; i++) {
        const std::string directory = root + "/path" + std::to_string(i);
        fs::create_directories(directory);
        for (int n = 0; n < NAMES_EACH; n++) {
            const int fd = open((directory + "/tool" + std::to_string(i) + "-" + std::to_string(n)).c_str(),
                                O_WRONLY | O_CREAT | O_CLOEXEC, 0755);
            if (fd >= 0) close(fd);
        }
        if (!path.empty()) path += ':';
        path += directory;
    }
    bench::WriteProgram(root + "/path" + std::to_string(PATH_DIRECTORIES - 1) + "/benchtarget", bench::TARGET_SCRIPT);
    bench::WriteWindowedEntry(root + "/share", "benchtarget");
    fs::create_directories(root + "/work");
    const std::string fifo = root + "/ready";
    mkfifo(fifo.c_str(), 0600);
    setenv("PATH", path.c_str(), 1);
    setenv("XDG_DATA_HOME", (root + "/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
    unsetenv("VINTO_DRIVES");
    // The folders' times must lie in the past, as a PATH's folders do.
    sleep(3);

    const std::string line = "benchtarget " + fifo;
    std::vector<double> veryFirst;
    std::vector<double> laterStart;
    for (int start = 0; start < STARTS; start++) {
        fs::remove_all(root + "/cache");
        veryFirst.push_back(FirstEnterOfAStart(root, fifo, line));
        laterStart.push_back(FirstEnterOfAStart(root, fifo, line));
    }
    fs::remove_all(root + "/cache");

    Prepare();
    dos::MapDrive(DRIVE_D, root);
    dos::SelectDrive(DRIVE_D);
    dos::ChangeDir("D:\\work");

    auto launch = [&] { return LaunchLine(line) == CMD_DONE; };
    const Resident before = ResidentNow();
    const double first = UntilRunning(fifo, launch);
    const Resident afterFirst = ResidentNow();
    const Idle idle = IndexWhileIdle();
    const Resident afterIdle = ResidentNow();
    std::vector<double> later;
    std::vector<double> shell;
    for (int run = 0; run < RUNS; run++) {
        later.push_back(UntilRunning(fifo, launch));
        shell.push_back(UntilRunning(fifo, [&] {
            const pid_t child = fork();
            if (child == 0) {
                execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
                _exit(127);
            }
            return child > 0;
        }));
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
    }
    const Resident afterAll = ResidentNow();

    std::printf("Enter on a PATH of %d folders of %d names, the program in the last, until it runs\n",
                PATH_DIRECTORIES, NAMES_EACH);
    std::printf("%-58s %9.1f us\n", "first Enter, no index kept on disk", first);
    std::printf("%-58s %9.1f us, its longest slice %.1f us\n", "indexing while idle after it", idle.total,
                idle.longest);
    bench::Report("first Enter of the very first start (own process)", veryFirst, "us", 1);
    bench::Report("first Enter of a later start (own process)", laterStart, "us", 1);
    bench::Report("later Enters", later, "us", 1);
    bench::Report("sh -c the same line", shell, "us", 1);
    std::printf("ratio to sh -c: first %.2f, first of the very first start %.2f, first of a later start %.2f, "
                "later %.2f\n",
                first / Median(shell), Median(veryFirst) / Median(shell), Median(laterStart) / Median(shell),
                Median(later) / Median(shell));
    std::printf("resident memory (of it anonymous): %ld (%ld) KB before, %ld (%ld) KB after the first Enter, "
                "%ld (%ld) KB after indexing while idle, %ld (%ld) KB after all\n",
                before.totalKb, before.anonymousKb, afterFirst.totalKb, afterFirst.anonymousKb, afterIdle.totalKb,
                afterIdle.anonymousKb, afterAll.totalKb, afterAll.anonymousKb);
    dos::ResetDrives();
    fs::remove_all(root);
    return 0;
}
