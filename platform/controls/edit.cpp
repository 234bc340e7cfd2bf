// The single-line edit box: typing, the caret and the selection by keys and mouse, the
// clipboard keys, and sideways scrolling that keeps the caret in view.
#include "platform/controls/controls.h"

#include <algorithm>

#include "platform/codepage.h"

namespace platform {

namespace {

constexpr INT EDIT_TEXT_LIMIT = 30000;

// The text area of an edit box: inside its border, in its own coordinates.
INT EditLeft(const Window& window) { return (window.style & WS_BORDER) ? EDIT_INSET : 1; }
INT EditAreaWidth(const Window& window) {
    return static_cast<INT>(std::max(1, ClientRectOf(window).right - 2 * EditLeft(window)));
}

INT SpanWidth(const std::string& text, INT from, INT to) {
    return TextWidth(text.substr(static_cast<size_t>(from)), static_cast<size_t>(to - from));
}

// Scrolls the box sideways so that the caret shows, and so that no room is wasted at the
// right while text lies hidden at the left. No character is narrower than a pixel, so at
// most the area's width in characters ever shows.
void EditScrollToCaret(Window& window) {
    EditState& edit = window.edit;
    const std::string& text = window.text;
    const INT length = static_cast<INT>(text.size());
    const INT area = EditAreaWidth(window);
    edit.scroll = std::clamp<INT>(edit.scroll, 0, length);
    const INT caret = std::clamp<INT>(edit.selEnd, 0, length);
    if (caret < edit.scroll) {
        // Going left past the edge shows a third of the box ahead of the caret.
        edit.scroll = caret;
        while (edit.scroll > 0 && SpanWidth(text, static_cast<INT>(edit.scroll - 1), caret) <= area / 3) --edit.scroll;
        return;
    }
    edit.scroll = std::max<INT>(edit.scroll, static_cast<INT>(caret - area));
    while (edit.scroll < caret && SpanWidth(text, edit.scroll, caret) >= area) ++edit.scroll;
    while (edit.scroll > 0 && SpanWidth(text, static_cast<INT>(edit.scroll - 1), length) < area) --edit.scroll;
}

// The character boundary nearest to a point `x` pixels from the control's left edge.
INT EditCharAt(const Window& window, INT x) {
    const std::string& text = window.text;
    const INT length = static_cast<INT>(text.size());
    const INT offset = static_cast<INT>(x - EditLeft(window));
    if (offset <= 0) return static_cast<INT>(std::max(0, window.edit.scroll - (offset < 0 ? 1 : 0)));
    INT previous = 0;
    for (INT i = static_cast<INT>(window.edit.scroll + 1); i <= length; ++i) {
        const INT width = SpanWidth(text, window.edit.scroll, i);
        if (width >= offset) return offset - previous < width - offset ? static_cast<INT>(i - 1) : i;
        previous = width;
    }
    return length;
}

bool IsWordChar(char c) { return c != ' ' && c != '\t'; }

// Ctrl+Left goes to the start of this or the previous word, Ctrl+Right to the next word.
INT WordLeft(const std::string& text, INT from) {
    INT i = from;
    while (i > 0 && !IsWordChar(text[static_cast<size_t>(i - 1)])) --i;
    while (i > 0 && IsWordChar(text[static_cast<size_t>(i - 1)])) --i;
    return i;
}

INT WordRight(const std::string& text, INT from) {
    const INT length = static_cast<INT>(text.size());
    INT i = from;
    while (i < length && IsWordChar(text[static_cast<size_t>(i)])) ++i;
    while (i < length && !IsWordChar(text[static_cast<size_t>(i)])) ++i;
    return i;
}

// A point's x in a mouse message's lParam, which may lie left of the control while dragging.
INT MouseX(LPARAM lParam) { return static_cast<INT>(static_cast<int16_t>(LOWORD(lParam))); }

std::string EditSelection(const Window& window) {
    const INT start = std::min(window.edit.selStart, window.edit.selEnd);
    const INT end = std::max(window.edit.selStart, window.edit.selEnd);
    return window.text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

void EditReplaceSelection(HWND hWnd, Window& window, const std::string& insert) {
    EditState& edit = window.edit;
    INT start = std::min(edit.selStart, edit.selEnd);
    INT end = std::max(edit.selStart, edit.selEnd);
    const INT length = static_cast<INT>(window.text.size());
    start = std::clamp<INT>(start, 0, length);
    end = std::clamp<INT>(end, 0, length);
    const size_t room = static_cast<size_t>(edit.limit) - (window.text.size() - static_cast<size_t>(end - start));
    std::string piece = insert;
    if (piece.size() > room) {
        piece.resize(room);
        MessageBeep(0);
        Notify(hWnd, EN_MAXTEXT);
    }
    window.text.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), piece);
    edit.selStart = edit.selEnd = static_cast<INT>(start + static_cast<INT>(piece.size()));
    EditScrollToCaret(window);
    Invalidate(hWnd, false);
    Notify(hWnd, EN_CHANGE);
}

void EditMoveCaret(Window& window, INT to, bool extend) {
    to = std::clamp<INT>(to, 0, static_cast<INT>(window.text.size()));
    window.edit.selEnd = to;
    if (!extend) window.edit.selStart = to;
    EditScrollToCaret(window);
}

// Pasted text stops at the first line's end; other control characters are dropped.
std::string PasteableText(const std::string& clipboard) {
    std::string text;
    for (char c : clipboard) {
        if (c == '\r' || c == '\n') break;
        if (static_cast<unsigned char>(c) >= 32 && c != 127) text.push_back(c);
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

}  // namespace

LRESULT CALLBACK EditProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Find(hWnd);
    if (!window) return 0;
    EditState& edit = window->edit;
    switch (message) {
    case WM_CREATE:
        edit.limit = EDIT_TEXT_LIMIT;
        edit.selStart = edit.selEnd = static_cast<INT>(window->text.size());
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETTEXT: {
        DefWindowProc(hWnd, message, wParam, lParam);
        window = Find(hWnd);
        if (!window) return TRUE;
        window->edit.selStart = window->edit.selEnd = static_cast<INT>(window->text.size());
        EditScrollToCaret(*window);
        Notify(hWnd, EN_CHANGE);
        return TRUE;
    }
    case EM_LIMITTEXT:
        edit.limit = wParam == 0 ? 0x7FFF : static_cast<INT>(std::min<UINT>(wParam, 0x7FFF));
        return 0;
    case EM_SETSEL: {
        const INT length = static_cast<INT>(window->text.size());
        INT start = static_cast<INT>(LOWORD(lParam));
        INT end = static_cast<INT>(HIWORD(lParam));
        if (LOWORD(lParam) == 0xFFFF) start = length;
        if (HIWORD(lParam) == 0xFFFF) end = length;
        edit.selStart = std::clamp<INT>(start, 0, length);
        edit.selEnd = std::clamp<INT>(end, 0, length);
        EditScrollToCaret(*window);
        Invalidate(hWnd, false);
        return 0;
    }
    case EM_GETSEL:
        return MAKELONG(std::min(edit.selStart, edit.selEnd), std::max(edit.selStart, edit.selEnd));
    case WM_CHAR: {
        const unsigned char ch = static_cast<unsigned char>(wParam);
        if (ch == 8) {
            if (edit.selStart == edit.selEnd) {
                if (edit.selEnd == 0) return 0;
                edit.selStart = static_cast<INT>(edit.selEnd - 1);
            }
            EditReplaceSelection(hWnd, *window, "");
            return 0;
        }
        if (ch < 32 || ch == 127) return 0;
        EditReplaceSelection(hWnd, *window, std::string(1, static_cast<char>(ch)));
        return 0;
    }
    case WM_KEYDOWN: {
        const bool extend = (KeyModifiers() & MOD_SHIFT) != 0;
        const bool control = (KeyModifiers() & MOD_CONTROL) != 0;
        const bool selected = edit.selStart != edit.selEnd;
        if (control) {
            switch (wParam) {
            case 'C':
            case VK_INSERT:
                EditCopy(*window);
                return 0;
            case 'X':
                EditCopy(*window);
                if (selected) EditReplaceSelection(hWnd, *window, "");
                return 0;
            case 'V':
                EditReplaceSelection(hWnd, *window, PasteableText(DesktopClipboard()));
                return 0;
            case VK_LEFT:
                EditMoveCaret(*window, WordLeft(window->text, edit.selEnd), extend);
                Invalidate(hWnd, false);
                return 0;
            case VK_RIGHT:
                EditMoveCaret(*window, WordRight(window->text, edit.selEnd), extend);
                Invalidate(hWnd, false);
                return 0;
            default:
                break;
            }
        }
        if (extend && wParam == VK_INSERT) {
            EditReplaceSelection(hWnd, *window, PasteableText(DesktopClipboard()));
            return 0;
        }
        if (extend && wParam == VK_DELETE && selected) {
            EditCopy(*window);
            EditReplaceSelection(hWnd, *window, "");
            return 0;
        }
        switch (wParam) {
        case VK_LEFT:
            if (!extend && edit.selStart != edit.selEnd) {
                EditMoveCaret(*window, std::min(edit.selStart, edit.selEnd), false);
            } else {
                EditMoveCaret(*window, static_cast<INT>(edit.selEnd - 1), extend);
            }
            break;
        case VK_RIGHT:
            if (!extend && edit.selStart != edit.selEnd) {
                EditMoveCaret(*window, std::max(edit.selStart, edit.selEnd), false);
            } else {
                EditMoveCaret(*window, static_cast<INT>(edit.selEnd + 1), extend);
            }
            break;
        case VK_HOME:
            EditMoveCaret(*window, 0, extend);
            break;
        case VK_END:
            EditMoveCaret(*window, static_cast<INT>(window->text.size()), extend);
            break;
        case VK_DELETE:
            if (edit.selStart == edit.selEnd) {
                if (edit.selEnd >= static_cast<INT>(window->text.size())) return 0;
                edit.selEnd = static_cast<INT>(edit.selEnd + 1);
            }
            EditReplaceSelection(hWnd, *window, "");
            return 0;
        default:
            return 0;
        }
        Invalidate(hWnd, false);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        SetFocus(hWnd);
        window = Find(hWnd);
        if (!window) return 0;
        EditMoveCaret(*window, EditCharAt(*window, MouseX(lParam)), (KeyModifiers() & MOD_SHIFT) != 0);
        SetCaptureWindow(hWnd);
        Invalidate(hWnd, false);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (CaptureWindow() != hWnd) return 0;
        EditMoveCaret(*window, EditCharAt(*window, MouseX(lParam)), true);
        Invalidate(hWnd, false);
        return 0;
    case WM_LBUTTONUP:
        if (CaptureWindow() == hWnd) ReleaseCaptureWindow();
        return 0;
    case WM_LBUTTONDBLCLK: {
        // A double click selects the word under the pointer (or the blanks there).
        SetFocus(hWnd);
        window = Find(hWnd);
        if (!window) return 0;
        const std::string& text = window->text;
        const INT length = static_cast<INT>(text.size());
        INT at = EditCharAt(*window, MouseX(lParam));
        if (at >= length && at > 0) at = static_cast<INT>(length - 1);
        if (length == 0) return 0;
        const bool word = IsWordChar(text[static_cast<size_t>(at)]);
        INT start = at;
        INT end = at;
        while (start > 0 && IsWordChar(text[static_cast<size_t>(start - 1)]) == word) --start;
        while (end < length && IsWordChar(text[static_cast<size_t>(end)]) == word) ++end;
        window->edit.selStart = start;
        EditMoveCaret(*window, end, true);
        SetCaptureWindow(hWnd);
        Invalidate(hWnd, false);
        return 0;
    }
    case WM_SETFOCUS:
        Notify(hWnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (CaptureWindow() == hWnd) ReleaseCaptureWindow();
        Notify(hWnd, EN_KILLFOCUS);
        return 0;
    case WM_SIZE:
        EditScrollToCaret(*window);
        return 0;
    default:
        return DefWindowProc(hWnd, message, wParam, lParam);
    }
}

}  // namespace platform
