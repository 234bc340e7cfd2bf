// The controls dialogs are made of: single-line edit boxes, push buttons and check boxes,
// static text, list boxes, and a window's own vertical scroll bar.
#include "platform/core.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/codepage.h"

namespace platform {

namespace {

constexpr INT EDIT_TEXT_LIMIT = 30000;

HWND scrollDragWindow = 0;  // a window whose scroll bar thumb is being dragged
INT scrollDragY = 0;        // where the dragged thumb's middle is, on screen
INT scrollDragGrab = 0;     // how far below the thumb's middle the mouse holds it
INT scrollDragPosition = 0;  // the position the dragged thumb stands for

void Notify(HWND control, WORD code) {
    Window* window = Find(control);
    if (!window || !window->parent) return;
    SendMessage(window->parent, WM_COMMAND, static_cast<WPARAM>(window->id), MAKELONG(control, code));
}

bool InClient(HWND control, LPARAM lParam) {
    Window* window = Find(control);
    if (!window) return false;
    if (!IsReallyVisible(control)) return true;  // pressed from the keyboard or a script
    RECT client = ClientRectOf(*window);
    const INT x = static_cast<INT>(LOWORD(lParam));
    const INT y = static_cast<INT>(LOWORD(static_cast<DWORD>(lParam) >> 16));
    return x >= 0 && y >= 0 && x < client.right && y < client.bottom;
}

// ---- Edit ----------------------------------------------------------------------------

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

// ---- Buttons ---------------------------------------------------------------------------

bool IsCheckBox(const Window& window) {
    const DWORD type = window.style & BS_TYPEMASK;
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX;
}

void ButtonClicked(HWND hWnd) {
    Window* window = Find(hWnd);
    if (!window) return;
    if ((window->style & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
        window->button.check = window->button.check ? 0 : 1;
        Invalidate(hWnd, false);
    }
    Notify(hWnd, BN_CLICKED);
}

LRESULT CALLBACK ButtonProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Find(hWnd);
    if (!window) return 0;
    switch (message) {
    case WM_GETDLGCODE:
        if (IsCheckBox(*window)) return DLGC_BUTTON;
        return DLGC_BUTTON | ((window->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        window->button.pushed = true;
        SetCaptureWindow(hWnd);
        if (IsReallyVisible(hWnd)) SetFocus(hWnd);
        Invalidate(hWnd, false);
        return 0;
    case WM_LBUTTONUP: {
        const bool wasPushed = window->button.pushed;
        window->button.pushed = false;
        if (CaptureWindow() == hWnd) ReleaseCaptureWindow();
        Invalidate(hWnd, false);
        if (wasPushed && InClient(hWnd, lParam)) ButtonClicked(hWnd);
        return 0;
    }
    case WM_CHAR:
        if (wParam == ' ') ButtonClicked(hWnd);
        return 0;
    case BM_GETCHECK:
        return window->button.check;
    case BM_SETCHECK:
        window->button.check = wParam > 2 ? 1 : wParam;
        Invalidate(hWnd, false);
        return 0;
    case BM_GETSTATE:
        return (window->button.check & 3) | (window->button.pushed ? 4 : 0) | (GetFocus() == hWnd ? 8 : 0);
    case BM_SETSTATE:
        window->button.pushed = wParam != 0;
        Invalidate(hWnd, false);
        return 0;
    case BM_SETSTYLE:
        window->style = (window->style & ~static_cast<DWORD>(BS_TYPEMASK)) | (wParam & BS_TYPEMASK);
        Invalidate(hWnd, false);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        Invalidate(hWnd, false);
        return 0;
    default:
        return DefWindowProc(hWnd, message, wParam, lParam);
    }
}

// ---- Static text ---------------------------------------------------------------------

LRESULT CALLBACK StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETDLGCODE) return DLGC_STATIC;
    return DefWindowProc(hWnd, message, wParam, lParam);
}

// ---- List boxes --------------------------------------------------------------------------

INT VisibleRows(const Window& window) {
    return static_cast<INT>(ListRows(ClientRectOf(window).bottom));
}

void ListSelect(HWND hWnd, Window& window, INT index, bool notify) {
    const INT count = static_cast<INT>(window.list.items.size());
    if (count == 0) return;
    index = std::clamp<INT>(index, 0, static_cast<INT>(count - 1));
    window.list.selection = index;
    const INT rows = VisibleRows(window);
    if (index < window.list.top) window.list.top = index;
    if (index >= window.list.top + rows) window.list.top = static_cast<INT>(index - rows + 1);
    Invalidate(hWnd, false);
    if (notify && (window.style & LBS_NOTIFY)) Notify(hWnd, LBN_SELCHANGE);
}

void ListScroll(HWND hWnd, Window& window, INT delta) {
    const INT count = static_cast<INT>(window.list.items.size());
    const INT highest = static_cast<INT>(std::max(0, count - VisibleRows(window)));
    window.list.top = std::clamp<INT>(static_cast<INT>(window.list.top + delta), 0, highest);
    Invalidate(hWnd, false);
}

LRESULT CALLBACK ListProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Find(hWnd);
    if (!window) return 0;
    ListState& list = window->list;
    const INT count = static_cast<INT>(list.items.size());
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        const char* text = static_cast<const char*>(FarPointerTarget(lParam));
        if (!text) return LB_ERR;
        INT at = count;
        if (message == LB_INSERTSTRING && static_cast<INT>(wParam) >= 0 && static_cast<INT>(wParam) < count) {
            at = static_cast<INT>(wParam);
        } else if (message == LB_ADDSTRING && (window->style & LBS_SORT)) {
            auto position = std::upper_bound(list.items.begin(), list.items.end(), std::string(text),
                                             [](const std::string& a, const std::string& b) {
                                                 return lstrcmpi(a.c_str(), b.c_str()) < 0;
                                             });
            at = static_cast<INT>(position - list.items.begin());
        }
        if (count >= LIST_MAX_ITEMS) return LB_ERRSPACE;
        list.items.insert(list.items.begin() + at, text);
        if (list.selection >= at) ++list.selection;
        Invalidate(hWnd, false);
        return at;
    }
    case LB_DELETESTRING: {
        const INT index = static_cast<INT>(wParam);
        if (index < 0 || index >= count) return LB_ERR;
        list.items.erase(list.items.begin() + index);
        if (list.selection == index) list.selection = -1;
        if (list.selection > index) --list.selection;
        Invalidate(hWnd, false);
        return static_cast<LRESULT>(list.items.size());
    }
    case LB_RESETCONTENT:
        list.items.clear();
        list.selection = -1;
        list.top = 0;
        Invalidate(hWnd, false);
        return 0;
    case LB_GETCOUNT:
        return count;
    case LB_SETCURSEL: {
        const INT index = static_cast<INT>(wParam);
        if (index < 0 || index >= count) {
            list.selection = -1;
            Invalidate(hWnd, false);
            return LB_ERR;
        }
        ListSelect(hWnd, *window, index, false);
        return index;
    }
    case LB_GETCURSEL:
        return list.selection >= 0 ? list.selection : LB_ERR;
    case LB_GETTEXT: {
        const INT index = static_cast<INT>(wParam);
        char* buffer = static_cast<char*>(FarPointerTarget(lParam));
        if (index < 0 || index >= count || !buffer) return LB_ERR;
        const std::string& text = list.items[static_cast<size_t>(index)];
        std::memcpy(buffer, text.c_str(), text.size() + 1);
        return static_cast<LRESULT>(text.size());
    }
    case LB_GETTEXTLEN: {
        const INT index = static_cast<INT>(wParam);
        if (index < 0 || index >= count) return LB_ERR;
        return static_cast<LRESULT>(list.items[static_cast<size_t>(index)].size());
    }
    case LB_GETTOPINDEX:
        return list.top;
    case LB_SETTOPINDEX:
        ListScroll(hWnd, *window, static_cast<INT>(static_cast<INT>(wParam) - list.top));
        return 0;
    case LB_FINDSTRING: {
        const char* prefix = static_cast<const char*>(FarPointerTarget(lParam));
        if (!prefix) return LB_ERR;
        const size_t length = std::strlen(prefix);
        for (INT step = 1; step <= count; ++step) {
            const INT index = static_cast<INT>((static_cast<INT>(wParam) + step) % count);
            std::string head = list.items[static_cast<size_t>(index)].substr(0, length);
            if (lstrcmpi(head.c_str(), prefix) == 0) return index;
        }
        return LB_ERR;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        SetFocus(hWnd);
        window = Find(hWnd);
        if (!window) return 0;
        const INT x = static_cast<INT>(LOWORD(lParam));
        const INT y = static_cast<INT>(HIWORD(lParam));
        RECT client = ClientRectOf(*window);
        if (x >= client.right && (window->style & WS_VSCROLL)) {
            // The list's scroll bar: arrows at the ends, pages between.
            const INT rows = VisibleRows(*window);
            if (y < SCROLLBAR_WIDTH) {
                ListScroll(hWnd, *window, -1);
            } else if (y >= client.bottom - SCROLLBAR_WIDTH) {
                ListScroll(hWnd, *window, 1);
            } else {
                ListScroll(hWnd, *window, static_cast<INT>(y < client.bottom / 2 ? -rows : rows));
            }
            return 0;
        }
        const INT index = static_cast<INT>(window->list.top + ListRowAt(y));
        if (index < 0 || index >= static_cast<INT>(window->list.items.size())) return 0;
        // The second click of a double click is a click first: it may land on another entry.
        if (window->list.selection != index) ListSelect(hWnd, *window, index, true);
        window = Find(hWnd);
        if (message == WM_LBUTTONDBLCLK && window && (window->style & LBS_NOTIFY)) Notify(hWnd, LBN_DBLCLK);
        return 0;
    }
    case WM_KEYDOWN: {
        const INT rows = VisibleRows(*window);
        INT target = list.selection;
        switch (wParam) {
        case VK_UP: target = static_cast<INT>(target - 1); break;
        case VK_DOWN: target = static_cast<INT>(target + 1); break;
        case VK_PRIOR: target = static_cast<INT>(target - rows); break;
        case VK_NEXT: target = static_cast<INT>(target + rows); break;
        case VK_HOME: target = 0; break;
        case VK_END: target = static_cast<INT>(count - 1); break;
        default: return 0;
        }
        if (count > 0 && std::clamp<INT>(target, 0, static_cast<INT>(count - 1)) != list.selection) {
            ListSelect(hWnd, *window, target, true);
        }
        return 0;
    }
    case WM_SETFOCUS:
        if (window->style & LBS_NOTIFY) Notify(hWnd, LBN_SETFOCUS);
        Invalidate(hWnd, false);
        return 0;
    case WM_KILLFOCUS:
        if (window->style & LBS_NOTIFY) Notify(hWnd, LBN_KILLFOCUS);
        Invalidate(hWnd, false);
        return 0;
    default:
        return DefWindowProc(hWnd, message, wParam, lParam);
    }
}

