// The program's start-up code: "--help" and "--version" answered without a window, then the
// backend, the program's resources, the single-copy lock, and WinMain, whose result is the
// exit code.
#include <cstdio>
#include <cstring>

#include "platform/backend.h"
#include "platform/core.h"
#include "platform/kernel/instance.h"
#include "platform/win16.h"
#include "resources/resources.h"

#ifndef VINTO_VERSION
#define VINTO_VERSION "unknown"
#endif

static const char usageText[] =
    "Usage: vinto [--help | --version]\n"
    "\n"
    "Vinto is a small command shell window. Type DOS-style commands into its command box\n"
    "and press Enter: cd, md, rd, del, ren, set, path and drive letters run inside Vinto,\n"
    "dir and copy in a DOS window, anything else starts the program of that name found in\n"
    "the current directory or along PATH. Several commands go on one line, separated by ';'.\n"
    "Up and Down bring back the last lines, F8 the newest one that begins with what is\n"
    "typed, F7 lists them all. Tab completes program names and paths (again for the next\n"
    "choice, Shift+Tab for the one before). F1 shows the quick help.\n"
    "\n"
    "The settings (Vinto.INI) and the last 20 lines run (Vinto.HST) are kept in\n"
    "$XDG_CONFIG_HOME/vinto, by default ~/.config/vinto.\n"
    "\n"
    "Environment:\n"
    "  VINTO_DRIVES  the DOS drives and the host directories they stand for,\n"
    "                for example \"C=/;H=/home/ann\" (C: is / when it is not set)\n"
    "  VINTO_SCALE   the window's scale, 1 to 4 (taken from the screen when not set)\n";

// Answers "--help" and "--version" on standard output; returns 1 when one was given, so
// that no window opens. Other arguments are left alone: the program takes none.
static int AnswerQuestion(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(usageText, stdout);
            return 1;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("vinto %s\n", VINTO_VERSION);
            return 1;
        }
    }
    return 0;
}

int main(int argc, char** argv) {
    static char noArguments[] = "";
    if (AnswerQuestion(argc, argv)) return std::fflush(stdout) == 0 ? 0 : 1;
    platform::InstallBackend(platform::CreateBackend());
    platform::RegisterResources(&programResources);
    const HINSTANCE previous = platform::AcquireInstanceLock(platform::InstanceLockPath()) ? 0 : 1;
    const HINSTANCE instance = 1;
    const int result = WinMain(instance, previous, noArguments, SW_SHOWNORMAL);
    if (previous) platform::CurrentBackend().ShowOtherCopy();
    return result;
}
