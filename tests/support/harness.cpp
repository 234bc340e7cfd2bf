// Shared test machinery: a fresh simulated machine, the message loop, and log tables.
#include "tests/support/harness.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/core.h"
#include "platform/kernel/dos_layer.h"
#include "platform/kernel/file_faults.h"

namespace harness {

void RunScript(HWND dialog) {
    MSG msg;
    // GetMessage returns zero on WM_QUIT, which ends the loop.
    while (GetMessage(&msg, 0, 0, 0)) {
        // Messages handled by IsDialogMessage skip translation and dispatch, as in the program's
        // own loop.
        if (dialog && IsDialogMessage(dialog, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

// PeekMessage with PM_REMOVE takes only what is already queued and returns once the queue is
// empty.
void RunUntilIdle(HWND dialog) {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // A WM_QUIT taken here is posted again with the same exit code, so a later RunScript
            // or the program's loop still sees it and ends.
            PostQuitMessage(static_cast<INT>(msg.wParam));
            return;
        }
        if (dialog && IsDialogMessage(dialog, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

std::string MessageName(UINT message) {
    switch (message) {
    case WM_CREATE: return "WM_CREATE";
    case WM_DESTROY: return "WM_DESTROY";
    case WM_MOVE: return "WM_MOVE";
    case WM_SIZE: return "WM_SIZE";
    case WM_ACTIVATE: return "WM_ACTIVATE";
    case WM_SETFOCUS: return "WM_SETFOCUS";
    case WM_KILLFOCUS: return "WM_KILLFOCUS";
    case WM_SETTEXT: return "WM_SETTEXT";
    case WM_GETTEXT: return "WM_GETTEXT";
    case WM_PAINT: return "WM_PAINT";
    case WM_CLOSE: return "WM_CLOSE";
    case WM_KEYDOWN: return "WM_KEYDOWN";
    case WM_KEYUP: return "WM_KEYUP";
    case WM_CHAR: return "WM_CHAR";
    case WM_SYSKEYDOWN: return "WM_SYSKEYDOWN";
    case WM_SYSCHAR: return "WM_SYSCHAR";
    case WM_INITDIALOG: return "WM_INITDIALOG";
    case WM_COMMAND: return "WM_COMMAND";
    case WM_SYSCOMMAND: return "WM_SYSCOMMAND";
    case WM_TIMER: return "WM_TIMER";
    case WM_VSCROLL: return "WM_VSCROLL";
    case WM_LBUTTONDOWN: return "WM_LBUTTONDOWN";
    case WM_LBUTTONUP: return "WM_LBUTTONUP";
    case WM_DROPFILES: return "WM_DROPFILES";
    // Unnamed messages print as "0x" and four upper-case hex digits, so 0x0401 prints as "0x0401".
    // snprintf cuts anything longer than seven characters to fit the buffer.
    default: return "0x" + [&] {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "%04X", message);
        return std::string(buffer);
    }();
    }
}

namespace {

const char* HowName(int how) {
    switch (how) {
    case static_cast<int>(platform::Delivery::SENT): return "sent";
    case static_cast<int>(platform::Delivery::POSTED): return "posted";
    case static_cast<int>(platform::Delivery::POSTED_HOOK): return "posted-by-hook";
    case static_cast<int>(platform::Delivery::INPUT): return "input";
    case static_cast<int>(platform::Delivery::SYNTHESISED): return "synthesised";
    // Any value that is not a platform::Delivery, including -1, prints as "any".
    default: return "any";
    }
}

// ANY prints as "*" in the expected list.
std::string Field(LONG value) { return value == ANY ? "*" : std::to_string(value); }

}  // namespace

void ExpectMessages(const std::string& label, const std::vector<MessageRow>& table, const std::set<UINT>& which,
                    HWND window) {
    // Records are kept in their recorded order, filtered by message number and, when `window` is
    // not 0, by window.
    std::vector<platform::MessageRecord> seen;
    for (const platform::MessageRecord& record : headless::Messages()) {
        if (!which.count(record.message)) continue;
        if (window && record.window != window) continue;
        seen.push_back(record);
    }
    // Both lists are formatted once, before comparing, so that the first failure can print them
    // whole.
    std::ostringstream both;
    both << "recorded:\n";
    for (const auto& r : seen) {
        both << "  " << r.window << " " << MessageName(r.message) << " " << r.wParam << " " << r.lParam << " "
             << HowName(static_cast<int>(r.how)) << "\n";
    }
    both << "expected:\n";
    for (const auto& r : table) {
        both << "  " << r.window << " " << MessageName(r.message) << " " << Field(r.wParam) << " " << Field(r.lParam)
             << " " << HowName(r.how) << "\n";
    }
    // The loop runs to the longer length, so a missing or extra row fails. It stops at the first
    // failure, giving one report per call.
    for (size_t i = 0; i < std::max(seen.size(), table.size()); ++i) {
        if (i >= seen.size() || i >= table.size()) {
            ADD_FAILURE() << label << ": row " << i << ": lengths differ\n" << both.str();
            return;
        }
        const MessageRow& row = table[i];
        const platform::MessageRecord& got = seen[i];
        // A row's window of 0 matches any window, ANY matches any wParam or lParam, and a negative
        // how matches any delivery. wParam is cast to LONG before it is compared.
        const bool match = (row.window == 0 || row.window == got.window) && row.message == got.message &&
                           (row.wParam == ANY || row.wParam == static_cast<LONG>(got.wParam)) &&
                           (row.lParam == ANY || row.lParam == got.lParam) &&
                           (row.how < 0 || row.how == static_cast<int>(got.how));
        if (!match) {
            ADD_FAILURE() << label << ": row " << i << " differs\n" << both.str();
            return;
        }
    }
}

void ExpectCalls(const std::string& label, const std::vector<CallRow>& table, const std::set<std::string>& which) {
    std::vector<platform::CallRecord> seen;
    for (const platform::CallRecord& record : headless::Calls()) {
        if (which.count(record.call)) seen.push_back(record);
    }
    std::ostringstream both;
    both << "recorded:\n";
    for (const auto& r : seen) both << "  " << r.call << " [" << r.detail << "] " << r.result << "\n";
    both << "expected:\n";
    for (const auto& r : table) {
        both << "  " << r.call << " [" << (r.detail ? r.detail : "*") << "] " << Field(r.result) << "\n";
    }
    for (size_t i = 0; i < std::max(seen.size(), table.size()); ++i) {
        if (i >= seen.size() || i >= table.size()) {
            ADD_FAILURE() << label << ": row " << i << ": lengths differ\n" << both.str();
            return;
        }
        const CallRow& row = table[i];
        const platform::CallRecord& got = seen[i];
        // A null detail matches any detail; otherwise the two are compared as strings.
        const bool match = row.call == got.call && (!row.detail || got.detail == row.detail) &&
                           (row.result == ANY || row.result == got.result);
        if (!match) {
            ADD_FAILURE() << label << ": row " << i << " differs\n" << both.str();
            return;
        }
    }
}

SavedVariable::SavedVariable(const char* name) : name_(name) {
    const char* value = std::getenv(name);
    // Tracking whether the variable was set separates "unset" from "set to empty", so the
    // destructor can restore either one.
    had_ = value != nullptr;
    if (had_) value_ = value;
}

SavedVariable::~SavedVariable() {
    // The variable is overwritten with the saved value, or removed if it was unset when saved.
    if (had_) setenv(name_.c_str(), value_.c_str(), 1);
    else unsetenv(name_.c_str());
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vinto-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the string's own buffer and creates the directory. If that
    // fails the run aborts, since no test could use the drive.
    char* made = mkdtemp(pattern.data());
    if (!made) std::abort();
    path_ = made;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing inside a destructor.
    std::filesystem::remove_all(path_, ignored);
}

void TempDir::Write(const std::string& relative, const std::string& content, bool executable) const {
    const std::filesystem::path file = std::filesystem::path(path_) / relative;
    std::filesystem::create_directories(file.parent_path());
    // Parent directories are created first, and the content is written in binary so its bytes
    // reach the file unchanged.
    std::ofstream(file, std::ios::binary) << content;
    // When executable is true, the file's mode becomes 0755.
    if (executable) chmod(file.c_str(), 0755);
}

void TempDir::MakeDir(const std::string& relative) const {
    std::filesystem::create_directories(std::filesystem::path(path_) / relative);
}

bool TempDir::Exists(const std::string& relative) const {
    // symlink_status does not follow a link, so a link whose target is missing still counts.
    return std::filesystem::exists(std::filesystem::symlink_status(std::filesystem::path(path_) / relative));
}

std::string TempDir::Read(const std::string& relative) const {
    std::ifstream in(std::filesystem::path(path_) / relative, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void PlatformTest::SetUp() {
    headless::Install();
    platform::ResetCore();
    platform::ClearFileFaults();
    // XDG_CONFIG_HOME points into the temporary drive, and VINTO_DRIVES maps C to it; both are set
    // before dos::ResetDrives runs.
    setenv("XDG_CONFIG_HOME", (drive.path() + "/config").c_str(), 1);
    setenv("VINTO_DRIVES", ("C=" + drive.path()).c_str(), 1);
    dos::ResetDrives();
    // A modal loop that runs out of script is reported as a test failure carrying the text given.
    headless::OnStarved([](const std::string& what) { ADD_FAILURE() << what; });
}

void PlatformTest::TearDown() {
    platform::ResetCore();
    platform::ClearFileFaults();
    // XDG_CONFIG_HOME stays set. VINTO_DRIVES is removed before the drives are reset again.
    unsetenv("VINTO_DRIVES");
    dos::ResetDrives();
}

WorkDriveTest::WorkDriveTest(std::vector<std::string> pathFolders) : pathFolders_(std::move(pathFolders)) {}

// The environment is set and the fixture's files are written before the machine is installed, so
// the files are there when it starts.
void WorkDriveTest::SetUp() {
    constexpr int DRIVE_D = 3;
    unsetenv("VINTO_DRIVES");
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    std::string path;
    // The folders are joined with ':' in the order given, so {"bin", "tools"} gives
    // root/bin:root/tools.
    for (const std::string& folder : pathFolders_) path += (path.empty() ? "" : ":") + root + "/" + folder;
    setenv("PATH", path.c_str(), 1);
    drive.MakeDir("work");
    WriteFiles();

    headless::Install();
    platform::ResetCore();
    platform::ClearFileFaults();
    dos::ResetDrives();
    ASSERT_TRUE(dos::MapDrive(DRIVE_D, root));
    ASSERT_TRUE(dos::SelectDrive(DRIVE_D));
    ASSERT_EQ(dos::ChangeDir("D:\\work"), 0);
    // The logs are cleared last, so the calls made while setting up the drive stay out of a test's
    // tables.
    headless::ClearLogs();
}

void WorkDriveTest::TearDown() {
    platform::ResetCore();
    platform::ClearFileFaults();
    dos::ResetDrives();
}

// The fixture paths are fixed when the tests are built.
std::string ConsoleFixture() { return VINTO_FIXTURE_CONSOLE; }
std::string DisplayFixture() { return VINTO_FIXTURE_DISPLAY; }
std::string IndirectDisplayFixture() { return VINTO_FIXTURE_INDIRECT; }
// The "#!" line names the display fixture as the interpreter, and the script itself exits with 0.
std::string WindowedScript() { return "#!" + DisplayFixture() + "\nexit 0\n"; }

}  // namespace harness
