// The list box: its items, one selected, the rows it shows, and the keys and clicks that
// move the selection, told to the parent when the box has LBS_NOTIFY.
#include "platform/controls/controls.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

int Count(const Window& window) { return static_cast<int>(window.list.items.size()); }

bool HasItem(const Window& window, int index) { return index >= 0 && index < Count(window); }

// An item's index in wParam: 16 bits with a sign, -1 standing for none.
int IndexIn(WPARAM wParam) { return static_cast<int16_t>(wParam); }

const std::string& ItemAt(const Window& window, int index) { return window.list.items[static_cast<size_t>(index)]; }

int VisibleRows(const Window& window) { return ListRows(ClientRectOf(window).bottom); }

// Selects an item (clamped to the list) and scrolls it into view; the parent hears of it
// when `notify` says so and the box has LBS_NOTIFY.
void ListSelect(HWND hWnd, Window& window, int index, bool notify) {
    const int count = Count(window);
    if (count == 0) return;
    index = std::clamp(index, 0, count - 1);
    window.list.selection = index;
    const int rows = VisibleRows(window);
    if (index < window.list.top) window.list.top = index;
    if (index >= window.list.top + rows) window.list.top = index - rows + 1;
    Invalidate(hWnd, false);
    if (notify && (window.style & LBS_NOTIFY)) Notify(hWnd, LBN_SELCHANGE);
}

// Moves the top row by `delta` items, no further than a full last page.
void ListScroll(HWND hWnd, Window& window, int delta) {
    const int highest = std::max(0, Count(window) - VisibleRows(window));
    window.list.top = std::clamp(window.list.top + delta, 0, highest);
    Invalidate(hWnd, false);
}

// Where a new item goes: at wParam for LB_INSERTSTRING (at the end when that is no item),
// in its place by name for LB_ADDSTRING to a sorted box, else at the end.
int InsertPlace(const Window& window, UINT message, WPARAM wParam, const char* text) {
    if (message == LB_INSERTSTRING) return HasItem(window, IndexIn(wParam)) ? IndexIn(wParam) : Count(window);
    if (!(window.style & LBS_SORT)) return Count(window);
    const std::vector<std::string>& items = window.list.items;
    auto place = std::upper_bound(items.begin(), items.end(), std::string(text),
                                  [](const std::string& a, const std::string& b) {
                                      return lstrcmpi(a.c_str(), b.c_str()) < 0;
                                  });
    return static_cast<int>(place - items.begin());
}

// ---- Messages ----------------------------------------------------------------------------

LRESULT OnAddString(HWND hWnd, Window& window, UINT message, WPARAM wParam, LPARAM lParam) {
    const char* text = static_cast<const char*>(FarPointerTarget(lParam));
    if (!text) return LB_ERR;
    const int at = InsertPlace(window, message, wParam, text);
    if (Count(window) >= LIST_MAX_ITEMS) return LB_ERRSPACE;
    ListState& list = window.list;
    list.items.insert(list.items.begin() + at, text);
    if (list.selection >= at) ++list.selection;
    Invalidate(hWnd, false);
    return at;
}

LRESULT OnDeleteString(HWND hWnd, Window& window, int index) {
    if (!HasItem(window, index)) return LB_ERR;
    ListState& list = window.list;
    list.items.erase(list.items.begin() + index);
    if (list.selection == index) list.selection = -1;
    if (list.selection > index) --list.selection;
    Invalidate(hWnd, false);
    return Count(window);
}

void OnResetContent(HWND hWnd, Window& window) {
    window.list.items.clear();
    window.list.selection = -1;
    window.list.top = 0;
    Invalidate(hWnd, false);
}

// The program's own choice: the parent is not told. No item (-1 among them) clears it.
LRESULT OnSetCurSel(HWND hWnd, Window& window, int index) {
    if (!HasItem(window, index)) {
        window.list.selection = -1;
        Invalidate(hWnd, false);
        return LB_ERR;
    }
    ListSelect(hWnd, window, index, false);
    return index;
}

// Copies the item into the caller's buffer, which the caller has made LB_GETTEXTLEN + 1 long.
LRESULT OnGetText(const Window& window, int index, LPARAM lParam) {
    char* buffer = static_cast<char*>(FarPointerTarget(lParam));
    if (!HasItem(window, index) || !buffer) return LB_ERR;
    const std::string& text = ItemAt(window, index);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<LRESULT>(text.size());
}

LRESULT OnGetTextLen(const Window& window, int index) {
    if (!HasItem(window, index)) return LB_ERR;
    return static_cast<LRESULT>(ItemAt(window, index).size());
}

