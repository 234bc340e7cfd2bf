// The list box as its parent hears it: which notifications a click, a double click, a key or
// the focus sends, and in what order (a double click on another entry is a selection first).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core.h"
#include "platform/user/resource.h"
#include "tests/support/harness.h"

namespace {

// The one id that both the template item and Told use, so each expected row names this list.
constexpr INT LIST_ID = 101;
// SetUp adds "entry 0" to "entry 9", so index ENTRIES - 1 is the last entry that the down-arrow
// and wrap-around cases rely on.
constexpr INT ENTRIES = 10;

// LBS_NOTIFY makes the list send its LBN_ codes to the parent; the OK button is where focus goes
// for the unfocused case and where Tab lands.
const platform::DialogItemTemplate items[] = {
    {"LISTBOX", "", LIST_ID, 1, 1, 60, 40, WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY},
    {"BUTTON", "OK", IDOK, 70, 1, 20, 10, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
};
const platform::DialogTemplate dialog = {"List", "List", WS_POPUP | WS_CAPTION | WS_SYSMENU, 10, 10, 100, 50, items, 2};
const platform::DialogTemplate* const dialogs[] = {&dialog};
// One dialog and no other resources; CreateDialog in SetUp finds the template by the name "List".
const platform::ResourceTable resources = {dialogs, 1, nullptr, 0};

// TRUE for WM_INITDIALOG leaves the initial focus to the dialog; every other message gets default
// handling.
BOOL CALLBACK ListDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

class ListBoxTest : public harness::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // Registered before CreateDialog, which looks the template up in this table.
        platform::RegisterResources(&resources);
        box = CreateDialog(1, "List", 0, ListDialogProc);
        ASSERT_NE(box, 0);
        ShowWindow(box, SW_SHOWNORMAL);
        list = GetDlgItem(box, LIST_ID);
        for (INT i = 0; i < ENTRIES; ++i) {
            std::string entry = "entry " + std::to_string(i);
            SendMessage(list, LB_ADDSTRING, 0, MakeFarPointer(entry.c_str()));
        }
        // Lets the creation and LB_ADDSTRING traffic settle before any test logs messages.
        harness::RunUntilIdle(box);
    }

    // The middle of visible row `row`, on screen.
    POINT Row(int row) {
        // Rows count from the top index, which each case resets to 0: row 2 is top + 2.5 row
        // heights, so visible row n is entry n.
        const RECT client = platform::ClientOnScreen(*platform::Find(list));
        return {static_cast<INT>(client.left + 10),
                static_cast<INT>(client.top + row * platform::LIST_ROW_HEIGHT + platform::LIST_ROW_HEIGHT / 2)};
    }

    // A point on the list's scroll bar, below its thumb.
    POINT ScrollBarPage() {
        // The scroll bar lies right of the client area, so half its width past client.right; 2
        // pixels above the bottom arrow it is below the thumb while the list shows its top.
        const RECT client = platform::ClientOnScreen(*platform::Find(list));
        return {static_cast<INT>(client.right + platform::SCROLLBAR_WIDTH / 2),
                static_cast<INT>(client.bottom - platform::SCROLLBAR_WIDTH - 2)};
    }

    static void Click(POINT point) {
        headless::MouseDown(point);
        headless::MouseUp(point);
    }

    // The parent's expected WM_COMMAND: the id in wParam, and lParam with the list handle in its
    // low word and the code in its high word.
    harness::MessageRow Told(WORD code) { return {box, WM_COMMAND, LIST_ID, MAKELONG(list, code)}; }

    HWND box = 0;
    HWND list = 0;
};

TEST_F(ListBoxTest, NotificationsComeInTheOrderOfWhatHappened) {
    struct Case {
        const char* label;
        INT selection;  // before the action
        bool focused;   // the list has the focus before the action
        std::function<void()> action;
        std::vector<WORD> told;
    };
    const Case cases[] = {
        {"a click on another entry", 0, true, [this] { Click(Row(2)); }, {LBN_SELCHANGE}},
        {"a click on the selected entry", 2, true, [this] { Click(Row(2)); }, {}},
        {"a double click on another entry selects it first", 0, true, [this] { headless::DoubleClick(Row(1)); },
         {LBN_SELCHANGE, LBN_DBLCLK}},
        {"a double click on the selected entry", 1, true, [this] { headless::DoubleClick(Row(1)); }, {LBN_DBLCLK}},
        {"a click on an unfocused list takes the focus first", 0, false, [this] { Click(Row(2)); },
         {LBN_SETFOCUS, LBN_SELCHANGE}},
        {"a click on the scroll bar selects nothing", 0, true, [this] { Click(ScrollBarPage()); }, {}},
        {"down arrow", 0, true, [] { headless::Key(VK_DOWN); }, {LBN_SELCHANGE}},
        {"down arrow on the last entry", ENTRIES - 1, true, [] { headless::Key(VK_DOWN); }, {}},
        {"page down, then end", 0, true, [] { headless::Key(VK_NEXT); headless::Key(VK_END); },
         {LBN_SELCHANGE, LBN_SELCHANGE}},
        {"home on the first entry", 0, true, [] { headless::Key(VK_HOME); }, {}},
        {"tab leaves the list", 0, true, [] { headless::Key(VK_TAB); }, {LBN_KILLFOCUS}},
        {"a selection the program makes", 0, true, [this] { SendMessage(list, LB_SETCURSEL, 3, 0); }, {}},
    };
    for (const Case& c : cases) {
        // Without this reset an earlier page down or end would leave Row and the scroll bar point
        // aimed at other entries.
        SendMessage(list, LB_SETTOPINDEX, 0, 0);
        // A selection set this way sends no notification, as the last case checks, so it does not
        // leak into the log.
        SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(c.selection), 0);
        SetFocus(c.focused ? list : GetDlgItem(box, IDOK));
        harness::RunUntilIdle(box);
        // Clearing after the settle keeps the setup's own focus and selection messages out of the
        // comparison.
        headless::ClearLogs();
        c.action();
        harness::RunUntilIdle(box);
        std::vector<harness::MessageRow> expected;
        for (WORD code : c.told) expected.push_back(Told(code));
        // Only WM_COMMAND rows to the dialog are compared, so other traffic does not matter.
        harness::ExpectMessages(c.label, expected, {WM_COMMAND}, box);
    }
}

// LB_FINDSTRING looks from the entry after `start` round to `start` itself, for the first entry
// that begins with the text in any case; a start below 0 looks from the top.
TEST_F(ListBoxTest, FindStringLooksOnFromTheStartAndRoundTheEnd) {
    struct Case {
        const char* label;
        INT start;
        const char* prefix;
        LRESULT found;
    };
    const Case cases[] = {
        {"from the top", -1, "entry", 0},
        {"any case", -1, "ENTRY 3", 3},
        {"after the start", 3, "entry", 4},
        {"round the end", ENTRIES - 1, "entry", 0},
        {"the start itself last", 3, "entry 3", 3},
        {"none", -1, "entry 33", LB_ERR},
        {"another start below 0", -5, "entry", 0},
    };
    for (const Case& c : cases) {
        // A start of -1 or -5 becomes a large WPARAM; the cases expect either one to search from
        // the top.
        const LRESULT found =
            SendMessage(list, LB_FINDSTRING, static_cast<WPARAM>(c.start), MakeFarPointer(c.prefix));
        EXPECT_EQ(found, c.found) << c.label;
    }
}

}  // namespace
