// Running the whole program on the headless machine: a fresh start per test, the program's
// resources, C: on a temporary directory, and WinMain driven by the test's script.
#ifndef VINTO_TESTS_APP_HARNESS_H
#define VINTO_TESTS_APP_HARNESS_H

#include <functional>
#include <string>

#include "tests/support/harness.h"
#include "tests/support/program_state.h"

namespace harness {

class AppTest : public PlatformTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs the program until its script has run out; returns WinMain's result.
    int RunProgram(HINSTANCE previous = 0, INT show = SW_SHOWNORMAL);
    // The text of a control of the main window.
    std::string Text(INT id);
    std::string Caption();
    // Queues a move of the main window to (300, 200) at 600 x 300, then what `restore`
    // queues, then a check that the window is back to 460 x 79 without leaving (300, 200).
    static void QueueDefaultSizeCheck(const std::function<void()>& restore);
};

}  // namespace harness

#endif
