// The window core: the order messages come in, re-entrant sends, modal loops that keep
// timers going, the keyboard hook, and the keyboard interface of dialogs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core.h"
#include "platform/user/resource.h"
#include "tests/support/harness.h"

using harness::ANY;
using harness::ExpectCalls;
using harness::ExpectMessages;

namespace {

const platform::DialogItemTemplate formItems[] = {
    {"EDIT", "", 102, 1, 1, 80, 12, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {"STATIC", "&Name:", -1, 1, 16, 24, 8, WS_VISIBLE | WS_GROUP},
    {"EDIT", "", 110, 26, 15, 50, 12, WS_VISIBLE | WS_BORDER | WS_TABSTOP},
    {"BUTTON", "", 109, 80, 15, 7, 7, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX | BS_LEFTTEXT},
    {"BUTTON", "&Go", 104, 1, 30, 20, 10, WS_VISIBLE | WS_TABSTOP},
    {"BUTTON", "ICR", 103, 50, 40, 4, 4, BS_DEFPUSHBUTTON},
    {"BUTTON", "Cancel", IDCANCEL, 60, 30, 30, 10, WS_VISIBLE | WS_TABSTOP},
};
const platform::DialogTemplate formDialog = {
    "Form", "Form", WS_POPUP | WS_CAPTION | WS_SYSMENU, 10, 10, 100, 50, formItems, 7};

const platform::DialogItemTemplate modalItems[] = {
    {"BUTTON", "OK", IDOK, 10, 10, 30, 12, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
    {"BUTTON", "Cancel", IDCANCEL, 50, 10, 30, 12, WS_VISIBLE | WS_TABSTOP},
};
const platform::DialogTemplate modalDialog = {
    "Modal", "Modal", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 20, 20, 90, 30, modalItems, 2};

const platform::DialogTemplate* const dialogs[] = {&formDialog, &modalDialog};
const platform::ResourceTable testResources = {dialogs, 2, nullptr, 0};

// What the form's procedure saw, and what it is to do.
std::vector<std::string> seen;
bool settleHeight = false;
int resizeRounds = 0;

BOOL CALLBACK FormProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        if (HIWORD(lParam) != BN_CLICKED) return FALSE;  // edit notifications
        seen.push_back("command " + std::to_string(wParam) + (LOWORD(lParam) ? " from control" : " from nowhere"));
        return TRUE;
    case WM_SIZE:
        // Like a window with a height rule: a size it does not accept is put right at once.
        if (settleHeight && HIWORD(lParam) > 40 && resizeRounds++ < 5) {
            RECT rect;
            GetWindowRect(hDlg, &rect);
            MoveWindow(hDlg, rect.left, rect.top, static_cast<INT>(rect.right - rect.left), 60, TRUE);
        }
        return TRUE;
    case WM_TIMER:
        seen.push_back("timer during modal depth " + std::to_string(platform::ModalDepth()));
        return TRUE;
    default:
        return FALSE;
    }
}

// Asks a modal dialog to open a box (wParam 1) or another dialog (0) over itself.
constexpr UINT OPEN_OVER = WM_USER + 20;

BOOL CALLBACK ModalProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == OPEN_OVER) {
        if (wParam) {
            MessageBox(hDlg, "Sure?", "Box", MB_OKCANCEL);
        } else {
            DialogBox(1, "Modal", hDlg, ModalProc);
        }
        return TRUE;
    }
    if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        EndDialog(hDlg, static_cast<INT>(wParam));
        return TRUE;
    }
    return FALSE;
}

HHOOK hook;
std::vector<WORD> hookedKeys;
WORD swallowKey = 0;

LRESULT CALLBACK TestHook(INT code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && !(lParam & platform::KEY_RELEASING)) {
        hookedKeys.push_back(wParam);
        if (wParam == swallowKey) return 1;
    }
    return CallNextHookEx(hook, code, wParam, lParam);
}

class CoreTest : public harness::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        platform::RegisterResources(&testResources);
        seen.clear();
        hookedKeys.clear();
        swallowKey = 0;
        resizeRounds = 0;
        settleHeight = false;
        form = CreateDialog(1, "Form", 0, FormProc);
        ASSERT_NE(form, 0);
        ShowWindow(form, SW_SHOWNORMAL);
        harness::RunUntilIdle(form);
        headless::ClearLogs();
    }
    HWND form = 0;
};

