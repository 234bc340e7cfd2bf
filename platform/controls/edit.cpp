// The single-line edit box: typing, the caret and the selection by keys and mouse, the
// clipboard keys, and sideways scrolling that keeps the caret in view.
#include "platform/controls/controls.h"

#include <algorithm>

#include "platform/codepage.h"

namespace platform {

int EditLeft(const Window& window) { return (window.style & WS_BORDER) ? EDIT_INSET : 1; }

namespace {

constexpr int EDIT_TEXT_LIMIT = 30000;  // what a new box holds until EM_LIMITTEXT says otherwise
constexpr int EDIT_MOST_TEXT = 0x7FFF;  // the most EM_LIMITTEXT allows, and what 0 asks for
constexpr int SEL_TEXT_END = -1;       // an EM_SETSEL end that stands for the end of the text

int Length(const Window& window) { return static_cast<int>(window.text.size()); }

// The text area of an edit box: inside its border, in its own coordinates.
int EditAreaWidth(const Window& window) { return std::max(1, ClientRectOf(window).right - 2 * EditLeft(window)); }

int SpanWidth(const std::string& text, int from, int to) {
    return TextWidth(text.substr(static_cast<size_t>(from)), static_cast<size_t>(to - from));
}

// Scrolls the box sideways so that the caret shows, and so that no room is wasted at the
// right while text lies hidden at the left. No character is narrower than a pixel, so at
// most the area's width in characters ever shows.
void EditScrollToCaret(Window& window) {
    EditState& edit = window.edit;
    const std::string& text = window.text;
    const int length = Length(window);
    const int area = EditAreaWidth(window);
    edit.scroll = std::clamp(edit.scroll, 0, length);
    const int caret = std::clamp(edit.selEnd, 0, length);
    if (caret < edit.scroll) {
        // Going left past the edge shows a third of the box ahead of the caret.
        edit.scroll = caret;
        while (edit.scroll > 0 && SpanWidth(text, edit.scroll - 1, caret) <= area / 3) --edit.scroll;
        return;
    }
    edit.scroll = std::max(edit.scroll, caret - area);
    while (edit.scroll < caret && SpanWidth(text, edit.scroll, caret) >= area) ++edit.scroll;
    while (edit.scroll > 0 && SpanWidth(text, edit.scroll - 1, length) < area) --edit.scroll;
}

// The character boundary nearest to a point `x` pixels from the control's left edge.
int EditCharAt(const Window& window, int x) {
    const std::string& text = window.text;
    const int length = Length(window);
    const int offset = x - EditLeft(window);
    if (offset <= 0) return std::max(0, window.edit.scroll - (offset < 0 ? 1 : 0));
    int previous = 0;
    for (int i = window.edit.scroll + 1; i <= length; ++i) {
        const int width = SpanWidth(text, window.edit.scroll, i);
        if (width >= offset) return offset - previous < width - offset ? i - 1 : i;
        previous = width;
    }
    return length;
}

// Whether the character at `i` belongs to a word: words are what lies between blanks.
bool IsWordChar(const std::string& text, int i) {
    const char c = text[static_cast<size_t>(i)];
    return c != ' ' && c != '\t';
}

// Whether a character can be typed or pasted into the box: no control characters.
bool IsTypable(unsigned char c) { return c >= ' ' && c != 127; }

// Ctrl+Left goes to the start of this or the previous word, Ctrl+Right to the next word.
int WordLeft(const std::string& text, int from) {
    int i = from;
    while (i > 0 && !IsWordChar(text, i - 1)) --i;
    while (i > 0 && IsWordChar(text, i - 1)) --i;
    return i;
}

int WordRight(const std::string& text, int from) {
    const int length = static_cast<int>(text.size());
    int i = from;
    while (i < length && IsWordChar(text, i)) ++i;
    while (i < length && !IsWordChar(text, i)) ++i;
    return i;
}

std::string EditSelection(const Window& window) {
    const int start = std::min(window.edit.selStart, window.edit.selEnd);
    const int end = std::max(window.edit.selStart, window.edit.selEnd);
    return window.text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

// Puts `insert` in place of the selection, cut to the room the limit leaves (with a beep and
// EN_MAXTEXT), then tells the parent EN_CHANGE. The parent may change or destroy the box
// while it hears of it: callers touch the window no more after this.
void EditReplaceSelection(HWND hWnd, Window& window, const std::string& insert) {
    EditState& edit = window.edit;
    const int length = Length(window);
    const int start = std::clamp(std::min(edit.selStart, edit.selEnd), 0, length);
    const int end = std::clamp(std::max(edit.selStart, edit.selEnd), 0, length);
    // Text the program set may already be longer than the limit: then there is no room at all.
    const int kept = length - (end - start);
    const size_t room = static_cast<size_t>(std::max(0, edit.limit - kept));
    std::string piece = insert;
    if (piece.size() > room) {
        piece.resize(room);
        MessageBeep(0);
        Notify(hWnd, EN_MAXTEXT);
    }
    window.text.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), piece);
    edit.selStart = edit.selEnd = start + static_cast<int>(piece.size());
    EditScrollToCaret(window);
    Invalidate(hWnd, false);
    Notify(hWnd, EN_CHANGE);
}

void EditMoveCaret(Window& window, int to, bool extend) {
    to = std::clamp(to, 0, Length(window));
    window.edit.selEnd = to;
    if (!extend) window.edit.selStart = to;
    EditScrollToCaret(window);
}

// Pasted text stops at the first line's end; other control characters are dropped.
std::string PasteableText(const std::string& clipboard) {
    std::string text;
    for (char c : clipboard) {
        if (c == '\r' || c == '\n') break;
        if (IsTypable(static_cast<unsigned char>(c))) text.push_back(c);
    }
    return text;
}

// The clipboard's text in the program's code page; a name the code page cannot hold comes
// as its alias, which still names the file.
std::string DesktopClipboard() { return codepage::AnsiText(CurrentBackend().ClipboardText()); }

void EditCopy(const Window& window) {
    const std::string selected = EditSelection(window);
    if (!selected.empty()) CurrentBackend().SetClipboardText(codepage::HostText(selected));
}

void EditPaste(HWND hWnd, Window& window) { EditReplaceSelection(hWnd, window, PasteableText(DesktopClipboard())); }

void EditCut(HWND hWnd, Window& window) {
    EditCopy(window);
    EditReplaceSelection(hWnd, window, "");
}

// Backspace takes the selection, or else the character before the caret.
void DeleteBack(HWND hWnd, Window& window) {
    EditState& edit = window.edit;
    if (edit.selStart == edit.selEnd) {
        if (edit.selEnd == 0) return;
        edit.selStart = edit.selEnd - 1;
    }
    EditReplaceSelection(hWnd, window, "");
}

// Delete takes the selection, or else the character after the caret.
void DeleteForward(HWND hWnd, Window& window) {
    EditState& edit = window.edit;
    if (edit.selStart == edit.selEnd) {
        if (edit.selEnd >= Length(window)) return;
        ++edit.selEnd;
    }
    EditReplaceSelection(hWnd, window, "");
}

// Ctrl with C, Insert, X or V uses the clipboard; with an arrow it moves by words. False for
// any other key, which then acts as it does without Ctrl.
bool ControlKey(HWND hWnd, Window& window, WPARAM key, bool extend) {
    switch (key) {
    case 'C':
    case VK_INSERT:
        EditCopy(window);
        return true;
    case 'X':
        if (window.edit.selStart != window.edit.selEnd) EditCut(hWnd, window);
        return true;
    case 'V':
        EditPaste(hWnd, window);
        return true;
    case VK_LEFT:
        EditMoveCaret(window, WordLeft(window.text, window.edit.selEnd), extend);
        Invalidate(hWnd, false);
        return true;
    case VK_RIGHT:
        EditMoveCaret(window, WordRight(window.text, window.edit.selEnd), extend);
        Invalidate(hWnd, false);
        return true;
    default:
        return false;
    }
}

// Shift+Insert pastes, Shift+Delete cuts the selection. False for any other key (and for
// Shift+Delete with nothing selected, which deletes as Delete does).
bool ShiftKey(HWND hWnd, Window& window, WPARAM key) {
    if (key == VK_INSERT) {
        EditPaste(hWnd, window);
        return true;
    }
    if (key == VK_DELETE && window.edit.selStart != window.edit.selEnd) {
        EditCut(hWnd, window);
        return true;
    }
    return false;
}

// The arrows, Home and End move the caret (with Shift, the selection's end); Delete deletes.
void MoveKey(HWND hWnd, Window& window, WPARAM key, bool extend) {
    const EditState& edit = window.edit;
    const bool selected = edit.selStart != edit.selEnd;
    switch (key) {
    case VK_LEFT:
        // Without Shift, a selection collapses to its left end before the caret moves.
        EditMoveCaret(window, selected && !extend ? std::min(edit.selStart, edit.selEnd) : edit.selEnd - 1, extend);
        break;
    case VK_RIGHT:
        EditMoveCaret(window, selected && !extend ? std::max(edit.selStart, edit.selEnd) : edit.selEnd + 1, extend);
        break;
    case VK_HOME:
        EditMoveCaret(window, 0, extend);
        break;
    case VK_END:
        EditMoveCaret(window, Length(window), extend);
        break;
    case VK_DELETE:
        DeleteForward(hWnd, window);
        return;
    default:
        return;
    }
    Invalidate(hWnd, false);
}

// ---- Messages ----------------------------------------------------------------------------

void OnCreate(Window& window) {
    window.edit.limit = EDIT_TEXT_LIMIT;
    window.edit.selStart = window.edit.selEnd = Length(window);
}

// New text puts the caret at its end.
LRESULT OnSetText(HWND hWnd, WPARAM wParam, LPARAM lParam) {
    DefWindowProc(hWnd, WM_SETTEXT, wParam, lParam);
    Window* window = Find(hWnd);
    if (!window) return TRUE;
    window->edit.selStart = window->edit.selEnd = Length(*window);
    EditScrollToCaret(*window);
    Notify(hWnd, EN_CHANGE);
    return TRUE;
}

void OnLimitText(Window& window, WPARAM limit) {
    window.edit.limit = limit == 0 ? EDIT_MOST_TEXT : std::min<int>(limit, EDIT_MOST_TEXT);
}

// The selection runs from the low word to the high word, the caret at the high word. Each is
// a 16-bit position: -1 stands for the end of the text, any other below 0 for its start.
void OnSetSel(HWND hWnd, Window& window, LPARAM lParam) {
    const int length = Length(window);
    const int low = static_cast<int16_t>(LOWORD(lParam));
    const int high = static_cast<int16_t>(HIWORD(lParam));
    const int start = low == SEL_TEXT_END ? length : low;
    const int end = high == SEL_TEXT_END ? length : high;
    window.edit.selStart = std::clamp(start, 0, length);
    window.edit.selEnd = std::clamp(end, 0, length);
    EditScrollToCaret(window);
    Invalidate(hWnd, false);
}

LRESULT OnGetSel(const Window& window) {
    return MAKELONG(std::min(window.edit.selStart, window.edit.selEnd),
                    std::max(window.edit.selStart, window.edit.selEnd));
}

void OnChar(HWND hWnd, Window& window, WPARAM wParam) {
    const unsigned char ch = static_cast<unsigned char>(wParam);
    if (ch == '\b') {
        DeleteBack(hWnd, window);
        return;
    }
    if (IsTypable(ch)) EditReplaceSelection(hWnd, window, std::string(1, static_cast<char>(ch)));
}

void OnKeyDown(HWND hWnd, Window& window, WPARAM key) {
    const bool extend = (KeyModifiers() & MOD_SHIFT) != 0;
    if ((KeyModifiers() & MOD_CONTROL) && ControlKey(hWnd, window, key, extend)) return;
    if (extend && ShiftKey(hWnd, window, key)) return;
    MoveKey(hWnd, window, key, extend);
}

// A press takes the focus, puts the caret at the pointer (Shift: the selection's end) and
// holds the mouse until the release, so that dragging selects.
void OnLButtonDown(HWND hWnd, LPARAM lParam) {
    SetFocus(hWnd);
    Window* window = Find(hWnd);
    if (!window) return;
    EditMoveCaret(*window, EditCharAt(*window, MouseX(lParam)), (KeyModifiers() & MOD_SHIFT) != 0);
    SetCaptureWindow(hWnd);
    Invalidate(hWnd, false);
}

void OnMouseMove(HWND hWnd, Window& window, LPARAM lParam) {
    if (CaptureWindow() != hWnd) return;
    EditMoveCaret(window, EditCharAt(window, MouseX(lParam)), true);
    Invalidate(hWnd, false);
}

// A double click selects the word under the pointer (or the blanks there).
void OnLButtonDblClk(HWND hWnd, LPARAM lParam) {
    SetFocus(hWnd);
    Window* window = Find(hWnd);
    if (!window) return;
    const std::string& text = window->text;
    const int length = Length(*window);
    if (length == 0) return;
    const int at = std::min(EditCharAt(*window, MouseX(lParam)), length - 1);
    const bool word = IsWordChar(text, at);
    int start = at;
    int end = at;
    while (start > 0 && IsWordChar(text, start - 1) == word) --start;
    while (end < length && IsWordChar(text, end) == word) ++end;
    window->edit.selStart = start;
    EditMoveCaret(*window, end, true);
    SetCaptureWindow(hWnd);
    Invalidate(hWnd, false);
}

void OnKillFocus(HWND hWnd) {
    if (CaptureWindow() == hWnd) ReleaseCaptureWindow();
    Notify(hWnd, EN_KILLFOCUS);
}

}  // namespace

LRESULT CALLBACK EditProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Find(hWnd);
    if (!window) return 0;
    switch (message) {
    case WM_CREATE:
        OnCreate(*window);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETTEXT:
        return OnSetText(hWnd, wParam, lParam);
    case EM_LIMITTEXT:
        OnLimitText(*window, wParam);
        return 0;
    case EM_SETSEL:
        OnSetSel(hWnd, *window, lParam);
        return 0;
    case EM_GETSEL:
        return OnGetSel(*window);
    case WM_CHAR:
        OnChar(hWnd, *window, wParam);
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(hWnd, *window, wParam);
        return 0;
    case WM_LBUTTONDOWN:
        OnLButtonDown(hWnd, lParam);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(hWnd, *window, lParam);
        return 0;
    case WM_LBUTTONUP:
        if (CaptureWindow() == hWnd) ReleaseCaptureWindow();
        return 0;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(hWnd, lParam);
        return 0;
    case WM_SETFOCUS:
        Notify(hWnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        OnKillFocus(hWnd);
        return 0;
    case WM_SIZE:
        EditScrollToCaret(*window);
        return 0;
    default:
        return DefWindowProc(hWnd, message, wParam, lParam);
    }
}

}  // namespace platform