LRESULT CALLBACK PlainProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hWnd, message, wParam, lParam);
}

// Where a point lies on a window's own vertical scroll bar.
enum class BarPart { NONE, ARROW_UP, PAGE_UP, THUMB, PAGE_DOWN, ARROW_DOWN };

struct BarGeometry {
    RECT bar;
    INT thumbTop;
    INT thumbBottom;
};

BarGeometry Geometry(const Window& window) {
    RECT client = ClientOnScreen(window);
    BarGeometry geometry;
    geometry.bar = {client.right, client.top, static_cast<INT>(client.right + SCROLLBAR_WIDTH), client.bottom};
    const INT offset = static_cast<INT>(ThumbOffset(client.bottom - client.top, window.vscroll.pos - window.vscroll.min,
                                                    static_cast<INT>(window.vscroll.max - window.vscroll.min)));
    geometry.thumbTop = static_cast<INT>(client.top + SCROLLBAR_WIDTH + offset);
    geometry.thumbBottom = static_cast<INT>(geometry.thumbTop + SCROLLBAR_WIDTH);
    return geometry;
}

BarPart PartAt(const Window& window, POINT screen) {
    BarGeometry g = Geometry(window);
    if (screen.x < g.bar.left || screen.x >= g.bar.right || screen.y < g.bar.top || screen.y >= g.bar.bottom) {
        return BarPart::NONE;
    }
    if (screen.y < g.bar.top + SCROLLBAR_WIDTH) return BarPart::ARROW_UP;
    if (screen.y >= g.bar.bottom - SCROLLBAR_WIDTH) return BarPart::ARROW_DOWN;
    if (screen.y < g.thumbTop) return BarPart::PAGE_UP;
    if (screen.y >= g.thumbBottom) return BarPart::PAGE_DOWN;
    return BarPart::THUMB;
}

