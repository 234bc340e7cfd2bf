// The command line through the main window: any text typed and run with Enter, with Wait
// on or off. Programs are only recorded, never started; no batch file for a DOS window
// holds more than the command and the pause.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/shared.h"
#include "platform/core.h"
#include "platform/headless/headless.h"
#include "resources/resources.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/program_state.h"

namespace {

size_t Count(const std::string& text, char c) {
    size_t n = 0;
    for (char each : text) n += each == c;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fuzz::RestoreEnvironment();
    fuzz::TidyDrive();
    const bool wait = data[0] & 1;
    const std::string line = fuzz::TextOf(data + 1, size - 1, TEXT_LINE_SIZE - 1);

    headless::Install();
    headless::OnStarved([](const std::string&) {});
    platform::ResetCore();
    platform::RegisterResources(&programResources);
    harness::ResetProgramState();
    headless::Then([wait, line] {
        waitAfterDos = wait ? 1 : 0;
        SetDlgItemText(mainDialog, IDC_COMMAND, line.c_str());
    });
    headless::Key(VK_RETURN);
    static char noArguments[] = "";
    WinMain(1, 0, noArguments, SW_SHOWNORMAL);

    for (const platform::DosWindowStart& window : headless::DosWindows()) {
        if (!window.batchTaken) continue;
        if (Count(window.batchText, '\n') != 2 || Count(window.batchText, '\r') != 2) {
            fuzz::Broken("a batch file holds more than the command and the pause");
        }
    }
    return 0;
}
