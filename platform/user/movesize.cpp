// Moving and sizing a window by the keyboard, after Move or Size in its system menu: the
// arrows move the window (or the edge the first arrow picked) on the screen, Enter drops it
// there and Esc puts it back. The window hears of it once, when it is dropped.
#include "platform/core.h"

#include <algorithm>

namespace platform {

namespace {

constexpr int STEP = 8;  // pixels per arrow press

enum class Edge { NONE, LOW, HIGH };  // left or top; right or bottom

struct Tracking {
    HWND window = 0;
    bool sizing = false;
    Edge across = Edge::NONE;  // the left or right edge that moves
    Edge down = Edge::NONE;    // the top or bottom edge that moves
    bool ended = false;
    bool dropped = false;
    bool pointerSeen = false;  // the mouse has moved since the move began
    POINT pointer = {0, 0};    // where it was last, on screen
};

Tracking tracking;

void Show(RECT rect) {
    Window* window = Find(tracking.window);
    if (!window) return;
    window->trackRect = rect;
    SyncBackend(tracking.window);
    Redraw(tracking.window);
}

// The smallest window: its frame, its caption and room for the caption's boxes.
void Clamp(RECT* rect, const RECT& before) {
    Window* window = Find(tracking.window);
    if (!window) return;
    RECT insets;
    NonClientSize(window->style, true, &insets);
    const int minWidth = insets.left + insets.right + 3 * CAPTION_HEIGHT;
    const int minHeight = insets.top + insets.bottom;
    if (rect->right - rect->left < minWidth) {
        if (rect->left != before.left) rect->left = rect->right - minWidth;
        else rect->right = rect->left + minWidth;
    }
    if (rect->bottom - rect->top < minHeight) {
        if (rect->top != before.top) rect->top = rect->bottom - minHeight;
        else rect->bottom = rect->top + minHeight;
    }
}

void Arrow(WPARAM key) {
    Window* window = Find(tracking.window);
    if (!window) return;
    const bool horizontal = key == VK_LEFT || key == VK_RIGHT;
    const int delta = (key == VK_LEFT || key == VK_UP) ? -STEP : STEP;
    RECT rect = window->trackRect;
    const RECT before = rect;
    if (!tracking.sizing) {
        if (horizontal) {
            rect.left += delta;
            rect.right += delta;
        } else {
            rect.top += delta;
            rect.bottom += delta;
        }
        Show(rect);
        return;
    }
    // The first arrow along a direction picks the edge that the following ones move.
    Edge& edge = horizontal ? tracking.across : tracking.down;
    if (edge == Edge::NONE) {
        edge = delta < 0 ? Edge::LOW : Edge::HIGH;
        return;
    }
    INT& side = horizontal ? (edge == Edge::LOW ? rect.left : rect.right) : (edge == Edge::LOW ? rect.top : rect.bottom);
    side += delta;
    Clamp(&rect, before);
    Show(rect);
}

// The mouse moves the window, or the edges the arrows picked, by as much as it moved.
void Pointer(HWND tracker, LPARAM lParam) {
    Window* window = Find(tracking.window);
    if (!window) return;
    POINT at = MousePoint(lParam);
    ClientToScreen(tracker, &at);
    const bool first = !tracking.pointerSeen;
    const int dx = at.x - tracking.pointer.x;
    const int dy = at.y - tracking.pointer.y;
    tracking.pointerSeen = true;
    tracking.pointer = at;
    if (first || (dx == 0 && dy == 0)) return;
    RECT rect = window->trackRect;
    const RECT before = rect;
    if (!tracking.sizing) {
        rect.left += dx;
        rect.right += dx;
        rect.top += dy;
        rect.bottom += dy;
    } else {
        if (tracking.across == Edge::LOW) rect.left += dx;
        if (tracking.across == Edge::HIGH) rect.right += dx;
        if (tracking.down == Edge::LOW) rect.top += dy;
        if (tracking.down == Edge::HIGH) rect.bottom += dy;
        Clamp(&rect, before);
    }
    Show(rect);
}

LRESULT CALLBACK TrackerProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        switch (wParam) {
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            Arrow(wParam);
            break;
        case VK_RETURN:
            tracking.dropped = true;
            tracking.ended = true;
            break;
        case VK_ESCAPE:
            tracking.ended = true;
            break;
        default:
            break;
        }
        return 0;
    case WM_MOUSEMOVE:
        Pointer(hWnd, lParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        // A click drops the window where it stands.
        tracking.dropped = true;
        tracking.ended = true;
        return 0;
    case WM_CANCELMODE:
        tracking.ended = true;
        return 0;
    default:
        return DefWindowProc(hWnd, message, wParam, lParam);
    }
}

bool TrackingEnded(HWND) { return tracking.ended; }

}  // namespace

void TrackMoveSize(HWND handle, bool sizing) {
    Window* window = Find(handle);
    if (!window || window->parent || window->iconic || InputOwner() || tracking.window) return;
    if (sizing && !(window->style & WS_THICKFRAME)) return;

    // An invisible window of its own takes the keys while the outline moves.
    CreateParams params;
    params.className = "#tracker";
    params.style = WS_POPUP;
    params.owner = handle;
    params.proc = TrackerProc;
    const HWND tracker = CreateWindowInternal(params);
    if (!tracker) return;
    tracking = Tracking{};
    tracking.window = handle;
    tracking.sizing = sizing;
    window = Find(handle);
    window->tracking = true;
    window->trackRect = window->rect;

    RunInputLoop(tracker, TrackingEnded);

    const bool dropped = tracking.dropped;
    tracking = Tracking{};
    if (Find(tracker)) DestroyWindow(tracker);
    window = Find(handle);
    if (!window) return;
    window->tracking = false;
    const RECT rect = window->trackRect;
    if (dropped && SetWindowRectInternal(handle, rect, true)) return;
    SyncBackend(handle);
    Redraw(handle);
}

}  // namespace platform
