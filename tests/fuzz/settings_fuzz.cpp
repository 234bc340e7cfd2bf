// The settings reader on any file: reading never harms, and what a save writes reads back
// to the same save, so that nothing drifts from one start to the next.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/shared.h"
#include "platform/core.h"
#include "platform/headless/headless.h"
#include "resources/resources.h"
#include "settings/settings.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/program_state.h"

namespace {

BOOL CALLBACK QuietDialog(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// A fresh start of the program: loads the file, then saves it; what the save wrote.
std::string LoadAndSave(const std::string& path) {
    headless::Install();
    headless::OnStarved([](const std::string&) {});
    platform::ResetCore();
    platform::RegisterResources(&programResources);
    harness::ResetProgramState();
    const HWND window = CreateDialog(1, "Vinto", 0, QuietDialog);
    LoadSettings(window);
    settingsDirty = 1;
    SaveSettings();
    DestroyWindow(window);
    return fuzz::ReadFile(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::RestoreEnvironment();
    const std::string path = fuzz::Home() + "/config/vinto/Vinto.INI";
    static bool made = false;
    if (!made) LoadAndSave(path);  // makes the directory
    made = true;
    if (!fuzz::WriteFile(path, std::string(reinterpret_cast<const char*>(data), size))) return 0;
    const std::string first = LoadAndSave(path);
    const std::string second = LoadAndSave(path);
    if (first != second) fuzz::Broken("a saved file reads back to another save");
    return 0;
}