TEST_F(CoreTest, MessagesComeInRetrievalOrder) {
    // Everything is ready at once: the posted message first, then input, then the quit
    // message before paint and timer ticks, which only come when nothing else waits.
    SetTimer(form, 7, 10, nullptr);
    headless::AdvanceClock(10);
    headless::Then([&] {
        InvalidateRect(form, nullptr, TRUE);
        PostMessage(form, WM_USER + 5, 1, 2);
        headless::Key('A');
    });
    headless::Then([] {});
    MSG msg;
    std::vector<UINT> order;
    // Take the clock step and the step that queues everything, then read the queue.
    while (GetMessage(&msg, 0, 0, 0)) {
        order.push_back(msg.message);
        if (msg.message == WM_KEYDOWN) PostQuitMessage(3);
    }
    // The clock step comes first and makes the tick; then the step that queues the rest.
    const std::vector<UINT> expected = {WM_TIMER, WM_USER + 5, WM_KEYDOWN, WM_KEYUP};
    EXPECT_EQ(order, expected);
    // The quit message ends GetMessage before paint and timer are made.
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3);
    EXPECT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_PAINT);
}

// A far pointer names its address until its slot is given to another one; the same address
// keeps the same far pointer meanwhile.
TEST_F(CoreTest, FarPointersHoldTheirAddressUntilTheTableWrapsRound) {
    static char places[6000];
    std::vector<LPARAM> made;
    for (char& place : places) {
        const LPARAM far = MakeFarPointer(&place);
        ASSERT_EQ(FarPointerTarget(far), &place);
        made.push_back(far);
    }
    const size_t last = sizeof places - 1;
    EXPECT_EQ(MakeFarPointer(&places[last]), made[last]);
    // The first ones' slots went to later ones: asked for again, they get slots of their own.
    const LPARAM again = MakeFarPointer(&places[0]);
    EXPECT_EQ(FarPointerTarget(again), &places[0]);
    EXPECT_EQ(MakeFarPointer(&places[0]), again);
    for (size_t i = 1; i < sizeof places; ++i) {
        if (made[i] == again) {
            EXPECT_NE(FarPointerTarget(made[i]), &places[i]) << i;
        }
    }
}

TEST_F(CoreTest, MoveWindowSendsSizeBackIntoTheProcedureBeforeItReturns) {
    settleHeight = true;
    RECT rect;
    GetWindowRect(form, &rect);
    MoveWindow(form, rect.left, rect.top, 200, 150, TRUE);
    // The outer size is put right by a nested MoveWindow before the outer call returns; the
    // nested call finds the size settled and sends nothing more.
    static const std::vector<harness::MessageRow> moveAndSettle = {
        {0, WM_SIZE, SIZE_RESTORED, ANY, static_cast<int>(platform::Delivery::SENT)},
        {0, WM_SIZE, SIZE_RESTORED, ANY, static_cast<int>(platform::Delivery::SENT)},
    };
    ExpectMessages("move and settle", moveAndSettle, {WM_SIZE}, form);
    GetWindowRect(form, &rect);
    EXPECT_EQ(rect.bottom - rect.top, 60);
    EXPECT_EQ(rect.right - rect.left, 200);
}

TEST_F(CoreTest, TimerTicksReachOtherWindowsInsideAModalLoop) {
    SetTimer(form, 1, 1000, nullptr);
    headless::AdvanceClock(1000);
    // Input waiting beside a due tick comes first; the check lets the tick in while the
    // dialog is still up.
    headless::Then([] { EXPECT_EQ(seen.size(), 1u); });
    headless::Click(IDCANCEL);
    EXPECT_EQ(DialogBox(1, "Modal", form, ModalProc), IDCANCEL);
    EXPECT_EQ(seen, std::vector<std::string>{"timer during modal depth 1"});
    EXPECT_TRUE(IsWindowEnabled(form));
    EXPECT_EQ(GetActiveWindow(), form);
}

