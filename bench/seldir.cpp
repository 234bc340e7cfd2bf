// How long Select Directory takes to list a folder of many subfolders with names in mixed
// case, beside `ls` listing the same folder (its start included), at 32,000 and 100,000
// subfolders: the directory list of the picker filled on the headless machine. Prints
// minimum, median and maximum and the ratio of the medians; asserts nothing.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "platform/core.h"
#include "platform/headless/headless.h"
#include "platform/kernel/dos_layer.h"
#include "platform/user/resource.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// With seven runs, Median takes the fourth smallest sample.
const int RUNS = 7;
// Drives count from A as 0, so 2 is C:, which is mapped onto the scratch root.
const int DRIVE_C = 2;
const INT LIST_ID = 131;
const INT PATH_ID = 130;

// LBS_SORT makes the list box sort every name, which is where the mixed-case names cost time.
const platform::DialogItemTemplate pickerItems[] = {
    {"STATIC", "", PATH_ID, 4, 16, 122, 10, WS_VISIBLE | WS_BORDER | WS_GROUP},
    {"LISTBOX", "", LIST_ID, 4, 30, 79, 75, WS_VISIBLE | LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER},
};
// The item count, 2, must match the length of pickerItems.
const platform::DialogTemplate pickerDialog = {"Picker", "Select Directory",
                                               WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 93, 62, 129,
                                               105, pickerItems, 2};
const platform::DialogTemplate* const dialogs[] = {&pickerDialog};
const platform::ResourceTable resources = {dialogs, 1, nullptr, 0};

BOOL CALLBACK PlainProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

// The vector is copied, so the caller's samples keep their order; for an even count this picks the
// upper middle value.
double Median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

}  // namespace

int main() {
    const std::string root = bench::MakeScratchDirectory();
    if (root.empty()) return 1;
    int made = 0;
    const std::string folder = root + "/many";
    mkdir(folder.c_str(), 0755);
    // made carries over between rounds, so the 100,000 round only adds 68,000 folders to the
    // 32,000 already made.
    for (int count : {32000, 100000}) {
        // Names alternate in case, so that the list's order is not the bytes' order.
        for (; made < count; ++made) {
            char name[32];
            // Mixed case and scrambled numbers keep the list's sorted order away from creation
            // order; for example, made 1 gives "/Sub007919" and made 2 gives "/sub015838".
            std::snprintf(name, sizeof name, made % 2 ? "/Sub%06d" : "/sub%06d", (made * 7919) % 1000003);
            mkdir((folder + name).c_str(), 0755);
        }
        std::vector<double> own;
        std::vector<double> ls;
        LRESULT listed = 0;
        const std::string command = "ls '" + folder + "' >/dev/null";
        for (int run = 0; run < RUNS; ++run) {
            // Each run starts from a fresh headless machine and a freshly mapped drive, so no run
            // inherits the list or state of the previous one.
            headless::Install();
            platform::ResetCore();
            platform::RegisterResources(&resources);
            dos::ResetDrives();
            dos::MapDrive(DRIVE_C, root);
            dos::SelectDrive(DRIVE_C);
            dos::ChangeDir("C:\\many");
            const HWND picker = CreateDialog(1, "Picker", 0, PlainProc);
            char spec[16] = "*.*";
            const Clock::time_point start = Clock::now();
            // Only the filling is timed; making and destroying the dialog fall outside the clock.
            DlgDirList(picker, spec, LIST_ID, PATH_ID, DDL_EXCLUSIVE | DDL_DIRECTORY);
            own.push_back(Milliseconds(Clock::now() - start));
            // The printed count is from the last run.
            listed = SendDlgItemMessage(picker, LIST_ID, LB_GETCOUNT, 0, 0);
            DestroyWindow(picker);
            const Clock::time_point lsStart = Clock::now();
            // Run through the shell, so the shell's and ls's start-up are in the time.
            if (std::system(command.c_str()) != 0) std::printf("ls failed\n");
            ls.push_back(Milliseconds(Clock::now() - lsStart));
        }
        std::printf("%d subfolders (%ld listed):\n", count, static_cast<long>(listed));
        bench::Report("  Select Directory's list filled", own, "ms", 1);
        bench::Report("  ls of the same folder", ls, "ms", 1);
        // Above 1.00 means the picker took longer than ls.
        std::printf("  ratio of the medians: %.2f\n", Median(own) / Median(ls));
    }
    fs::remove_all(root);
    return 0;
}