INT PositionAt(const Window& window, POINT screen) {
    BarGeometry g = Geometry(window);
    const INT height = static_cast<INT>(g.bar.bottom - g.bar.top);
    const INT range = static_cast<INT>(window.vscroll.max - window.vscroll.min);
    if (ThumbTrack(height) <= 0 || range <= 0) return window.vscroll.min;
    const INT offset = static_cast<INT>(screen.y - g.bar.top - SCROLLBAR_WIDTH - SCROLLBAR_WIDTH / 2);
    const INT position = static_cast<INT>(window.vscroll.min + ThumbStep(height, offset, range));
    return std::clamp<INT>(position, window.vscroll.min, window.vscroll.max);
}

}  // namespace

WNDPROC ControlProc(const std::string& className) {
    if (className == "EDIT") return EditProc;
    if (className == "BUTTON") return ButtonProc;
    if (className == "STATIC") return StaticProc;
    if (className == "LISTBOX") return ListProc;
    return PlainProc;
}

char Mnemonic(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

bool ScrollBarMouse(POINT screen, bool down) {
    const HWND top = (!down && Find(scrollDragWindow)) ? scrollDragWindow : WindowAt(screen);
    Window* window = Find(top);
    if (!window || !IsReallyEnabled(top)) return false;
    if (!down && scrollDragWindow == top) {
        scrollDragWindow = 0;
        const INT position = PositionAt(*window, {screen.x, static_cast<INT>(screen.y - scrollDragGrab)});
        SendMessage(top, WM_VSCROLL, SB_THUMBPOSITION, MAKELONG(position, 0));
        SendMessage(top, WM_VSCROLL, SB_ENDSCROLL, 0);
        return true;
    }
    if (!window->vscroll.present || window->iconic) return false;
    const BarPart part = PartAt(*window, screen);
    if (part == BarPart::NONE) return false;
    if (!down) {
        SendMessage(top, WM_VSCROLL, SB_ENDSCROLL, 0);
        return true;
    }
    switch (part) {
    case BarPart::ARROW_UP: SendMessage(top, WM_VSCROLL, SB_LINEUP, 0); break;
    case BarPart::ARROW_DOWN: SendMessage(top, WM_VSCROLL, SB_LINEDOWN, 0); break;
    case BarPart::PAGE_UP: SendMessage(top, WM_VSCROLL, SB_PAGEUP, 0); break;
    case BarPart::PAGE_DOWN: SendMessage(top, WM_VSCROLL, SB_PAGEDOWN, 0); break;
    case BarPart::THUMB:
        scrollDragWindow = top;
        scrollDragY = static_cast<INT>((Geometry(*window).thumbTop + Geometry(*window).thumbBottom) / 2);
        scrollDragGrab = static_cast<INT>(screen.y - scrollDragY);
        scrollDragPosition = window->vscroll.pos;
        SendMessage(top, WM_VSCROLL, SB_THUMBTRACK, MAKELONG(scrollDragPosition, 0));
        break;
    case BarPart::NONE: break;
    }
    return true;
}

bool ScrollBarDrag(POINT screen) {
    Window* window = Find(scrollDragWindow);
    if (!window) return false;
    // The thumb keeps the place where the mouse took hold of it.
    scrollDragY = static_cast<INT>(screen.y - scrollDragGrab);
    CurrentBackend().Invalidate(scrollDragWindow);
    // The window hears each new place of the thumb, to follow it or to wait for the release.
    const INT position = PositionAt(*window, {screen.x, scrollDragY});
    if (position == scrollDragPosition) return true;
    scrollDragPosition = position;
    SendMessage(scrollDragWindow, WM_VSCROLL, SB_THUMBTRACK, MAKELONG(position, 0));
    return true;
}

bool DraggedThumb(HWND window, INT* offset) {
    Window* dragged = Find(window);
    if (!dragged || window != scrollDragWindow) return false;
    const BarGeometry g = Geometry(*dragged);
    const INT track = static_cast<INT>(ThumbTrack(g.bar.bottom - g.bar.top));
    const INT from = static_cast<INT>(scrollDragY - g.bar.top - SCROLLBAR_WIDTH - SCROLLBAR_WIDTH / 2);
    *offset = std::clamp<INT>(from, 0, std::max<INT>(0, track));
    return true;
}

}  // namespace platform

