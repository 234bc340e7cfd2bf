// Size by the keyboard on a plain sizable window: which edge the first arrows pick, how far
// the following ones drag it, and the smallest window the frame and caption allow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core.h"
#include "platform/user/resource.h"
#include "tests/support/harness.h"

namespace {

// A bare sizable popup with caption, system menu and thick frame and no items, so the item pointer
// and count are null and 0; its frame and caption are the 8 and 27 pixels the case table adds to
// the size.
const platform::DialogTemplate sizableDialog = {
    "Sizable", "Sizable", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 50, 50, 100, 50, nullptr, 0};
const platform::DialogTemplate* const dialogs[] = {&sizableDialog};
// One dialog and no icons; CreateDialog below finds the template by its name "Sizable".
const platform::ResourceTable resources = {dialogs, 1, nullptr, 0};

// Answers TRUE only to WM_INITDIALOG and FALSE to everything else, so none of the sizing comes
// from the test's own code.
BOOL CALLBACK SizableProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// One case: the arrows pressed while sizing, and the expected shift of each side of the window
// rectangle; name also names the instantiated test.
struct SizeCase {
    const char* name;
    std::vector<WORD> arrows;  // after Alt+Space and S
    // After minus before for each side; in RightEdgeOut the first Right only picks the right edge
    // and the next two drag it 8 pixels each, so right alone changes, by 16.
    RECT change;               // added to each side
};

// Lets gtest print a failing case by its name rather than as raw bytes.
void PrintTo(const SizeCase& sizeCase, std::ostream* out) { *out << sizeCase.name; }

class SizeByKeys : public harness::PlatformTest, public ::testing::WithParamInterface<SizeCase> {};

// Every key is given before RunScript runs the window; Enter ends the sizing, and the four side
// differences then check the size it kept.
TEST_P(SizeByKeys, TheFirstArrowsPickTheEdgesAndTheRestDragThem) {
    platform::RegisterResources(&resources);
    const HWND window = CreateDialog(1, "Sizable", 0, SizableProc);
    ASSERT_NE(window, 0);
    ShowWindow(window, SW_SHOWNORMAL);
    RECT before;
    GetWindowRect(window, &before);
    headless::Key(VK_SPACE, platform::MOD_ALT);
    headless::Key('S');
    for (WORD arrow : GetParam().arrows) headless::Key(arrow);
    headless::Key(VK_RETURN);
    harness::RunScript(window);
    RECT after;
    GetWindowRect(window, &after);
    const RECT& change = GetParam().change;
    EXPECT_EQ(after.left - before.left, change.left);
    EXPECT_EQ(after.top - before.top, change.top);
    EXPECT_EQ(after.right - before.right, change.right);
    EXPECT_EQ(after.bottom - before.bottom, change.bottom);
}

// The window is 200 + 8 wide and 100 + 27 high; the smallest is 8 + 57 wide, 27 high.
INSTANTIATE_TEST_SUITE_P(
    Edges, SizeByKeys,
    ::testing::Values(SizeCase{"RightEdgeOut", {VK_RIGHT, VK_RIGHT, VK_RIGHT}, {0, 0, 16, 0}},
                      SizeCase{"LeftEdgeOut", {VK_LEFT, VK_LEFT}, {-8, 0, 0, 0}},
                      SizeCase{"LeftEdgeBackIn", {VK_LEFT, VK_RIGHT, VK_RIGHT}, {16, 0, 0, 0}},
                      SizeCase{"TopLeftCorner", {VK_UP, VK_LEFT, VK_UP, VK_LEFT, VK_UP}, {-8, -16, 0, 0}},
                      SizeCase{"OnlyPickingChangesNothing", {VK_DOWN, VK_RIGHT}, {0, 0, 0, 0}},
                      SizeCase{"NarrowestStops",
                               {VK_RIGHT, VK_LEFT, VK_LEFT, VK_LEFT, VK_LEFT, VK_LEFT, VK_LEFT, VK_LEFT, VK_LEFT,
                                VK_LEFT, VK_LEFT, VK_LEFT, VK_LEFT, VK_LEFT, VK_LEFT, VK_LEFT, VK_LEFT, VK_LEFT,
                                VK_LEFT, VK_LEFT, VK_LEFT, VK_LEFT, VK_LEFT, VK_LEFT},
                               {0, 0, -(208 - 65), 0}},
                      SizeCase{"LowestStops",
                               {VK_UP, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN,
                                VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN},
                               {0, 127 - 27, 0, 0}}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

}  // namespace
