// A window's own vertical scroll bar under the mouse: which part a click lands on, from the
// first pixel to the last of each, and the WM_VSCROLL messages a press and its release send.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core.h"
#include "platform/user/resource.h"
#include "tests/support/harness.h"

namespace {

using harness::ANY;

const platform::DialogItemTemplate items[] = {
    {"BUTTON", "OK", IDOK, 3, 2, 24, 14, WS_VISIBLE | WS_TABSTOP},
};
// A client 120 pixels high: arrows of 16 at either end, a 16-pixel thumb, and a 72-pixel track.
const platform::DialogTemplate dialog = {
    "Scroller", "Scroller", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VSCROLL | DS_ABSALIGN, 25, 32, 150, 60, items, 1};
const platform::DialogTemplate* const dialogs[] = {&dialog};
const platform::ResourceTable resources = {dialogs, 1, nullptr, 0};

// The window leaves its bar where it is, so that every click finds the thumb in one place.
BOOL CALLBACK ScrollerProc(HWND hDlg, UINT message, WPARAM, LPARAM) {
    if (message != WM_INITDIALOG) return FALSE;
    SetScrollRange(hDlg, SB_VERT, 0, 21, FALSE);
    SetScrollPos(hDlg, SB_VERT, 7, FALSE);
    return TRUE;
}

class ScrollBarTest : public harness::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        platform::RegisterResources(&resources);
        window = CreateDialog(1, "Scroller", 0, ScrollerProc);
        ASSERT_NE(window, 0);
        ShowWindow(window, SW_SHOWNORMAL);
        harness::RunUntilIdle(window);
    }

    // A point `x` pixels right of the client's right edge (the bar's left) and `y` below its top.
    POINT OnBar(int x, int y) {
        RECT client;
        GetClientRect(window, &client);
        POINT point = {static_cast<INT>(client.right + x), static_cast<INT>(y)};
        ClientToScreen(window, &point);
        return point;
    }

    HWND window = 0;
};

TEST_F(ScrollBarTest, APressAndItsReleaseSayWhichPartWasHit) {
    // Position 7 of 21 puts the thumb 24 pixels down the track: from 40 to 56.
    struct Case {
        const char* label;
        int x, y;
        bool enabled;
        std::vector<std::pair<LONG, LONG>> told;  // each WM_VSCROLL's code and lParam
    };
    const Case cases[] = {
        {"the top arrow's first row", 8, 0, true, {{SB_LINEUP, 0}, {SB_ENDSCROLL, 0}}},
        {"the top arrow's last row", 8, 15, true, {{SB_LINEUP, 0}, {SB_ENDSCROLL, 0}}},
        {"just below the top arrow", 8, 16, true, {{SB_PAGEUP, 0}, {SB_ENDSCROLL, 0}}},
        {"just above the thumb", 8, 39, true, {{SB_PAGEUP, 0}, {SB_ENDSCROLL, 0}}},
        {"the thumb's top", 8, 40, true, {{SB_THUMBTRACK, 7}, {SB_THUMBPOSITION, 7}, {SB_ENDSCROLL, 0}}},
        {"the thumb's bottom", 8, 55, true, {{SB_THUMBTRACK, 7}, {SB_THUMBPOSITION, 7}, {SB_ENDSCROLL, 0}}},
        {"just below the thumb", 8, 56, true, {{SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}},
        {"just above the bottom arrow", 8, 103, true, {{SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}},
        {"the bottom arrow's first row", 8, 104, true, {{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}},
        {"the bottom arrow's last row", 8, 119, true, {{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}},
        {"the bar's left column", 0, 60, true, {{SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}},
        {"the client's last column", -1, 60, true, {}},
        {"a disabled window", 8, 0, false, {}},
    };
    for (const Case& c : cases) {
        EnableWindow(window, c.enabled);
        harness::RunUntilIdle(window);
        headless::ClearLogs();
        headless::MouseDown(OnBar(c.x, c.y));
        headless::MouseUp(OnBar(c.x, c.y));
        harness::RunUntilIdle(window);
        std::vector<harness::MessageRow> expected;
        for (const auto& [code, lParam] : c.told) expected.push_back({window, WM_VSCROLL, code, lParam});
        harness::ExpectMessages(c.label, expected, {WM_VSCROLL}, window);
        EXPECT_EQ(GetScrollPos(window, SB_VERT), 7) << c.label;
    }
}

}  // namespace