using namespace platform;

INT SetScrollPos(HWND hWnd, INT nBar, INT nPos, BOOL bRedraw) {
    Window* window = Find(hWnd);
    if (!window || nBar != SB_VERT) return 0;
    const INT previous = window->vscroll.pos;
    window->vscroll.pos = std::clamp<INT>(nPos, window->vscroll.min, std::max(window->vscroll.min, window->vscroll.max));
    // The bar lies outside the client area: redrawn, without asking the window to paint.
    if (bRedraw) Redraw(hWnd);
    return previous;
}

INT GetScrollPos(HWND hWnd, INT nBar) {
    Window* window = Find(hWnd);
    if (!window || nBar != SB_VERT) return 0;
    return window->vscroll.pos;
}

void SetScrollRange(HWND hWnd, INT nBar, INT nMinPos, INT nMaxPos, BOOL bRedraw) {
    Window* window = Find(hWnd);
    if (!window || nBar != SB_VERT) return;
    window->vscroll.min = nMinPos;
    window->vscroll.max = nMaxPos;
    window->vscroll.pos = std::clamp<INT>(window->vscroll.pos, nMinPos, std::max(nMinPos, nMaxPos));
    if (bRedraw) Redraw(hWnd);
}

void GetScrollRange(HWND hWnd, INT nBar, INT* lpMinPos, INT* lpMaxPos) {
    Window* window = Find(hWnd);
    if (!window || nBar != SB_VERT) return;
    if (lpMinPos) *lpMinPos = window->vscroll.min;
    if (lpMaxPos) *lpMaxPos = window->vscroll.max;
}