// The first item after `start`, round the end and back to `start` itself, that begins with
// the text in any case. A start below 0 looks from the top.
LRESULT OnFindString(const Window& window, int start, LPARAM lParam) {
    const char* prefix = static_cast<const char*>(FarPointerTarget(lParam));
    if (!prefix) return LB_ERR;
    const int count = Count(window);
    const size_t length = std::strlen(prefix);
    start = std::max(start, -1);
    for (int step = 1; step <= count; ++step) {
        const int index = (start + step) % count;
        const std::string head = ItemAt(window, index).substr(0, length);
        if (lstrcmpi(head.c_str(), prefix) == 0) return index;
    }
    return LB_ERR;
}

// The list's own scroll bar: arrows at the ends, pages between.
void OnScrollBarClick(HWND hWnd, Window& window, int y) {
    const RECT client = ClientRectOf(window);
    const int rows = VisibleRows(window);
    if (y < SCROLLBAR_WIDTH) {
        ListScroll(hWnd, window, -1);
    } else if (y >= client.bottom - SCROLLBAR_WIDTH) {
        ListScroll(hWnd, window, 1);
    } else {
        ListScroll(hWnd, window, y < client.bottom / 2 ? -rows : rows);
    }
}

// A click takes the focus and selects the item under it; a double click then tells the
// parent LBN_DBLCLK. The second click of a double click is a click first: it may land on
// another entry.
void OnLButtonDown(HWND hWnd, UINT message, LPARAM lParam) {
    SetFocus(hWnd);
    Window* window = Find(hWnd);
    if (!window) return;
    const int y = MouseY(lParam);
    if (MouseX(lParam) >= ClientRectOf(*window).right && (window->style & WS_VSCROLL)) {
        OnScrollBarClick(hWnd, *window, y);
        return;
    }
    const int index = window->list.top + ListRowAt(y);
    if (!HasItem(*window, index)) return;
    if (window->list.selection != index) ListSelect(hWnd, *window, index, true);
    window = Find(hWnd);
    if (message == WM_LBUTTONDBLCLK && window && (window->style & LBS_NOTIFY)) Notify(hWnd, LBN_DBLCLK);
}

// The arrows, Page Up and Down, Home and End move the selection; the parent hears of it only
// when it moved.
void OnKeyDown(HWND hWnd, Window& window, WPARAM key) {
    const int rows = VisibleRows(window);
    const int count = Count(window);
    int target = window.list.selection;
    switch (key) {
    case VK_UP: target -= 1; break;
    case VK_DOWN: target += 1; break;
    case VK_PRIOR: target -= rows; break;
    case VK_NEXT: target += rows; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = count - 1; break;
    default: return;
    }
    if (count > 0 && std::clamp(target, 0, count - 1) != window.list.selection) ListSelect(hWnd, window, target, true);
}

// The focus coming (LBN_SETFOCUS) or going (LBN_KILLFOCUS): the focus frame is redrawn.
void OnFocus(HWND hWnd, const Window& window, WORD code) {
    if (window.style & LBS_NOTIFY) Notify(hWnd, code);
    Invalidate(hWnd, false);
}

}  // namespace

LRESULT CALLBACK ListProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Find(hWnd);
    if (!window) return 0;
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
        return OnAddString(hWnd, *window, message, wParam, lParam);
    case LB_DELETESTRING:
        return OnDeleteString(hWnd, *window, IndexIn(wParam));
    case LB_RESETCONTENT:
        OnResetContent(hWnd, *window);
        return 0;
    case LB_GETCOUNT:
        return Count(*window);
    case LB_SETCURSEL:
        return OnSetCurSel(hWnd, *window, IndexIn(wParam));
    case LB_GETCURSEL:
        return window->list.selection >= 0 ? window->list.selection : LB_ERR;
    case LB_GETTEXT:
        return OnGetText(*window, IndexIn(wParam), lParam);
    case LB_GETTEXTLEN:
        return OnGetTextLen(*window, IndexIn(wParam));
    case LB_GETTOPINDEX:
        return window->list.top;
    case LB_SETTOPINDEX:
        ListScroll(hWnd, *window, IndexIn(wParam) - window->list.top);
        return 0;
    case LB_FINDSTRING:
        return OnFindString(*window, IndexIn(wParam), lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnLButtonDown(hWnd, message, lParam);
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(hWnd, *window, wParam);
        return 0;
    case WM_SETFOCUS:
        OnFocus(hWnd, *window, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        OnFocus(hWnd, *window, LBN_KILLFOCUS);
        return 0;
    default:
        return DefWindowProc(hWnd, message, wParam, lParam);
    }
}

}  // namespace platform
