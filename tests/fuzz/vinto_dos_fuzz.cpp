// vinto-dos's line and batch interpreter on any batch file: it runs to its end or stops
// at the interrupt, never starts anything of the host, and never harms the machine.
#include <signal.h>
#include <sys/time.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/kernel/dos_layer.h"
#include "tests/fuzz/fuzz_support.h"
#include "vinto-dos/shell.h"

namespace {

volatile std::sig_atomic_t interrupted = 0;

// Endless loops ("goto" back) end as the user ends them: with the interrupt key, here
// pressed after a tenth of a second of work.
void OnTimer(int) { interrupted = 1; }

// No keys and no lines to read; output is counted, not kept.
class SilentConsole : public vdos::Console {
public:
    bool ReadLine(const std::string&, std::string*) override { return false; }
    bool ReadKey(char*) override { return false; }
    void Write(const std::string& text) override { written += text.size(); }
    size_t written = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::RestoreEnvironment();
    fuzz::TidyDrive();
    dos::ResetDrives();
    const std::string batch = fuzz::DriveRoot() + "/fuzz.bat";
    if (!fuzz::WriteFile(batch, std::string(reinterpret_cast<const char*>(data), size))) return 0;

    static bool timerSet = false;
    if (!timerSet) {
        struct sigaction action = {};
        action.sa_handler = OnTimer;
        sigemptyset(&action.sa_mask);
        sigaction(SIGVTALRM, &action, nullptr);
        timerSet = true;
    }
    interrupted = 0;
    struct itimerval tenth = {{0, 0}, {0, 100000}};
    setitimer(ITIMER_VIRTUAL, &tenth, nullptr);

    SilentConsole console;
    vdos::Session session;
    session.console = &console;
    session.interrupted = &interrupted;
    session.startsHostPrograms = false;
    session.disk = [](const std::string&) { return vdos::DiskInfo{1, 1 << 20}; };
    vdos::RunFile(session, "C:\\fuzz.bat", "one two");

    struct itimerval off = {{0, 0}, {0, 0}};
    setitimer(ITIMER_VIRTUAL, &off, nullptr);
    return 0;
}
