// The list box: its items, one selected, the rows it shows, and the keys and clicks that
// move the selection, told to the parent when the box has LBS_NOTIFY.
#include "platform/controls/controls.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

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

}  // namespace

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

}  // namespace platform
