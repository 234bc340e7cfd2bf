// A window's own vertical scroll bar: the mouse on its arrows, pages and thumb becomes
// WM_VSCROLL; the thumb can be dragged; and the services that set and read its range and
// position.
#include "platform/core.h"

#include <algorithm>

namespace platform {

namespace {

HWND scrollDragWindow = 0;   // a window whose scroll bar thumb is being dragged
int scrollDragY = 0;         // where the dragged thumb's middle is, on screen
int scrollDragGrab = 0;      // how far below the thumb's middle the mouse holds it
int scrollDragPosition = 0;  // the position the dragged thumb stands for

// Where a point lies on a window's own vertical scroll bar.
enum class BarPart { NONE, ARROW_UP, PAGE_UP, THUMB, PAGE_DOWN, ARROW_DOWN };

// The bar on screen, and its thumb where the position puts it.
struct BarGeometry {
    int left, top, right, bottom;
    int thumbTop, thumbBottom;
    int Height() const { return bottom - top; }
};

int Range(const Window& window) { return window.vscroll.max - window.vscroll.min; }

BarGeometry Geometry(const Window& window) {
    const RECT client = ClientOnScreen(window);
    BarGeometry g;
    g.left = client.right;
    g.top = client.top;
    g.right = client.right + SCROLLBAR_WIDTH;
    g.bottom = client.bottom;
    const int position = window.vscroll.pos - window.vscroll.min;
    g.thumbTop = g.top + SCROLLBAR_WIDTH + ThumbOffset(g.Height(), position, Range(window));
    g.thumbBottom = g.thumbTop + SCROLLBAR_WIDTH;
    return g;
}

// How far below the top arrow a thumb whose middle is at screen row `middle` has its top.
int TrackOffset(const BarGeometry& g, int middle) { return middle - g.top - SCROLLBAR_WIDTH - SCROLLBAR_WIDTH / 2; }

BarPart PartAt(const Window& window, POINT screen) {
    const BarGeometry g = Geometry(window);
    if (screen.x < g.left || screen.x >= g.right || screen.y < g.top || screen.y >= g.bottom) return BarPart::NONE;
    if (screen.y < g.top + SCROLLBAR_WIDTH) return BarPart::ARROW_UP;
    if (screen.y >= g.bottom - SCROLLBAR_WIDTH) return BarPart::ARROW_DOWN;
    if (screen.y < g.thumbTop) return BarPart::PAGE_UP;
    if (screen.y >= g.thumbBottom) return BarPart::PAGE_DOWN;
    return BarPart::THUMB;
}

// The position a thumb whose middle is at screen row `middle` stands for, within the range.
int PositionAt(const Window& window, int middle) {
    const BarGeometry g = Geometry(window);
    const int range = Range(window);
    if (ThumbTrack(g.Height()) <= 0 || range <= 0) return window.vscroll.min;
    const int position = window.vscroll.min + ThumbStep(g.Height(), TrackOffset(g, middle), range);
    return std::clamp(position, window.vscroll.min, window.vscroll.max);
}

// The mouse lets go of the dragged thumb: the window hears where, and that the scroll ended.
void DropThumb(HWND top, const Window& window, POINT screen) {
    scrollDragWindow = 0;
    const int position = PositionAt(window, screen.y - scrollDragGrab);
    SendMessage(top, WM_VSCROLL, SB_THUMBPOSITION, MAKELONG(position, 0));
    SendMessage(top, WM_VSCROLL, SB_ENDSCROLL, 0);
}

// The mouse takes hold of the thumb, which follows it from there on.
void GrabThumb(HWND top, const Window& window, POINT screen) {
    const BarGeometry g = Geometry(window);
    scrollDragWindow = top;
    scrollDragY = (g.thumbTop + g.thumbBottom) / 2;
    scrollDragGrab = screen.y - scrollDragY;
    scrollDragPosition = window.vscroll.pos;
    SendMessage(top, WM_VSCROLL, SB_THUMBTRACK, MAKELONG(scrollDragPosition, 0));
}

}  // namespace

bool ScrollBarMouse(POINT screen, bool down) {
    const HWND top = (!down && Find(scrollDragWindow)) ? scrollDragWindow : WindowAt(screen);
    Window* window = Find(top);
    if (!window || !IsReallyEnabled(top)) return false;
    if (!down && scrollDragWindow == top) {
        DropThumb(top, *window, screen);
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
    case BarPart::THUMB: GrabThumb(top, *window, screen); break;
    case BarPart::NONE: break;
    }
    return true;
}

bool ScrollBarDrag(POINT screen) {
    Window* window = Find(scrollDragWindow);
    if (!window) return false;
    // The thumb keeps the place where the mouse took hold of it.
    scrollDragY = screen.y - scrollDragGrab;
    CurrentBackend().Invalidate(scrollDragWindow);
    // The window hears each new place of the thumb, to follow it or to wait for the release.
    const int position = PositionAt(*window, scrollDragY);
    if (position == scrollDragPosition) return true;
    scrollDragPosition = position;
    SendMessage(scrollDragWindow, WM_VSCROLL, SB_THUMBTRACK, MAKELONG(position, 0));
    return true;
}

bool DraggedThumb(HWND window, int* offset) {
    Window* dragged = Find(window);
    if (!dragged || window != scrollDragWindow) return false;
    const BarGeometry g = Geometry(*dragged);
    *offset = std::clamp(TrackOffset(g, scrollDragY), 0, std::max(0, ThumbTrack(g.Height())));
    return true;
}

}  // namespace platform

using namespace platform;

INT SetScrollPos(HWND hWnd, INT nBar, INT nPos, BOOL bRedraw) {
    Window* window = Find(hWnd);
    if (!window || nBar != SB_VERT) return 0;
    const int previous = window->vscroll.pos;
    const int highest = std::max(window->vscroll.min, window->vscroll.max);
    window->vscroll.pos = std::clamp<int>(nPos, window->vscroll.min, highest);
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
    window->vscroll.pos = std::clamp<int>(window->vscroll.pos, nMinPos, std::max(nMinPos, nMaxPos));
    if (bRedraw) Redraw(hWnd);
}

void GetScrollRange(HWND hWnd, INT nBar, INT* lpMinPos, INT* lpMaxPos) {
    Window* window = Find(hWnd);
    if (!window || nBar != SB_VERT) return;
    if (lpMinPos) *lpMinPos = window->vscroll.min;
    if (lpMaxPos) *lpMaxPos = window->vscroll.max;
}
