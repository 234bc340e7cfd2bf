// The renderer: windows drawn in the headless backend, compared with the pictures kept in
// tests/golden (see tests/support/golden.h); and where the mouse finds a window's frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core.h"
#include "platform/render/renderer.h"
#include "platform/user/resource.h"
#include "tests/support/golden.h"
#include "tests/support/harness.h"

using harness::ExpectGolden;

namespace {

// Takes the picture of a window through the harness; the default options are what the golden
// pictures were kept with.
render::Canvas Render(HWND window, const render::RenderOptions& options = {}) { return harness::Snapshot(window, options); }

// ---- A small program to draw ------------------------------------------------------------

const platform::DialogItemTemplate formItems[] = {
    {"EDIT", "", 102, 1, 1, 224, 13, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {"BUTTON", "D&irS", 104, 1, 15, 18, 10, WS_VISIBLE | WS_TABSTOP},
    {"BUTTON", "&DOS", 105, 21, 15, 18, 10, WS_VISIBLE | WS_TABSTOP},
    {"BUTTON", "", 109, 56, 17, 7, 7, WS_VISIBLE | BS_AUTOCHECKBOX | BS_LEFTTEXT},
    {"STATIC", "Wait", -1, 40, 16, 16, 8, WS_VISIBLE | SS_LEFT | WS_GROUP},
    {"BUTTON", "", 115, 80, 17, 7, 7, WS_VISIBLE | BS_AUTOCHECKBOX | BS_LEFTTEXT},
    {"STATIC", "Top", -1, 67, 16, 12, 8, WS_VISIBLE | SS_LEFT | WS_GROUP},
    {"BUTTON", "&Alarm", 125, 110, 15, 21, 10, WS_VISIBLE | WS_TABSTOP},
    {"BUTTON", "&7", 207, 134, 16, 7, 9, WS_VISIBLE | WS_TABSTOP},
    {"BUTTON", "Enter", 103, 88, 21, 4, 4, BS_DEFPUSHBUTTON},
    {"BUTTON", "&Check me", 130, 150, 15, 60, 10, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX},
};
// A caption, system menu, thick frame and minimise box, as on the main window; the count 11 has to
// match formItems, or items are lost or read past its end.
const platform::DialogTemplate formDialog = {"Form", "Form",
                                             WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX,
                                             9, 47, 226, 26, formItems, 11};

// The directory picker: a path box, a sorted directory list, OK and Cancel, and a sorted drive
// list.
const platform::DialogItemTemplate pickerItems[] = {
    {"STATIC", "Directory:", -1, 4, 5, 32, 8, WS_VISIBLE | WS_GROUP},
    {"STATIC", "", 130, 4, 16, 122, 10, WS_VISIBLE | WS_BORDER | WS_GROUP},
    {"LISTBOX", "", 131, 4, 30, 79, 75, WS_VISIBLE | LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER},
    {"STATIC", "Drives:", -1, 90, 61, 33, 8, WS_VISIBLE | WS_GROUP},
    {"BUTTON", "OK", IDOK, 91, 30, 28, 12, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
    {"BUTTON", "Cancel", IDCANCEL, 91, 45, 28, 12, WS_VISIBLE | WS_TABSTOP},
    {"LISTBOX", "", 132, 90, 70, 35, 31, WS_VISIBLE | LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
};
// The count 7 has to match pickerItems.
const platform::DialogTemplate pickerDialog = {"Picker", "Select Directory",
                                               WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_ABSALIGN,
                                               93, 62, 129, 105, pickerItems, 7};

const platform::DialogItemTemplate scrollerItems[] = {
    {"BUTTON", "", IDCANCEL, 3, 2, 24, 14, WS_TABSTOP},
};
// The scroll bar here belongs to the window itself, not to a control; ScrollerProc sets its range
// and position.
const platform::DialogTemplate scrollerDialog = {"Scroller", "Vinto Quick Help",
                                                 WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VSCROLL | DS_ABSALIGN, 25,
                                                 32, 150, 60, scrollerItems, 1};

// The kinds of control the program's own windows do not show, each in one window with a
// maximise box: group box, radio buttons, centred, right-aligned and literal text, the
// program's icon, a scroll bar control, a greyed button, a bare edit box and an empty list.
const platform::DialogItemTemplate kindsItems[] = {
    {"BUTTON", "&Group", -1, 2, 2, 80, 40, WS_VISIBLE | BS_GROUPBOX},
    {"BUTTON", "&One", 301, 6, 12, 40, 10, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON},
    {"BUTTON", "T&wo", 302, 6, 24, 40, 10, WS_VISIBLE | BS_AUTORADIOBUTTON | BS_LEFTTEXT},
    {"STATIC", "Centred", -1, 90, 2, 60, 8, WS_VISIBLE | SS_CENTER},
    {"STATIC", "Right", -1, 90, 12, 60, 8, WS_VISIBLE | SS_RIGHT},
    {"STATIC", "A&&B & C", -1, 90, 22, 60, 8, WS_VISIBLE | SS_NOPREFIX},
    {"STATIC", "Plain", -1, 160, 2, 16, 16, WS_VISIBLE | SS_ICON},
    {"SCROLLBAR", "", 303, 185, 2, 8, 40, WS_VISIBLE | SBS_VERT},
    {"BUTTON", "Off", 304, 2, 46, 30, 12, WS_VISIBLE | WS_DISABLED | WS_TABSTOP},
    {"EDIT", "bare edit", 305, 36, 48, 60, 8, WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL},
    {"LISTBOX", "", 306, 100, 46, 50, 20, WS_VISIBLE | WS_TABSTOP},
    {"BUTTON", "Hidden", 307, 160, 46, 30, 12, WS_TABSTOP},
};
// The count 12 has to match kindsItems; the maximise box is the one frame part the other windows
// lack.
const platform::DialogTemplate kindsDialog = {
    "Kinds", "Every kind", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | DS_ABSALIGN,
    20, 20, 200, 70, kindsItems, 12};

// 32 strings of 32 characters, drawn when FormProc finds the form minimised and by the SS_ICON
// item in the kinds window, both through the name "Plain".
const platform::IconResource plainIcon = {
    "Plain",
    {"................................", "..000000000000000000000000000...", "..0FFFFFFFFFFFFFFFFFFFFFFFFF0...",
     "..0F4444444444444444444444440...", "..0F4444444444444444444444440...", "..0FFFFFFFFFFFFFFFFFFFFFFFFF0...",
     "..0F0000000000000000000000080...", "..0F0AA000000000000000000080...", "..0F00AA00000000000000000080...",
     "..0F000AA0000000000000000080...", "..0F00AA00000000000000000080...", "..0F0AA000AAAA00000000000080...",
     "..0F0000000000000000000000080...", "..0F0000000000000000000000080...", "..0F0000000000000000000000080...",
     "..0F0000000000000000000000080...", "..0F0000000000000000000000080...", "..0F0000000000000000000000080...",
     "..0F0000000000000000000000080...", "..0F0000000000000000000000080...", "..0F0000000000000000000000080...",
     "..0F0000000000000000000000080...", "..0F0000000000000000000000080...", "..0F0000000000000000000000080...",
     "..0F0000000000000000000000080...", "..0F0000000000000000000000080...", "..0F8888888888888888888888880...",
     "..000000000000000000000000000...", "................................", "................................",
     "................................", "................................"}};

const platform::DialogTemplate* const dialogs[] = {&formDialog, &pickerDialog, &scrollerDialog, &kindsDialog};
const platform::IconResource* const icons[] = {&plainIcon};
// Four dialogs and one icon; the tests reach each dialog by its name through CreateDialog.
const platform::ResourceTable resources = {dialogs, 4, icons, 1};

// The third line carries bytes above 0x7F, so the picture shows how the system font draws them.
const char* const panelLines[] = {"Painted text at 8, 64: the program's own lines,",
                                  "drawn with TextOut in the system font.", "Accents survive: caf\xE9, na\xEFve, \x80 5."};

// Paints the panel lines only when the window is tall enough, and the program's icon when
// minimised; every other message is left unhandled.
BOOL CALLBACK FormProc(HWND hDlg, UINT message, WPARAM, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(hDlg, &paint);
        RECT rect;
        GetWindowRect(hDlg, &rect);
        // 80 is above the 79-pixel height most tests use, so only the 140-pixel tall form shows
        // the panel lines.
        if (rect.bottom - rect.top >= 80) {
            // Lines at y 64, 81 and 98, 17 pixels apart.
            for (INT i = 0; i < 3; ++i) TextOut(paint.hdc, 8, static_cast<INT>(64 + 17 * i), panelLines[i], lstrlen(panelLines[i]));
        }
        // A minimised window has no room for the panel, so the icon is drawn at its corner.
        if (IsIconic(hDlg)) DrawIcon(paint.hdc, 0, 0, LoadIcon(1, "Plain"));
        EndPaint(hDlg, &paint);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// Sets the bar to position 7 of 0 to 21 without redrawing, then paints six lines numbered from 7,
// as if scrolled 7 lines down; it never handles WM_VSCROLL, so the bar keeps position 7 whatever
// the mouse does.
BOOL CALLBACK ScrollerProc(HWND hDlg, UINT message, WPARAM, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        SetScrollRange(hDlg, SB_VERT, 0, 21, FALSE);
        SetScrollPos(hDlg, SB_VERT, 7, FALSE);
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(hDlg, &paint);
        for (INT i = 0; i < 6; ++i) {
            char line[64];
            // line is 64 bytes, and the longest line this format yields is well under that.
            wsprintf(line, "%d: a line of help text, %d pixels down", 7 + i, 17 * i);
            TextOut(paint.hdc, 8, static_cast<INT>(17 * i), line, lstrlen(line));
        }
        EndPaint(hDlg, &paint);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// Used where only the templates' own controls matter.
BOOL CALLBACK PlainProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// Each test starts from the platform the harness sets up, with the font the pictures need and this
// file's resources registered.
class RenderTest : public harness::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // Without the font no picture could match its golden one, so the test stops here.
        ASSERT_TRUE(harness::OpenFontForPictures());
        platform::RegisterResources(&resources);
    }

    // Runs until idle so the first paint is done before a test moves or changes the form;
    // EXPECT_NE, not ASSERT_NE, because gtest's ASSERT macros need a function returning void.
    HWND ShowForm() {
        const HWND form = CreateDialog(1, "Form", 0, FormProc);
        EXPECT_NE(form, 0);
        SetWindowText(form, "c:\\work        Vinto");
        ShowWindow(form, SW_SHOWNORMAL);
        harness::RunUntilIdle(form);
        return form;
    }
};

// 460 by 79 is the size the golden picture keeps; 109 is the check box beside "Wait".
TEST_F(RenderTest, MainWindowAtDefaultSizeWithCaretAndCheckMark) {
    const HWND form = ShowForm();
    MoveWindow(form, 100, 100, 460, 79, TRUE);
    SetDlgItemText(form, 102, "md work ; cd work");
    CheckDlgButton(form, 109, 1);
    SetFocus(GetDlgItem(form, 102));
    harness::RunUntilIdle(form);
    ExpectGolden("form_default", Render(form));
}

// At 140 high the panel lines are painted; the selection 8 to 14 covers "readme" in "notepad
// readme.txt".
TEST_F(RenderTest, TallWindowWithPaintedTextAndSelection) {
    const HWND form = ShowForm();
    MoveWindow(form, 100, 100, 460, 140, TRUE);
    SetDlgItemText(form, 102, "notepad readme.txt");
    SetFocus(GetDlgItem(form, 102));
    SendDlgItemMessage(form, 102, EM_SETSEL, 0, MAKELONG(8, 14));
    harness::RunUntilIdle(form);
    ExpectGolden("form_tall", Render(form));
}

// Focus on Alarm, "Check me" checked, and "&7" drawn pressed by BM_SETSTATE, all in one picture.
TEST_F(RenderTest, FocusedButtonTakesTheHeavyBorderAndDottedFrame) {
    const HWND form = ShowForm();
    MoveWindow(form, 100, 100, 460, 79, TRUE);
    SetFocus(GetDlgItem(form, 125));
    CheckDlgButton(form, 130, 1);
    SendDlgItemMessage(form, 207, BM_SETSTATE, 1, 0);
    harness::RunUntilIdle(form);
    ExpectGolden("form_button_focus", Render(form));
    // Without the keyboard the caption turns white and the focus marks go.
    ExpectGolden("form_inactive", Render(form, {false, true, render::FramePart::NOWHERE}));
}

// The edit box is widened to 288 without a repaint and given a line longer than it shows, so it
// has to scroll to keep the caret, which is at the end of the text, in view.
TEST_F(RenderTest, LongTextScrollsSoTheCaretShows) {
    const HWND form = ShowForm();
    MoveWindow(form, 100, 100, 300, 79, TRUE);
    MoveWindow(GetDlgItem(form, 102), 2, 2, 288, 26, FALSE);
    SetFocus(GetDlgItem(form, 102));
    SetDlgItemText(form, 102, "copy c:\\windows\\system\\drivers\\long-name.drv d:\\backup\\end");
    harness::RunUntilIdle(form);
    ExpectGolden("form_scrolled", Render(form));
}

// A blinking caret is redrawn alone: the box the renderer reports, inverted, turns one phase's
// picture into the other's, and no pixel outside it differs.
TEST_F(RenderTest, TheCaretsBoxAloneTurnsOnePhaseIntoTheOther) {
    // focusId is the control given the focus; hostFocused is the first render option, whether the
    // desktop keyboard is on this window; shows says whether a caret should be drawn at all.
    struct Case {
        const char* label;
        int focusId;
        bool hostFocused;
        INT caretAt;  // -1 for the end of the text
        bool shows;
    };
    const Case cases[] = {
        {"caret inside the text", 102, true, 4, true},
        {"caret at the end of a scrolled line", 102, true, -1, true},
        {"focus on a button", 125, true, 0, false},
        {"desktop keyboard elsewhere", 102, false, 4, false},
    };
    // A fresh form for each case, destroyed at the end, so no case sees another's focus or scroll.
    for (const Case& c : cases) {
        const HWND form = ShowForm();
        MoveWindow(form, 100, 100, 300, 79, TRUE);
        MoveWindow(GetDlgItem(form, 102), 2, 2, 288, 26, FALSE);
        SetDlgItemText(form, 102, "copy c:\\windows\\system\\drivers\\long-name.drv d:\\backup\\end");
        SetFocus(GetDlgItem(form, c.focusId));
        // With -1 the caret goes after the last character, which makes the box scroll.
        const INT at = c.caretAt >= 0 ? c.caretAt : static_cast<INT>(GetWindowTextLength(GetDlgItem(form, 102)));
        SendDlgItemMessage(form, 102, EM_SETSEL, 0, MAKELONG(at, at));
        harness::RunUntilIdle(form);
        render::Box caret;
        // The second option is the caret's phase: on here, off in the next picture; both pictures
        // report the caret's box.
        const render::Canvas on = harness::Snapshot(form, {c.hostFocused, true, render::FramePart::NOWHERE}, &caret);
        render::Box again;
        render::Canvas off = harness::Snapshot(form, {c.hostFocused, false, render::FramePart::NOWHERE}, &again);
        // An empty box when nothing is drawn, as with focus on a button or the keyboard elsewhere.
        EXPECT_EQ(caret.Empty(), !c.shows) << c.label;
        EXPECT_TRUE(caret.left == again.left && caret.top == again.top && caret.right == again.right &&
                    caret.bottom == again.bottom)
            << c.label;
        // The phases differ exactly when a caret shows; otherwise the box is empty and inverting
        // it below changes nothing.
        EXPECT_EQ(on.Pixels() != off.Pixels(), c.shows) << c.label;
        off.Invert(caret);
        EXPECT_EQ(on.Pixels(), off.Pixels()) << c.label;
        DestroyWindow(form);
    }
}

// CloseWindow minimises the form, so FormProc finds it iconic and draws the icon.
TEST_F(RenderTest, MinimisedWindowShowsItsIcon) {
    const HWND form = ShowForm();
    CloseWindow(form);
    harness::RunUntilIdle(form);
    ExpectGolden("form_iconic", Render(form));
}

// Rows are added before the window shows; with LBS_SORT, indexes count in sorted order, so 2 picks
// "[drivers]" and 1 picks "[-c-]".
TEST_F(RenderTest, PickerWithListsScrollBarsAndSelection) {
    const HWND picker = CreateDialog(1, "Picker", 0, PlainProc);
    ASSERT_NE(picker, 0);
    SetDlgItemText(picker, 130, "c:\\windows\\system");
    for (const char* name : {"[..]", "[drivers]", "[fonts]", "[inf]", "[spool]", "[temp]", "[color]"}) {
        SendDlgItemMessage(picker, 131, LB_ADDSTRING, 0, MakeFarPointer(name));
    }
    for (const char* name : {"[-a-]", "[-c-]", "[-d-]", "[-e-]"}) {
        SendDlgItemMessage(picker, 132, LB_ADDSTRING, 0, MakeFarPointer(name));
    }
    SendDlgItemMessage(picker, 131, LB_SETCURSEL, 2, 0);
    SendDlgItemMessage(picker, 132, LB_SETCURSEL, 1, 0);
    ShowWindow(picker, SW_SHOWNORMAL);
    SetFocus(GetDlgItem(picker, 132));
    harness::RunUntilIdle(picker);
    ExpectGolden("picker", Render(picker));
}

TEST_F(RenderTest, WindowWithItsOwnScrollBar) {
    const HWND scroller = CreateDialog(1, "Scroller", 0, ScrollerProc);
    ASSERT_NE(scroller, 0);
    ShowWindow(scroller, SW_SHOWNORMAL);
    harness::RunUntilIdle(scroller);
    ExpectGolden("scroller", Render(scroller));
}

// The press lands on the thumb's middle, 8 pixels right of the client edge and 48 down; the move
// takes it 20 pixels further down.
TEST_F(RenderTest, DraggedThumbFollowsTheMouseUntilReleased) {
    const HWND scroller = CreateDialog(1, "Scroller", 0, ScrollerProc);
    ASSERT_NE(scroller, 0);
    ShowWindow(scroller, SW_SHOWNORMAL);
    harness::RunUntilIdle(scroller);
    RECT client;
    GetClientRect(scroller, &client);
    POINT thumb = {client.right, 0};
    ClientToScreen(scroller, &thumb);
    // Position 7 of 21 on a 72-pixel track: the thumb's middle is 16 + 24 + 8 pixels down.
    thumb.x = static_cast<INT>(thumb.x + 8);
    // Moving 20 pixels at 72/21 pixels a position is about 5.8 positions, which the expected
    // messages below take as 13.
    thumb.y = static_cast<INT>(thumb.y + 48);
    headless::MouseDown(thumb);
    platform::InputEvent move;
    move.kind = platform::InputEvent::MOUSE_MOVE;
    move.point = {thumb.x, static_cast<INT>(thumb.y + 20)};
    headless::Event(move);
    harness::RunUntilIdle(scroller);
    ExpectGolden("scroller_drag", Render(scroller));
    // The picture shows the thumb at the mouse while the bar's own position is still 7.
    EXPECT_EQ(GetScrollPos(scroller, SB_VERT), 7) << "the window moves its thumb itself, on the release";
    headless::MouseUp(move.point);
    harness::RunUntilIdle(scroller);
    // Only WM_VSCROLL is compared: the press tracks at 7, the move at 13, the release reports 13
    // and ends the scroll, whose last argument is not checked.
    harness::ExpectMessages("released", {{scroller, WM_VSCROLL, SB_THUMBTRACK, 7},
                                         {scroller, WM_VSCROLL, SB_THUMBTRACK, 13},
                                         {scroller, WM_VSCROLL, SB_THUMBPOSITION, 13},
                                         {scroller, WM_VSCROLL, SB_ENDSCROLL, harness::ANY}},
                            {WM_VSCROLL});
}

TEST_F(RenderTest, AThumbHeldNearItsEdgeStaysWhereItWasUntilMoved) {
    const HWND scroller = CreateDialog(1, "Scroller", 0, ScrollerProc);
    ASSERT_NE(scroller, 0);
    ShowWindow(scroller, SW_SHOWNORMAL);
    harness::RunUntilIdle(scroller);
    RECT client;
    GetClientRect(scroller, &client);
    // Position 7's thumb covers 40 to 56 pixels below the bar's top: held 7 pixels above its
    // middle and let go there, it has not moved.
    POINT held = {static_cast<INT>(client.right + 8), 41};
    // Client coordinates become screen ones, as the mouse events use.
    ClientToScreen(scroller, &held);
    headless::MouseDown(held);
    platform::InputEvent move;
    move.kind = platform::InputEvent::MOUSE_MOVE;
    // One pixel is less than one position's 72/21 pixels, so both the track and the release report
    // 7.
    move.point = {held.x, static_cast<INT>(held.y + 1)};
    headless::Event(move);
    headless::MouseUp(move.point);
    harness::RunUntilIdle(scroller);
    harness::ExpectMessages("held near the top", {{scroller, WM_VSCROLL, SB_THUMBTRACK, 7},
                                                  {scroller, WM_VSCROLL, SB_THUMBPOSITION, 7},
                                                  {scroller, WM_VSCROLL, SB_ENDSCROLL, harness::ANY}},
                            {WM_VSCROLL});
}

// Also while the keyboard sizes it: the window shows at the size it is dragged to.
TEST_F(RenderTest, EveryOtherKindOfControl) {
    // Radio button One is checked, and the focus goes to the empty list.
    const HWND kinds = CreateDialog(1, "Kinds", 0, PlainProc);
    ASSERT_NE(kinds, 0);
    CheckDlgButton(kinds, 301, 1);
    ShowWindow(kinds, SW_SHOWNORMAL);
    SetFocus(GetDlgItem(kinds, 306));
    harness::RunUntilIdle(kinds);
    ExpectGolden("kinds", Render(kinds));

    // By the rule the sizing tests check, the first Right and the first Down only pick edges, so
    // the second picture has the right edge 16 pixels out and the bottom 8 down; Escape then ends
    // the sizing.
    headless::Key(VK_SPACE, platform::MOD_ALT);
    headless::Key('S');
    for (WORD arrow : {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_DOWN, VK_DOWN}) headless::Key(arrow);
    headless::Then([kinds] { ExpectGolden("kinds_sizing", Render(kinds)); });
    headless::Key(VK_ESCAPE);
    harness::RunScript(kinds);
}

// Each step is queued before MessageBox is called; it pictures the active window, the box, then
// presses Enter, so MessageBox returns and the loop goes on to the next case.
TEST_F(RenderTest, MessageBoxesWithTheirIcons) {
    struct Case {
        const char* name;
        const char* text;
        UINT style;
    };
    static const Case cases[] = {
        {"box_question", "Store the command line in memory 3?", MB_YESNO | MB_ICONQUESTION},
        {"box_exclamation", "cd \\none\r\n Continue with next Command?", MB_YESNO | MB_ICONEXCLAMATION},
        {"box_stop", "Error: Invalid Directory", MB_OK | MB_ICONSTOP},
        {"box_information", "             Other tasks are still active.\nQuit other applications first.",
         MB_OKCANCEL | MB_ICONINFORMATION | MB_DEFBUTTON2},
    };
    const HWND form = ShowForm();
    for (const Case& c : cases) {
        headless::Then([&] {
            ExpectGolden(c.name, Render(GetActiveWindow()));
            headless::Key(VK_RETURN);
        });
        MessageBox(form, c.text, "Vinto", c.style);
    }
}

// The points are relative to the window's top left: at 460 by 79 the last column is 459, so x 460
// falls outside it, while 1 and 458 land on the frame.
TEST_F(RenderTest, HitTestFindsTheFrameParts) {
    const HWND form = ShowForm();
    MoveWindow(form, 100, 100, 460, 79, TRUE);
    struct Case {
        int x, y;
        render::FramePart part;
    };
    static const Case cases[] = {
        {10, 10, render::FramePart::SYSTEM_MENU},   {200, 10, render::FramePart::CAPTION},
        {450, 10, render::FramePart::MINIMIZE_BOX}, {200, 40, render::FramePart::CLIENT},
        {1, 1, render::FramePart::TOP_LEFT},        {458, 77, render::FramePart::BOTTOM_RIGHT},
        {200, 1, render::FramePart::TOP},           {200, 77, render::FramePart::BOTTOM},
        {1, 40, render::FramePart::LEFT},           {458, 40, render::FramePart::RIGHT},
        {460, 40, render::FramePart::NOWHERE},
    };
    render::FrameScene frame;
    // HitTest works on the frame described here, not on the live window.
    ASSERT_TRUE(platform::DescribeFrame(form, &frame));
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(render::HitTest(frame, c.x, c.y)), static_cast<int>(c.part)) << c.x << "," << c.y;
    }
}

}  // namespace
