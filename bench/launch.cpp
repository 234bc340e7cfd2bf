// How long a program start takes: the console check alone on this machine's programs, the
// launcher finding a name in the last of 50 PATH directories, and the time from the launch
// until the started program runs. Prints minimum, median and maximum; asserts nothing.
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
#include "interp/execute.h"
#include "interp/launcher.h"
#include "platform/headless/headless.h"
#include "platform/kernel/console_check.h"
#include "platform/kernel/dos_layer.h"
#include "platform/kernel/spawn.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const int PATH_DIRECTORIES = 50;
const int SEARCH_RUNS = 500;
const int SPAWN_RUNS = 100;
const int CHECK_RUNS = 2000;
// Programs of the machine to judge, those that are installed.
const char* const MACHINE_PROGRAMS[] = {"ls", "bash", "python3", "perl", "git", "cmake", "xterm", "Xvfb", "xdotool"};
const int DRIVE_D = 3;

std::string FindOnPath(const std::string& path, const std::string& name) {
    size_t start = 0;
    while (start < path.size()) {
        size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        std::string candidate = path.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return "";
}

// The console check on the machine's own programs: the first check of each reads its files,
// every later one finds the kept answer.
void MeasureConsoleCheck(const std::string& machinePath) {
    Clock::time_point start = Clock::now();
    platform::IsConsoleProgram("/nonexistent/program");
    std::printf("Console check: reading the desktop entries once  %.1f us (%ld files)\n",
                bench::Microseconds(Clock::now() - start), platform::ConsoleCheckFilesRead());
    for (const char* name : MACHINE_PROGRAMS) {
        std::string program = FindOnPath(machinePath, name);
        if (program.empty()) continue;
        long before = platform::ConsoleCheckFilesRead();
        start = Clock::now();
        bool console = platform::IsConsoleProgram(program);
        double first = bench::Microseconds(Clock::now() - start);
        long read = platform::ConsoleCheckFilesRead() - before;
        std::vector<double> again;
        for (int run = 0; run < CHECK_RUNS; run++) {
            start = Clock::now();
            platform::IsConsoleProgram(program);
            again.push_back(bench::Microseconds(Clock::now() - start));
        }
        std::printf("  %-8s %-7s first check %8.1f us (%3ld files read)\n", name, console ? "console" : "windows",
                    first, read);
        bench::Report("    checked again (answer kept)", again, "us", 2);
    }
}

INT LaunchLine(const std::string& command) {
    lstrcpyn(commandLine, command.c_str(), TEXT_LINE_SIZE);
    if (SplitCommands() != 1) return -2;
    return LaunchProgram(1);
}

}  // namespace

int main() {
    const std::string root = bench::MakeScratchDirectory();
    if (root.empty()) return 1;
    std::string path;
    for (int i = 0; i < PATH_DIRECTORIES; i++) {
        std::string directory = root + "/path" + std::to_string(i);
        fs::create_directories(directory);
        if (!path.empty()) path += ':';
        path += directory;
    }
    const std::string target = root + "/path" + std::to_string(PATH_DIRECTORIES - 1) + "/benchtarget";
    bench::WriteProgram(target, bench::TARGET_SCRIPT);
    bench::WriteWindowedEntry(root + "/share", "benchtarget");
    // The same script without a desktop entry is a console program: it takes the DOS road.
    bench::WriteProgram(root + "/path" + std::to_string(PATH_DIRECTORIES - 1) + "/benchconsole", bench::TARGET_SCRIPT);
    const std::string machinePath = getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin";
    fs::create_directories(root + "/work");
    setenv("PATH", path.c_str(), 1);
    setenv("XDG_DATA_HOME", (root + "/share").c_str(), 1);
    MeasureConsoleCheck(machinePath);
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    unsetenv("VINTO_DRIVES");

    headless::Install();
    ResetSharedState();
    dos::ResetDrives();
    dos::MapDrive(DRIVE_D, root);
    dos::SelectDrive(DRIVE_D);
    dos::ChangeDir("D:\\work");

    // The search alone: the backend records the start and runs nothing.
    std::vector<double> searches;
    for (int run = 0; run < SEARCH_RUNS; run++) {
        headless::ClearLogs();
        Clock::time_point start = Clock::now();
        INT result = LaunchLine("benchtarget one two");
        Clock::duration taken = Clock::now() - start;
        if (result != CMD_DONE || headless::Programs().size() != 1) {
            std::printf("launch failed with %d\n", result);
            break;
        }
        searches.push_back(bench::Microseconds(taken));
    }

    // A console program: LoadModule refuses it (11) and WinExec asks for a DOS window.
    std::vector<double> consoleStarts;
    for (int run = 0; run < SEARCH_RUNS; run++) {
        headless::ClearLogs();
        Clock::time_point start = Clock::now();
        INT result = LaunchLine("benchconsole one two");
        Clock::duration taken = Clock::now() - start;
        if (result != CMD_DONE || headless::DosWindows().size() != 1) {
            std::printf("console launch failed with %d\n", result);
            break;
        }
        consoleStarts.push_back(bench::Microseconds(taken));
    }

    // The real start: from the call until the program has written its byte.
    headless::SetSpawner(platform::SpawnDetached);
    const std::string fifo = root + "/ready";
    mkfifo(fifo.c_str(), 0600);
    std::vector<double> launchCalls;
    std::vector<double> untilRunning;
    for (int run = 0; run < SPAWN_RUNS; run++) {
        headless::ClearLogs();
        int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (reader < 0) {
            std::perror("open fifo");
            break;
        }
        Clock::time_point start = Clock::now();
        INT result = LaunchLine("benchtarget " + fifo);
        Clock::time_point returned = Clock::now();
        bool running = result == CMD_DONE && bench::WaitForByte(reader);
        Clock::time_point ran = Clock::now();
        bench::Drain(reader);
        close(reader);
        if (!running) {
            std::printf("real start failed with %d\n", result);
            break;
        }
        launchCalls.push_back(bench::Microseconds(returned - start));
        untilRunning.push_back(bench::Microseconds(ran - start));
    }

    std::printf("Program start, name in the last of %d PATH directories\n", PATH_DIRECTORIES);
    bench::Report("LaunchProgram, search and start request (nothing spawned)", searches, "us", 1);
    bench::Report("LaunchProgram, console program to a DOS window request", consoleStarts, "us", 1);
    bench::Report("LaunchProgram with a real spawn, until it returns", launchCalls, "us", 1);
    bench::Report("LaunchProgram with a real spawn, until the program runs", untilRunning, "us", 1);

    dos::ResetDrives();
    fs::remove_all(root);
    return 0;
}
