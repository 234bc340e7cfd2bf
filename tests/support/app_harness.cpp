// Running the whole program on the headless machine.
#include "tests/support/app_harness.h"

#include "app/shared.h"
#include "platform/core.h"
#include "resources/resources.h"

namespace harness {

// The platform is made fresh before the resources are registered. Program state is reset
// afterwards, so globals left by an earlier test do not carry over.
void AppTest::SetUp() {
    PlatformTest::SetUp();
    platform::RegisterResources(&programResources);
    ResetProgramState();
}

void AppTest::TearDown() {
    PlatformTest::TearDown();
    // The second reset, after the platform teardown, leaves no program state behind for whatever
    // runs next.
    ResetProgramState();
}

int AppTest::RunProgram(HINSTANCE previous, INT show) {
    static char noArguments[] = "";
    // WinMain runs its own message loop, so a test must queue its script steps before calling
    // this.
    return WinMain(1, previous, noArguments, show);
}

std::string AppTest::Text(INT id) {
    // Text longer than 511 characters is cut to fit the buffer.
    char text[512];
    GetDlgItemText(mainDialog, id, text, sizeof text);
    return text;
}

std::string AppTest::Caption() {
    char text[512];
    GetWindowText(mainDialog, text, sizeof text);
    return text;
}

void AppTest::QueueDefaultSizeCheck(const std::function<void()>& restore) {
    headless::Then([] { MoveWindow(mainDialog, 300, 200, 600, 300, TRUE); });
    // restore runs between the two Then calls, so the steps it queues come after the move and
    // before the check.
    restore();
    headless::Then([] {
        RECT rect;
        GetWindowRect(mainDialog, &rect);
        EXPECT_EQ(rect.left, 300);
        EXPECT_EQ(rect.top, 200);
        EXPECT_EQ(rect.right - rect.left, 460);
        EXPECT_EQ(rect.bottom - rect.top, 79);
    });
}

}  // namespace harness
