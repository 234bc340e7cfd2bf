// The edit box as people edit in it: the caret by word, Shift-selection, the clipboard keys,
// selecting with the mouse, sideways scrolling that keeps the caret in view, and what the
// parent hears of it. Without the renderer's font every character is 8 pixels wide.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core.h"
#include "platform/user/resource.h"
#include "tests/support/harness.h"

namespace {

// Matches the edit item's id in `items`.
constexpr INT EDIT_ID = 102;
// Width of every character when the renderer's font is not loaded; At and the scrolling figures
// depend on it.
constexpr INT GLYPH_WIDTH = 8;

// ES_AUTOHSCROLL lets the text scroll sideways past the box's edge, which
// LongTextScrollsToKeepTheCaretInView checks.
const platform::DialogItemTemplate items[] = {
    {"EDIT", "", EDIT_ID, 1, 1, 100, 13, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {"BUTTON", "OK", IDOK, 1, 16, 20, 10, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
};
// The last field is the count of `items`, 2; the name "Edit" is what CreateDialog asks for.
const platform::DialogTemplate dialog = {"Edit", "Edit", WS_POPUP | WS_CAPTION | WS_SYSMENU, 10, 10, 110, 30, items, 2};
const platform::DialogTemplate* const dialogs[] = {&dialog};
// One dialog and no other resources.
const platform::ResourceTable resources = {dialogs, 1, nullptr, 0};

// Returns TRUE only for WM_INITDIALOG, so every other message is left to the dialog's default
// handling.
BOOL CALLBACK EditDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// A key and the modifier bits that go with it, in the form that headless::Key takes.
struct Press {
    WORD vk;
    uint8_t modifiers;
};

class EditTest : public harness::PlatformTest {
protected:
    // Resources must be registered before CreateDialog looks up "Edit". Running until idle drains
    // the start-up messages so that a test's logs start clean.
    void SetUp() override {
        PlatformTest::SetUp();
        platform::RegisterResources(&resources);
        box = CreateDialog(1, "Edit", 0, EditDialogProc);
        ASSERT_NE(box, 0);
        ShowWindow(box, SW_SHOWNORMAL);
        edit = GetDlgItem(box, EDIT_ID);
        SetFocus(edit);
        harness::RunUntilIdle(box);
    }

    // MAKELONG packs the start into the low word and the end into the high word.
    void Start(const std::string& text, INT selStart, INT selEnd) {
        SetWindowText(edit, text.c_str());
        SendMessage(edit, EM_SETSEL, 0, MAKELONG(selStart, selEnd));
    }

    // EM_SETSEL puts the caret at the end of the selection it is given; these keep the
    // anchor apart from the caret.
    void Anchor(INT anchor, INT caret) {
        // Writes the edit state directly, so the caret may sit before the anchor; for example,
        // Anchor(7, 3) stands for a selection made leftwards.
        platform::Window* window = platform::Find(edit);
        window->edit.selStart = anchor;
        window->edit.selEnd = caret;
    }

    std::string Text() {
        char buffer[256];
        // Text longer than 255 characters would come back cut short.
        GetWindowText(edit, buffer, sizeof buffer);
        return buffer;
    }

    // The anchor and the caret.
    std::pair<INT, INT> Selection() {
        const platform::Window* window = platform::Find(edit);
        return {window->edit.selStart, window->edit.selEnd};
    }

    // The screen point of the boundary before character `index` of what shows.
    POINT At(INT index) {
        RECT rect;
        GetWindowRect(edit, &rect);
        // Assumes no sideways scroll. For example, At(3) is 24 pixels past the inset from the
        // box's left edge, at the box's vertical middle.
        return {static_cast<INT>(rect.left + platform::EDIT_INSET + index * GLYPH_WIDTH),
                static_cast<INT>((rect.top + rect.bottom) / 2)};
    }

    HWND box = 0;
    HWND edit = 0;
};

TEST_F(EditTest, KeysMoveSelectAndUseTheClipboard) {
    struct Case {
        const char* label;
        const char* text;
        INT anchor, caret;
        const char* clipboard;
        std::vector<Press> keys;
        const char* expectText;
        INT expectAnchor, expectCaret;
        const char* expectClipboard;
    };
    using platform::MOD_CONTROL;
    using platform::MOD_NONE;
    using platform::MOD_SHIFT;
    const uint8_t CTRL_SHIFT = MOD_CONTROL | MOD_SHIFT;
    // Word moves treat a run of blanks as part of the word before it. In "md work ; cd x", one
    // ctrl+right goes from 0 to 3, and a second goes over "work " to the ';' at 8. A paste keeps
    // only its first line and drops control characters: "cd " plus "\temp" puts the caret at 8. In
    // the accent case, 3 + 4 + 1 + 9 characters put the caret at 17.
    const Case cases[] = {
        {"ctrl+right skips the word and its blanks", "md work ; cd x", 0, 0, "", {{VK_RIGHT, MOD_CONTROL}},
         "md work ; cd x", 3, 3, ""},
        {"ctrl+right twice", "md work ; cd x", 0, 0, "", {{VK_RIGHT, MOD_CONTROL}, {VK_RIGHT, MOD_CONTROL}},
         "md work ; cd x", 8, 8, ""},
        {"ctrl+right at the end stays", "md", 2, 2, "", {{VK_RIGHT, MOD_CONTROL}}, "md", 2, 2, ""},
        {"ctrl+left from the end", "md work", 7, 7, "", {{VK_LEFT, MOD_CONTROL}}, "md work", 3, 3, ""},
        {"ctrl+left from inside blanks", "md   work", 4, 4, "", {{VK_LEFT, MOD_CONTROL}}, "md   work", 0, 0, ""},
        {"shift+ctrl+left selects a word", "md work", 7, 7, "", {{VK_LEFT, CTRL_SHIFT}}, "md work", 7, 3, ""},
        {"shift+home selects to the start", "md work", 4, 4, "", {{VK_HOME, MOD_SHIFT}}, "md work", 4, 0, ""},
        {"shift+end then shift+left", "md work", 3, 3, "", {{VK_END, MOD_SHIFT}, {VK_LEFT, MOD_SHIFT}}, "md work", 3,
         6, ""},
        {"ctrl+c copies", "md work", 3, 7, "old", {{'C', MOD_CONTROL}}, "md work", 3, 7, "work"},
        {"ctrl+insert copies", "md work", 0, 2, "old", {{VK_INSERT, MOD_CONTROL}}, "md work", 0, 2, "md"},
        {"ctrl+c without a selection keeps the clipboard", "md", 1, 1, "old", {{'C', MOD_CONTROL}}, "md", 1, 1,
         "old"},
        {"ctrl+x cuts", "md work", 3, 7, "", {{'X', MOD_CONTROL}}, "md ", 3, 3, "work"},
        {"shift+delete cuts", "md work", 7, 3, "", {{VK_DELETE, MOD_SHIFT}}, "md ", 3, 3, "work"},
        {"shift+delete without a selection deletes", "md work", 0, 0, "keep", {{VK_DELETE, MOD_SHIFT}}, "d work", 0,
         0, "keep"},
        {"ctrl+v pastes the first line", "cd ", 3, 3, "\\temp\r\nsecond", {{'V', MOD_CONTROL}}, "cd \\temp", 8, 8,
         "\\temp\r\nsecond"},
        {"a paste drops control characters", "", 0, 0, "md\ta\x1b\x7f b\nc", {{'V', MOD_CONTROL}}, "mda b", 5, 5,
         "md\ta\x1b\x7f b\nc"},
        {"shift+insert replaces the selection", "cd old", 3, 6, "new", {{VK_INSERT, MOD_SHIFT}}, "cd new", 6, 6,
         "new"},
        // The desktop's clipboard is UTF-8; a word the code page lacks is pasted as its alias.
        {"a copy reaches the desktop as UTF-8", "cd caf\xE9", 3, 7, "", {{'C', MOD_CONTROL}}, "cd caf\xE9", 3, 7,
         "caf\xC3\xA9"},
        {"a paste keeps accents", "cd ", 3, 3, "caf\xC3\xA9/\xCE\xB1\xCE\xB2\xCE\xB3", {{'V', MOD_CONTROL}},
         "cd caf\xE9/~8287BA53", 17, 17, "caf\xC3\xA9/\xCE\xB1\xCE\xB2\xCE\xB3"},
        {"home and end", "md work", 3, 3, "", {{VK_END, MOD_NONE}, {VK_LEFT, MOD_NONE}, {VK_HOME, MOD_NONE}},
         "md work", 0, 0, ""},
    };
    // Start clears the selection, and Anchor then sets the one the case asks for. All keys are
    // queued before a single RunUntilIdle, so they are handled in order.
    for (const Case& c : cases) {
        Start(c.text, 0, 0);
        Anchor(c.anchor, c.caret);
        platform::CurrentBackend().SetClipboardText(c.clipboard);
        for (const Press& press : c.keys) headless::Key(press.vk, press.modifiers);
        harness::RunUntilIdle(box);
        EXPECT_EQ(Text(), c.expectText) << c.label;
        EXPECT_EQ(Selection(), std::make_pair(c.expectAnchor, c.expectCaret)) << c.label;
        EXPECT_EQ(platform::CurrentBackend().ClipboardText(), c.expectClipboard) << c.label;
    }
}

// Text the program put in may be longer than the limit: the user may shorten it, not lengthen it.
TEST_F(EditTest, TextBeyondTheLimitTakesNoMoreTyping) {
    // A limit of 3 below the 6 characters set next: the typed x is refused and the backspace is
    // still allowed.
    SendMessage(edit, EM_LIMITTEXT, 3, 0);
    Start("longer", 6, 6);
    headless::ClearLogs();
    headless::Type("x");
    headless::Key(VK_BACK);
    harness::RunUntilIdle(box);
    EXPECT_EQ(Text(), "longe");
    // The single beep is for the refused x.
    EXPECT_EQ(headless::Beeps().size(), 1u);
}

TEST_F(EditTest, PasteStopsAtTheLimitWithABeep) {
    // Only "de" of "defgh" fits under the limit of 5 after "abc".
    SendMessage(edit, EM_LIMITTEXT, 5, 0);
    Start("abc", 3, 3);
    platform::CurrentBackend().SetClipboardText("defgh");
    headless::ClearLogs();
    headless::Key('V', platform::MOD_CONTROL);
    harness::RunUntilIdle(box);
    EXPECT_EQ(Text(), "abcde");
    EXPECT_EQ(headless::Beeps().size(), 1u);
}

// What the parent hears, in order: a change after the beep's EN_MAXTEXT, nothing for moves.
TEST_F(EditTest, NotificationsComeInTheOrderOfWhatHappened) {
    struct Case {
        const char* label;
        const char* text;
        INT caret;
        INT limit;  // 0 for the most
        bool focused;
        std::function<void()> action;
        std::vector<WORD> told;
    };
    const Case cases[] = {
        {"typing", "md", 2, 0, true, [] { headless::Type("x"); }, {EN_CHANGE}},
        {"a paste cut at the limit", "abc", 3, 5, true,
         [] {
             platform::CurrentBackend().SetClipboardText("defgh");
             headless::Key('V', platform::MOD_CONTROL);
         },
         {EN_MAXTEXT, EN_CHANGE}},
        {"backspace at the start", "md", 0, 0, true, [] { headless::Key(VK_BACK); }, {}},
        {"delete at the end", "md", 2, 0, true, [] { headless::Key(VK_DELETE); }, {}},
        {"moving and copying", "md work", 2, 0, true,
         [] {
             headless::Key(VK_LEFT);
             headless::Key(VK_END, platform::MOD_SHIFT);
             headless::Key('C', platform::MOD_CONTROL);
         },
         {}},
        {"new text from the program", "md", 2, 0, true, [this] { SetWindowText(edit, "cd"); }, {EN_CHANGE}},
        {"tab leaves the box", "md", 2, 0, true, [] { headless::Key(VK_TAB); }, {EN_KILLFOCUS}},
        {"a click comes into the box", "md", 2, 0, false,
         [this] {
             headless::MouseDown(At(1));
             headless::MouseUp(At(1));
         },
         {EN_SETFOCUS}},
    };
    for (const Case& c : cases) {
        // The limit is set on every round because it would otherwise stay from the case before.
        SendMessage(edit, EM_LIMITTEXT, static_cast<WPARAM>(c.limit), 0);
        Start(c.text, c.caret, c.caret);
        // Focus starts on OK for the click case, so that the click is what brings focus into the
        // box.
        SetFocus(c.focused ? edit : GetDlgItem(box, IDOK));
        harness::RunUntilIdle(box);
        // Cleared after the set-up has run, so that the set-up's own notifications are not
        // counted.
        headless::ClearLogs();
        c.action();
        harness::RunUntilIdle(box);
        std::vector<harness::MessageRow> expected;
        // Each notification is a WM_COMMAND to the dialog, with the edit id as wParam and the edit
        // handle and code packed into lParam.
        for (WORD code : c.told) expected.push_back({box, WM_COMMAND, EDIT_ID, MAKELONG(edit, code)});
        // Only WM_COMMAND messages to the dialog are compared, and in the order they were sent.
        harness::ExpectMessages(c.label, expected, {WM_COMMAND}, box);
    }
}

TEST_F(EditTest, MouseSelectsByDraggingAndWordsByDoubleClick) {
    Start("md work ; cd x", 0, 0);
    // Pressing at boundary 3 and moving to 6 selects 3..6; the release at 7 is checked not to
    // extend it.
    headless::MouseDown(At(3));
    platform::InputEvent move;
    move.kind = platform::InputEvent::MOUSE_MOVE;
    move.point = At(6);
    headless::Event(move);
    headless::MouseUp(At(7));
    harness::RunUntilIdle(box);
    EXPECT_EQ(Selection(), std::make_pair(INT{3}, INT{6})) << "the release does not move the caret";
    EXPECT_EQ(platform::CaptureWindow(), 0) << "the release ends the drag";

    // A point nearer the right side of a character takes the boundary after it.
    POINT late = At(1);
    // Six pixels into the 8-pixel character at index 1, past its middle, so the click lands on
    // boundary 2.
    late.x = static_cast<INT>(late.x + GLYPH_WIDTH - 2);
    headless::MouseDown(late);
    headless::MouseUp(late);
    harness::RunUntilIdle(box);
    EXPECT_EQ(Selection(), std::make_pair(INT{2}, INT{2}));

    // Boundary 5 is inside "work", so the double click selects 3..7.
    headless::DoubleClick(At(5));
    harness::RunUntilIdle(box);
    EXPECT_EQ(Selection(), std::make_pair(INT{3}, INT{7})) << "the word under the pointer";
}

TEST_F(EditTest, LongTextScrollsToKeepTheCaretInView) {
    // The box is 200 pixels wide: 194 pixels of text, 24 characters.
    const std::string text(60, 'x');
    Start(text, 60, 60);
    const platform::Window* window = platform::Find(edit);
    const INT area = 200 - 2 * platform::EDIT_INSET;
    // With 24 characters in view and the caret at 60, the scroll is 60 - 24 = 36.
    EXPECT_EQ(window->edit.scroll, 60 - area / GLYPH_WIDTH) << "the end shows, with the caret at the right";
    headless::Key(VK_HOME);
    harness::RunUntilIdle(box);
    EXPECT_EQ(window->edit.scroll, 0);
    headless::Key(VK_END);
    headless::Key(VK_BACK);
    harness::RunUntilIdle(box);
    // With 59 characters left, the scroll falls to 35.
    EXPECT_EQ(window->edit.scroll, 59 - area / GLYPH_WIDTH) << "deleting at the end pulls the text back";
    // Going left past the edge brings a third of the box into view ahead of the caret.
    Start(text, 0, 0);
    Anchor(40, 40);
    // WM_SIZE makes the box work out its scroll again for the caret at 40 that Anchor placed.
    SendMessage(edit, WM_SIZE, 0, 0);
    const INT scrolled = window->edit.scroll;
    // Moves the caret to one character before the first one in view, which forces a scroll to the
    // left.
    for (INT i = 0; i < 40 - scrolled + 1; ++i) headless::Key(VK_LEFT);
    harness::RunUntilIdle(box);
    // area/3 is 64 pixels, or 8 characters of look-ahead. For example, were `scrolled` 16, the
    // caret would stop at 15 and the scroll would become 15 - 8 = 7.
    EXPECT_EQ(window->edit.scroll, scrolled - 1 - area / 3 / GLYPH_WIDTH);
}

}  // namespace