TEST_F(CoreTest, MissedTicksMergeIntoOne) {
    SetTimer(form, 1, 1000, nullptr);
    headless::JumpClock(5000);
    harness::RunScript(form);
    EXPECT_EQ(seen.size(), 1u);
    seen.clear();
    headless::AdvanceClock(3000);
    harness::RunScript(form);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(CoreTest, SetTimerAnswersZeroWhenNoTimerIsFree) {
    platform::SetTimerCapacity(2);
    EXPECT_EQ(SetTimer(form, 1, 100, nullptr), 1);
    EXPECT_EQ(SetTimer(form, 2, 100, nullptr), 2);
    EXPECT_EQ(SetTimer(form, 3, 100, nullptr), 0);
    EXPECT_EQ(SetTimer(form, 1, 500, nullptr), 1);  // the same timer again replaces it
    EXPECT_TRUE(KillTimer(form, 2));
    EXPECT_EQ(SetTimer(form, 3, 100, nullptr), 3);
}

TEST_F(CoreTest, HookSwallowsAKeyInsideAMessageBox) {
    hook = SetWindowsHookEx(WH_KEYBOARD, TestHook, 1, GetCurrentTask());
    swallowKey = VK_ESCAPE;
    headless::Key(VK_ESCAPE);  // would cancel the box, but the hook takes it
    headless::Then([] { EXPECT_EQ(hookedKeys, std::vector<WORD>{VK_ESCAPE}); });
    headless::Click(IDOK);
    EXPECT_EQ(MessageBox(form, "Go on?", "Question", MB_OKCANCEL | MB_ICONQUESTION), IDOK);
    ExpectCalls("box answered", {{"MessageBox", "Question|Go on?|0021", IDOK}}, {"MessageBox"});
    UnhookWindowsHookEx(hook);
}

TEST_F(CoreTest, MessageBoxAnswersByKeyAsItsButtonsAllow) {
    struct Case {
        UINT style;
        WORD key;
        uint8_t modifiers;
        INT answer;
    };
    const Case cases[] = {
        {MB_YESNO, VK_RETURN, platform::MOD_NONE, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, VK_RETURN, platform::MOD_NONE, IDNO},
        {MB_YESNOCANCEL, VK_ESCAPE, platform::MOD_NONE, IDCANCEL},
        {MB_OK, VK_ESCAPE, platform::MOD_NONE, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, VK_RETURN, platform::MOD_NONE, IDCANCEL},
        // Closing the box answers as Esc does.
        {MB_OK, VK_F4, platform::MOD_ALT, IDOK},
        {MB_RETRYCANCEL, VK_F4, platform::MOD_ALT, IDCANCEL},
    };
    for (const Case& c : cases) {
        headless::Key(c.key, c.modifiers);
        EXPECT_EQ(MessageBox(0, "text", "caption", c.style), c.answer) << "style " << c.style << " key " << c.key;
    }
    // Esc or Close in a Yes/No box does nothing; the box waits for a real answer.
    headless::Key(VK_ESCAPE);
    headless::Key(VK_F4, platform::MOD_ALT);
    headless::Key('N', platform::MOD_ALT);
    EXPECT_EQ(MessageBox(0, "text", "caption", MB_YESNO), IDNO);
}

// Whether a rectangle lies wholly on the 1024 x 768 screen.
::testing::AssertionResult OnScreen(const RECT& r) {
    if (r.left >= 0 && r.top >= 0 && r.right <= 1024 && r.bottom <= 768) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << r.left << "," << r.top << " to " << r.right << "," << r.bottom;
}

// A box is as wide as its caption needs beside the system-menu box, and every box and dialog
// lies wholly on the screen with its buttons: a box taller than the screen, and boxes and
// dialogs of a window near the screen's corner.
TEST_F(CoreTest, BoxesFitTheirCaptionAndDialogsAndBoxesStayOnTheScreen) {
    std::string sixtyLines;
    for (int i = 0; i < 60; ++i) sixtyLines += "VARIABLE" + std::to_string(i) + "=value\r\n";
    // More lines than a 16-bit count of pixels holds.
    std::string threeThousandLines;
    for (int i = 0; i < 3000; ++i) threeThousandLines += "line\r\n";
    struct Case {
        const char* name;
        const char* text;
        const char* caption;
        bool ownedNearCorner;
        bool tallerThanTheScreen;
    };
    const Case cases[] = {
        {"short text, long caption", "cd x", "Error: Invalid Directory", false, false},
        {"text taller than the screen", sixtyLines.c_str(), "Error", false, true},
        {"text of more pixels than 16 bits count", threeThousandLines.c_str(), "Error", false, true},
        {"owned by a window in the corner", "Replace command", "Replace command", true, false},
    };
    for (const Case& c : cases) {
        MoveWindow(form, c.ownedNearCorner ? 960 : 10, c.ownedNearCorner ? 720 : 10, 200, 100, TRUE);
        headless::Then([&] {
            const HWND box = GetActiveWindow();
            ASSERT_NE(box, form) << c.name;
            RECT outer;
            RECT client;
            RECT ok;
            GetWindowRect(box, &outer);
            GetClientRect(box, &client);
            GetWindowRect(GetDlgItem(box, IDOK), &ok);
            EXPECT_TRUE(OnScreen(outer)) << c.name;
            EXPECT_TRUE(OnScreen(ok)) << c.name;
            // Text taller than the screen takes all of its height, less the buttons.
            if (c.tallerThanTheScreen) {
                EXPECT_EQ(outer.bottom - outer.top, 768) << c.name;
            }
            // The caption bar's width beside the system-menu box.
            EXPECT_GE(client.right - platform::CAPTION_HEIGHT, platform::TextWidth(c.caption, strlen(c.caption)))
                << c.name;
        });
        headless::Key(VK_RETURN);
        EXPECT_EQ(MessageBox(c.ownedNearCorner ? form : 0, c.text, c.caption, MB_OK | MB_ICONEXCLAMATION), IDOK)
            << c.name;
    }
    headless::Then([] {
        RECT outer;
        GetWindowRect(GetActiveWindow(), &outer);
        EXPECT_TRUE(OnScreen(outer)) << "dialog";
    });
    headless::Key(VK_ESCAPE);
    EXPECT_EQ(DialogBox(1, "Modal", form, ModalProc), IDCANCEL);
}

// A dialog or a box, over the main window or over a dialog: the owner is disabled before
// the modal window is activated, enabled again before the activation goes back to it, and
// the modal window is destroyed only after that, so the focus returns where it was.
TEST_F(CoreTest, ModalWindowsDisableTheirOwnerAndHandTheActivationBackBeforeTheyGo) {
    struct Case {
        const char* name;
        bool box;         // a message box, else a dialog
        bool overDialog;  // opened by a dialog over the main window, else by the main window
    };
    const Case cases[] = {
        {"dialog over the main window", false, false},
        {"box over the main window", true, false},
        {"dialog over a dialog", false, true},
        {"box over a dialog", true, true},
    };
    using harness::MessageRow;
    for (const Case& c : cases) {
        headless::ClearLogs();
        HWND outer = 0;
        HWND inner = 0;
        if (c.overDialog) {
            headless::Then([&] {
                outer = GetActiveWindow();
                PostMessage(outer, OPEN_OVER, c.box, 0);
            });
        }
        headless::Then([&] { inner = GetActiveWindow(); });
        headless::Key(VK_ESCAPE);
        if (c.overDialog) headless::Key(VK_ESCAPE);
        if (c.box && !c.overDialog) {
            EXPECT_EQ(MessageBox(form, "Sure?", "Box", MB_OKCANCEL), IDCANCEL) << c.name;
        } else {
            EXPECT_EQ(DialogBox(1, "Modal", form, ModalProc), IDCANCEL) << c.name;
        }
        // The dialog has two buttons; the box its text, OK and Cancel.
        const int innerChildren = c.box ? 3 : 2;
        // A modal window opening over its owner, which has the activation, and going again.
        auto add = [](std::vector<MessageRow>* rows, std::vector<MessageRow> more) {
            rows->insert(rows->end(), more.begin(), more.end());
        };
        auto opens = [&add](std::vector<MessageRow>* rows, HWND owner, HWND modal) {
            add(rows, {{owner, WM_ENABLE, FALSE}, {owner, WM_ACTIVATE, 0, modal}, {modal, WM_ACTIVATE, 1, owner}});
        };
        auto goes = [&add](std::vector<MessageRow>* rows, HWND owner, HWND modal, int children) {
            add(rows, {{owner, WM_ENABLE, TRUE}, {modal, WM_ACTIVATE, 0, owner}, {owner, WM_ACTIVATE, 1, modal},
                       {modal, WM_DESTROY}});
            for (int i = 0; i < children; ++i) add(rows, {{0, WM_DESTROY}});  // its controls after it
        };
        std::vector<MessageRow> expected;
        if (c.overDialog) {
            opens(&expected, form, outer);
            opens(&expected, outer, inner);
            goes(&expected, outer, inner, innerChildren);
            goes(&expected, form, outer, 2);
        } else {
            opens(&expected, form, inner);
            goes(&expected, form, inner, innerChildren);
        }
        ExpectMessages(c.name, expected, {WM_ENABLE, WM_ACTIVATE, WM_DESTROY});
        EXPECT_EQ(GetActiveWindow(), form) << c.name;
    }
}

// When a modal window goes, the activation goes back to the window that had it when it
// opened, if that window can still take it; else to the modal window's owner.
TEST_F(CoreTest, TheActivationGoesBackToWhereItWasElseToTheOwner) {
    enum class Meanwhile { NOTHING, DESTROY_OTHER, DISABLE_OTHER };
    struct Case {
        const char* name;
        bool otherActive;  // a second window, not the owner, has the activation when it opens
        bool ownedByForm;  // else the modal window has no owner
        Meanwhile meanwhile;  // what happens to the second window while it is up
        bool box;
        bool backToOther;  // else back to the form
    };
    const Case cases[] = {
        {"dialog owned by the form, opened from another window", true, true, Meanwhile::NOTHING, false, true},
        {"box owned by the form, opened from another window", true, true, Meanwhile::NOTHING, true, true},
        {"that other window destroyed meanwhile", true, true, Meanwhile::DESTROY_OTHER, false, false},
        {"that other window disabled meanwhile", true, true, Meanwhile::DISABLE_OTHER, true, false},
        {"box without an owner, opened from the form", false, false, Meanwhile::NOTHING, true, false},
    };
    for (const Case& c : cases) {
        HWND other = 0;
        if (c.otherActive) {
            other = CreateDialog(1, "Form", 0, FormProc);
            ShowWindow(other, SW_SHOWNORMAL);
            ASSERT_EQ(GetActiveWindow(), other) << c.name;
        }
        headless::Then([&] {
            if (c.meanwhile == Meanwhile::DESTROY_OTHER) DestroyWindow(other);
            if (c.meanwhile == Meanwhile::DISABLE_OTHER) EnableWindow(other, FALSE);
        });
        headless::Key(VK_ESCAPE);
        const HWND owner = c.ownedByForm ? form : 0;
        if (c.box) {
            EXPECT_EQ(MessageBox(owner, "Sure?", "Box", MB_OKCANCEL), IDCANCEL) << c.name;
        } else {
            EXPECT_EQ(DialogBox(1, "Modal", owner, ModalProc), IDCANCEL) << c.name;
        }
        EXPECT_EQ(GetActiveWindow(), c.backToOther ? other : form) << c.name;
        if (IsWindow(other)) DestroyWindow(other);
        platform::Activate(form);
    }
}

TEST_F(CoreTest, AStarvedModalLoopFailsInsteadOfHanging) {
    std::string reported;
    headless::OnStarved([&](const std::string& what) { reported = what; });
    EXPECT_EQ(MessageBox(0, "Nobody answers", "Lonely", MB_OK), 0);
    EXPECT_NE(reported.find("Nobody answers"), std::string::npos) << reported;
    // Every loop after it ends at once.
    EXPECT_EQ(DialogBox(1, "Modal", form, ModalProc), -1);
}

TEST_F(CoreTest, DialogKeyboardInterface) {
    SetFocus(GetDlgItem(form, 102));
    headless::Type("ab");
    headless::Key(VK_TAB);                           // to 110, past the label
    headless::Type("x");
    headless::Key(VK_TAB, platform::MOD_SHIFT);      // back to 102, which selects all of it
    headless::Type("z");                             // replaces the selection
    headless::Key(VK_RETURN);                        // the hidden default button
    headless::Key(VK_ESCAPE);                        // Cancel
    headless::Key('G', platform::MOD_ALT);           // "&Go"
    headless::Key('N', platform::MOD_ALT);           // the "&Name:" label gives the focus to 110
    headless::Then([&] { EXPECT_EQ(GetFocus(), GetDlgItem(form, 110)); });
    harness::RunScript(form);
    char text[32];
    GetDlgItemText(form, 102, text, sizeof text);
    EXPECT_STREQ(text, "z");
    GetDlgItemText(form, 110, text, sizeof text);
    EXPECT_STREQ(text, "x");
    const std::vector<std::string> expected = {"command 103 from control", "command 2 from control",
                                               "command 104 from control"};
    EXPECT_EQ(seen, expected);
}

TEST_F(CoreTest, ClicksPressButtonsAndToggleCheckBoxes) {
    headless::Click(109);
    headless::Click(104);
    harness::RunScript(form);
    EXPECT_EQ(IsDlgButtonChecked(form, 109), 1u);
    const std::vector<std::string> expected = {"command 109 from control", "command 104 from control"};
    EXPECT_EQ(seen, expected);
    // A click on a disabled control does nothing but beep.
    EnableWindow(GetDlgItem(form, 104), FALSE);
    headless::ClearLogs();
    headless::Click(104);
    harness::RunScript(form);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(headless::Beeps().size(), 1u);
}

TEST_F(CoreTest, EditTextLimitHoldsForTypingButNotForSetText) {
    const HWND edit = GetDlgItem(form, 102);
    SendMessage(edit, EM_LIMITTEXT, 3, 0);
    SetFocus(edit);
    headless::Type("abcdef");
    harness::RunScript(form);
    char text[32];
    GetWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, "abc");
    EXPECT_EQ(headless::Beeps().size(), 3u);
    SetWindowText(edit, "longer text");
    EXPECT_EQ(GetWindowText(edit, text, 5), 4);
    EXPECT_STREQ(text, "long");
}

