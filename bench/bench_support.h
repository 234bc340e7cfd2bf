// What the timings share: a scratch directory with the programs they start, waiting for the
// byte a started program writes into a fifo, and the line that sums up the samples.
#ifndef VINTO_BENCH_SUPPORT_H
#define VINTO_BENCH_SUPPORT_H

#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

// The started program says it runs by writing one byte into the fifo it is given.
constexpr const char* TARGET_SCRIPT = "#!/bin/sh\nprintf x > \"$1\"\n";

inline double Microseconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double, std::micro>(duration).count();
}

// How long a started program may take to say it runs before the run counts as failed.
constexpr int READY_TIMEOUT_MS = 10000;

// A fresh directory below the system's temporary one; "" after saying why when none could be made.
inline std::string MakeScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vinto-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return "";
    }
    return pattern;
}

// Writes a script the host can run.
inline void WriteProgram(const std::string& path, const char* script) {
    std::ofstream(path) << script;
    std::filesystem::permissions(path, std::filesystem::perms(0755));
}

// Marks a program as one with windows through a desktop entry in dataHome/applications,
// so that it starts on its own rather than in a DOS window.
inline void WriteWindowedEntry(const std::string& dataHome, const std::string& program) {
    std::string directory = dataHome + "/applications";
    std::filesystem::create_directories(directory);
    std::ofstream(directory + "/" + program + ".desktop")
        << "[Desktop Entry]\nType=Application\nName=" << program << "\nExec=" << program << " %U\nTerminal=false\n";
}

// Waits until the fifo has a byte or its writer has gone; false on time-out.
inline bool WaitForByte(int fd) {
    struct pollfd wanted = {fd, POLLIN, 0};
    for (;;) {
        const int ready = poll(&wanted, 1, READY_TIMEOUT_MS);
        if (ready > 0) return true;
        if (ready == 0 || errno != EINTR) return false;
    }
}

// Reads until `count` bytes came; false on time-out.
inline bool ReadBytes(int fd, int count) {
    char buffer[64];
    while (count > 0) {
        if (!WaitForByte(fd)) return false;
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0) count -= static_cast<int>(got);
    }
    return true;
}

// Reads what is left until the writer has gone.
inline void Drain(int fd) {
    char buffer[64];
    while (WaitForByte(fd) && read(fd, buffer, sizeof buffer) > 0) {
    }
}

// Prints one line: what was timed, then the smallest, middle and largest sample in `unit`
// with `decimals` places.
inline void Report(const char* what, std::vector<double> samples, const char* unit, int decimals) {
    if (samples.empty()) {
        std::printf("%-58s no samples\n", what);
        return;
    }
    std::sort(samples.begin(), samples.end());
    std::printf("%-58s min %9.*f %s  median %9.*f %s  max %9.*f %s  (%zu runs)\n", what, decimals, samples.front(),
                unit, decimals, samples[samples.size() / 2], unit, decimals, samples.back(), unit, samples.size());
}

}  // namespace bench

#endif
