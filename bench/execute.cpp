// How long a line of twelve programs takes from Enter until every one of them runs: the
// whole program on the headless machine, with real host programs started, each judged
// console program or not on the way (the first run reads their files, the others find the
// answers kept). Prints minimum,
// median and maximum; asserts nothing.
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
#include "platform/core.h"
#include "platform/headless/headless.h"
#include "platform/kernel/dos_layer.h"
#include "platform/kernel/spawn.h"
#include "resources/resources.h"
#include "tests/support/program_state.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const int PROGRAMS = 12;
const int RUNS = 30;

// Each program says it runs by writing one byte into the fifo "f" of its directory.
const char* const PROGRAM_SCRIPT = "#!/bin/sh\nprintf x > f\n";

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

}  // namespace

int main() {
    const std::string root = bench::MakeScratchDirectory();
    if (root.empty()) return 1;
    std::string line;
    for (int i = 0; i < PROGRAMS; ++i) {
        bench::WriteProgram(root + "/b" + std::to_string(i), PROGRAM_SCRIPT);
        bench::WriteWindowedEntry(root + "/share", "b" + std::to_string(i));
        line += (i ? ";b" : "b") + std::to_string(i);
    }
    const std::string fifo = root + "/f";
    mkfifo(fifo.c_str(), 0600);
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    setenv("VINTO_DRIVES", ("C=" + root).c_str(), 1);
    setenv("PATH", "/usr/bin:/bin", 1);
    setenv("XDG_DATA_HOME", (root + "/share").c_str(), 1);

    std::vector<double> samples;
    for (int run = 0; run < RUNS; ++run) {
        headless::Install();
        headless::SetSpawner(platform::SpawnDetached);
        platform::ResetCore();
        platform::RegisterResources(&programResources);
        dos::ResetDrives();
        harness::ResetProgramState();

        const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        // A writer of our own keeps the fifo open between the programs' writes.
        const int keeper = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
        Clock::time_point start;
        bool ok = false;
        headless::Type(line);
        headless::Then([&] { start = Clock::now(); });
        headless::Key(VK_RETURN);
        headless::Then([&] {
            ok = bench::ReadBytes(reader, PROGRAMS);
            if (ok) samples.push_back(Milliseconds(Clock::now() - start));
        });
        static char noArguments[] = "";
        WinMain(1, 0, noArguments, SW_SHOWNORMAL);
        close(keeper);
        close(reader);
        if (!ok) {
            std::printf("run %d: not every program ran\n", run);
            break;
        }
    }
    std::printf("Enter on a line of %d host programs, until all of them run\n", PROGRAMS);
    bench::Report("WinMain from Enter until the last program runs", samples, "ms", 2);
    platform::ResetCore();
    fs::remove_all(root);
    return 0;
}
