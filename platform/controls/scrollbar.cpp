// A window's own vertical scroll bar: the mouse on its arrows, pages and thumb becomes
// WM_VSCROLL; the thumb can be dragged; and the services that set and read its range and
// position.
#include "platform/core.h"

#include <algorithm>

namespace platform {

namespace {

HWND scrollDragWindow = 0;  // a window whose scroll bar thumb is being dragged
INT scrollDragY = 0;        // where the dragged thumb's middle is, on screen
INT scrollDragGrab = 0;     // how far below the thumb's middle the mouse holds it
INT scrollDragPosition = 0;  // the position the dragged thumb stands for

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