TEST_F(CoreTest, PaintComesOnceUntilValidated) {
    InvalidateRect(form, nullptr, TRUE);
    InvalidateRect(form, nullptr, TRUE);
    harness::RunScript(form);
    ExpectMessages("one paint", {{form, WM_PAINT, ANY, ANY, static_cast<int>(platform::Delivery::SYNTHESISED)}},
                   {WM_PAINT}, form);
}

TEST_F(CoreTest, DroppedFilesArriveAsDosNames) {
    DragAcceptFiles(form, TRUE);
    drive.Write("docs/Read Me.txt");
    headless::Drop(form, {drive.path() + "/docs/Read Me.txt", "/nowhere/else.txt"});
    HDROP drop = 0;
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        if (msg.message == WM_DROPFILES) drop = msg.wParam;
    }
    ASSERT_NE(drop, 0);
    EXPECT_EQ(DragQueryFile(drop, 0xFFFF, nullptr, 0), 1u);
    EXPECT_EQ(DragQueryFile(drop, 0, nullptr, 0), 19u);
    char name[12];
    EXPECT_EQ(DragQueryFile(drop, 0, name, sizeof name), 11u);
    EXPECT_STREQ(name, "C:\\docs\\Rea");
    DragFinish(drop);
    EXPECT_EQ(DragQueryFile(drop, 0xFFFF, nullptr, 0), 0u);
}

TEST_F(CoreTest, MinimiseAndRestoreKeepTheNormalRectangle) {
    RECT before;
    GetWindowRect(form, &before);
    CloseWindow(form);
    EXPECT_TRUE(IsIconic(form));
    RECT icon;
    GetWindowRect(form, &icon);
    EXPECT_EQ(icon.right - icon.left, 32);
    ShowWindow(form, SW_RESTORE);
    RECT after;
    GetWindowRect(form, &after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.bottom, before.bottom);
}

TEST_F(CoreTest, DialogPlacementCountsCaptionAndFrame) {
    // 100 x 50 dialog units of client area, two pixels a unit, inside a one-pixel border
    // and a 19-pixel caption.
    RECT rect;
    GetWindowRect(form, &rect);
    EXPECT_EQ(rect.right - rect.left, 200 + 2 * 1);
    EXPECT_EQ(rect.bottom - rect.top, 100 + 2 * 1 + 19);
    RECT client;
    GetClientRect(form, &client);
    EXPECT_EQ(client.right, 200);
    EXPECT_EQ(client.bottom, 100);
}

}  // namespace
