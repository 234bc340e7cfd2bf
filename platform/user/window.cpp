// Windows: creating and destroying them, placing, showing, minimising, their text, the
// focus and the active window, and what a window does by default.
#include "platform/core.h"

#include <algorithm>
#include <cstring>

#include "platform/user/resource.h"

namespace platform {

namespace {

// These may still hold handles of destroyed windows. GetFocus, ActiveWindow and CaptureWindow
// check them with Find before returning them.
HWND focusWindow = 0;
HWND activeWindow = 0;
HWND captureWindow = 0;

bool IsTopLevel(const Window& window) { return window.parent == 0; }

RECT Offset(const RECT& rect, int dx, int dy) {
    return MakeRect(rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy);
}

// Where a minimised window's icon sits: the bottom left of the screen.
RECT IconRect() { return MakeRect(8, SCREEN_HEIGHT - ICON_SIZE - 24, 8 + ICON_SIZE, SCREEN_HEIGHT - 24); }

}  // namespace

// Fills the left, top, right and bottom widths of the non-client area. Child windows get no frame
// or caption, only a vertical scroll bar on the right. For a top-level window with WS_CAPTION,
// WS_THICKFRAME and WS_VSCROLL, the insets are THICK_FRAME, THICK_FRAME + CAPTION_HEIGHT,
// THICK_FRAME + SCROLLBAR_WIDTH and THICK_FRAME.
void NonClientSize(DWORD style, bool topLevel, RECT* insets) {
    int frame = 0;
    int caption = 0;
    if (topLevel) {
        if (style & WS_THICKFRAME) {
            frame = THICK_FRAME;
        } else if ((style & DS_MODALFRAME) || (style & WS_CAPTION) == WS_DLGFRAME) {
            frame = DIALOG_FRAME;
        } else if (style & WS_BORDER) {
            frame = 1;
        }
        // A caption needs both bits of WS_CAPTION. WS_DLGFRAME alone gives a frame with no
        // caption.
        if ((style & WS_CAPTION) == WS_CAPTION) caption = CAPTION_HEIGHT;
    }
    const int scrollBar = (style & WS_VSCROLL) ? SCROLLBAR_WIDTH : 0;
    *insets = MakeRect(frame, frame + caption, frame + scrollBar, frame);
}

// Client coordinates always start at 0,0. The size is the outer rectangle less the insets, clamped
// so that it never goes negative.
RECT ClientRectOf(const Window& window) {
    RECT insets;
    NonClientSize(window.style, IsTopLevel(window), &insets);
    return MakeRect(0, 0, std::max(0, window.rect.right - window.rect.left - insets.left - insets.right),
                    std::max(0, window.rect.bottom - window.rect.top - insets.top - insets.bottom));
}

// A child's rect is stored relative to its parent's client area, so this recurses up through
// ClientOnScreen. If the parent cannot be found, the stored rect is returned unchanged.
RECT WindowOnScreen(const Window& window) {
    if (IsTopLevel(window)) return window.rect;
    Window* parent = Find(window.parent);
    if (!parent) return window.rect;
    RECT parentClient = ClientOnScreen(*parent);
    return Offset(window.rect, parentClient.left, parentClient.top);
}

RECT ClientOnScreen(const Window& window) {
    RECT outer = WindowOnScreen(window);
    RECT insets;
    NonClientSize(window.style, IsTopLevel(window), &insets);
    RECT client = ClientRectOf(window);
    return Offset(client, outer.left + insets.left, outer.top + insets.top);
}

// Returns 0 for an unknown handle, and also when any parent in the chain can no longer be found.
HWND TopLevelOf(HWND handle) {
    Window* window = Find(handle);
    while (window && window->parent) window = Find(window->parent);
    return window ? window->handle : 0;
}

// Only strict descendants count, so a window is not its own descendant. Callers that also want the
// window itself test equality separately.
bool IsDescendant(HWND ancestor, HWND handle) {
    Window* window = Find(handle);
    while (window && window->parent) {
        if (window->parent == ancestor) return true;
        window = Find(window->parent);
    }
    return false;
}

// True only if the window exists and it and every ancestor it can reach are visible.
bool IsReallyVisible(HWND handle) {
    for (Window* window = Find(handle); window; window = Find(window->parent)) {
        if (!window->visible) return false;
    }
    return Find(handle) != nullptr;
}

bool IsReallyEnabled(HWND handle) {
    for (Window* window = Find(handle); window; window = Find(window->parent)) {
        if (!window->enabled) return false;
    }
    return Find(handle) != nullptr;
}

// Only top-level windows are reported to the backend. A minimised window is reported at its icon
// place, a window being moved or sized at trackRect, and any other at its rect.
void SyncBackend(HWND handle) {
    Window* window = Find(handle);
    if (!window || !IsTopLevel(*window)) return;
    TopLevelState state;
    state.window = handle;
    state.title = window->text;
    state.rect = window->iconic ? IconRect() : window->tracking ? window->trackRect : window->rect;
    state.popup = window->className == "#32768";
    state.tracking = window->tracking;
    state.visible = window->visible;
    state.iconic = window->iconic;
    state.topmost = window->topmost;
    state.active = activeWindow == handle;
    CurrentBackend().SyncTopLevel(state);
}

// The erase request accumulates: once it is set, a later call without erase does not clear it.
// Repainting is requested from the backend for the whole top-level window.
void Invalidate(HWND handle, bool erase) {
    Window* window = Find(handle);
    if (!window) return;
    window->updatePending = true;
    window->erasePending = window->erasePending || erase;
    HWND top = TopLevelOf(handle);
    if (top) CurrentBackend().Invalidate(top);
}

// For a child, x, y, width and height give the outer rectangle relative to the parent's client
// area. For a top-level window they give the client area on screen, and the frame is grown around
// it. With WS_CAPTION at 100,100 and size 200x150, the frame is 1 (from WS_BORDER), so rect
// becomes 99, 99 - CAPTION_HEIGHT, 301, 251.
HWND CreateWindowInternal(const CreateParams& params) {
    Window* window = NewWindow();
    window->className = params.className;
    window->text = params.text ? params.text : "";
    window->style = params.style;
    window->id = static_cast<INT>(params.id);
    window->parent = params.parent;
    window->owner = params.owner;
    // Without an explicit procedure, the window gets the one chosen for its class name.
    window->proc = params.proc ? params.proc : ControlProc(window->className);
    // The window stays hidden through WM_CREATE even with WS_VISIBLE. It is only marked visible
    // afterwards, and no WM_SHOWWINDOW is sent for that.
    window->visible = false;
    window->enabled = !(params.style & WS_DISABLED);
    window->vscroll.present = (params.style & WS_VSCROLL) != 0;
    const HWND handle = window->handle;
    if (params.parent) {
        window->rect = MakeRect(params.x, params.y, params.x + params.width, params.y + params.height);
        Window* parent = Find(params.parent);
        if (parent) parent->children.push_back(handle);
    } else {
        RECT insets;
        NonClientSize(params.style, true, &insets);
        window->rect = MakeRect(params.x - insets.left, params.y - insets.top, params.x + params.width + insets.right,
                                params.y + params.height + insets.bottom);
        window->normalRect = window->rect;
        BringToTop(handle);
    }
    Deliver(handle, WM_CREATE, 0, 0, Delivery::SENT);
    // A WM_CREATE handler may destroy the window, so it is looked up again, and a destroyed window
    // makes creation return 0.
    window = Find(handle);
    if (!window) return 0;
    if (params.style & WS_VISIBLE) window->visible = true;
    if (!params.parent) SyncBackend(handle);
    return handle;
}

namespace {

// A window created hidden and never moved or sized since hears its size and place when it
// is first shown, so that it can take note of them as of any later move.
void TellFirstPlace(HWND handle) {
    // sizeSent is set before sending, so a ShowWindow made from inside the WM_SIZE handler does
    // not start this again.
    Window* window = Find(handle);
    if (!window) return;
    window->sizeSent = true;
    const RECT client = ClientRectOf(*window);
    Deliver(handle, WM_SIZE, SIZE_RESTORED, MAKELONG(client.right, client.bottom), Delivery::SENT);
    window = Find(handle);
    if (!window || window->iconic) return;
    // For a top-level window WM_MOVE carries the client origin on screen. For a child it carries
    // its outer corner relative to the parent.
    const RECT place = IsTopLevel(*window) ? ClientOnScreen(*window) : window->rect;
    Deliver(handle, WM_MOVE, 0, MAKELONG(place.left, place.top), Delivery::SENT);
}

}  // namespace

HWND ActiveWindow() { return Find(activeWindow) ? activeWindow : 0; }

// Deactivation runs first: the old window's focused descendant is kept in lastFocus, and
// activeWindow is 0 while it hears WM_ACTIVATE, so it is reported as inactive. Passing 0 or an
// unknown handle only deactivates. Afterwards the new window comes to the top, hears WM_ACTIVATE
// with wParam 1, and gets the focus unless the focus already lies inside it.
void Activate(HWND handle) {
    if (handle == activeWindow && Find(handle)) return;
    // Another window taking the activation (a box the alarm brings) ends a menu or a move.
    if (const HWND holder = InputOwner()) {
        SetInputOwner(0);
        Deliver(holder, WM_CANCELMODE, 0, 0, Delivery::SENT);
    }
    HWND previous = activeWindow;
    if (Window* old = Find(previous)) {
        if (focusWindow && (focusWindow == previous || IsDescendant(previous, focusWindow))) {
            old->lastFocus = focusWindow;
        }
        activeWindow = 0;
        Deliver(previous, WM_ACTIVATE, 0, MAKELONG(handle, 0), Delivery::SENT);
        SyncBackend(previous);
    }
    activeWindow = Find(handle) ? handle : 0;
    if (!activeWindow) return;
    BringToTop(handle);
    Deliver(handle, WM_ACTIVATE, 1, MAKELONG(previous, 0), Delivery::SENT);
    Window* window = Find(handle);
    // The WM_ACTIVATE handler may have activated something else or moved the focus, so both are
    // checked again.
    if (window && activeWindow == handle && !(focusWindow && IsDescendant(handle, focusWindow))) {
        // A window without a dialog manager of its own takes the focus itself.
        if (window->className != "#32770") SetFocus(handle);
    }
    SyncBackend(handle);
}

// First shrinks the size to the screen, then slides the rectangle inside it. On a 640x480 screen,
// 600,-20,800,100 keeps its 200x120 size; left becomes min(600, 440) = 440 and top becomes max(0,
// -20) = 0, giving 440,0,640,120.
RECT PlaceOnScreen(RECT outer) {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    const int width = std::min(outer.right - outer.left, screenWidth);
    const int height = std::min(outer.bottom - outer.top, screenHeight);
    const int left = std::max(0, std::min<int>(outer.left, screenWidth - width));
    const int top = std::max(0, std::min<int>(outer.top, screenHeight - height));
    return MakeRect(left, top, left + width, top + height);
}

// Half-open: the right and bottom edges lie outside.
bool RectContains(const RECT& rect, POINT point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

void SetCaptureWindow(HWND window) { captureWindow = window; }
HWND CaptureWindow() { return Find(captureWindow) ? captureWindow : 0; }
void ReleaseCaptureWindow() { captureWindow = 0; }

// The last handle in TopLevelWindows is taken as the topmost, so the search runs from the end. A
// minimised window is hit-tested at its icon place. Children are not searched here.
HWND WindowAt(POINT screen) {
    std::vector<HWND> order = TopLevelWindows();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Window* window = Find(*it);
        if (!window || !window->visible) continue;
        RECT rect = window->iconic ? IconRect() : window->rect;
        if (RectContains(rect, screen)) return *it;
    }
    return 0;
}

// Returns the deepest visible child under the point, or 0 when the point lies on the parent
// itself.
HWND ChildAt(HWND parentHandle, POINT screen) {
    Window* parent = Find(parentHandle);
    if (!parent) return 0;
    // Later children lie above earlier ones.
    for (auto it = parent->children.rbegin(); it != parent->children.rend(); ++it) {
        Window* child = Find(*it);
        if (!child || !child->visible) continue;
        if (RectContains(WindowOnScreen(*child), screen)) {
            HWND deeper = ChildAt(*it, screen);
            return deeper ? deeper : *it;
        }
    }
    return 0;
}

// Returns true only when the position or size changed. The backend is synced even when nothing
// changed. A child's move invalidates its parent, since the area it left must be repainted. With
// sendMessages false, the state changes but no WM_SIZE or WM_MOVE is sent.
bool SetWindowRectInternal(HWND handle, RECT rect, bool sendMessages) {
    Window* window = Find(handle);
    if (!window) return false;
    const RECT old = window->rect;
    const bool moved = old.left != rect.left || old.top != rect.top;
    const bool sized = (old.right - old.left) != (rect.right - rect.left) ||
                       (old.bottom - old.top) != (rect.bottom - rect.top);
    window->rect = rect;
    if (IsTopLevel(*window) && !window->iconic) window->normalRect = rect;
    if (IsTopLevel(*window)) SyncBackend(handle);
    if (!moved && !sized) return false;
    if (sized) Invalidate(handle, true);
    if (!window->parent) CurrentBackend().Invalidate(handle);
    if (window->parent) Invalidate(window->parent, true);
    if (!sendMessages) return true;
    if (sized) {
        RECT client = ClientRectOf(*window);
        window->sizeSent = true;
        Deliver(handle, WM_SIZE, SIZE_RESTORED, MAKELONG(client.right, client.bottom), Delivery::SENT);
    }
    // The WM_SIZE handler may have destroyed the window.
    window = Find(handle);
    if (moved && window) {
        RECT client = IsTopLevel(*window) ? ClientOnScreen(*window) : window->rect;
        Deliver(handle, WM_MOVE, 0, MAKELONG(client.left, client.top), Delivery::SENT);
    }
    return true;
}

// Asks the backend to repaint the top-level window without marking anything pending, as needed
// after a focus change.
void Redraw(HWND handle) {
    const HWND top = TopLevelOf(handle);
    if (top) CurrentBackend().Invalidate(top);
}

// Subsystems are reset before the windows, and the three global handles are cleared last.
void ResetCore() {
    ResetQueue();
    ResetTimers();
    ResetHooks();
    ResetPaint();
    ResetDrops();
    ResetWindows();
    focusWindow = activeWindow = captureWindow = 0;
}

}  // namespace platform

using namespace platform;

BOOL IsWindow(HWND hWnd) { return Find(hWnd) != nullptr; }

// Returns whether the window was visible before. Every command not listed, such as SW_SHOWNA,
// simply makes the window visible. A top-level window is activated unless the command is SW_HIDE
// or one of the no-activate forms, and this happens even when it was already visible.
BOOL ShowWindow(HWND hWnd, INT nCmdShow) {
    Window* window = Find(hWnd);
    if (!window) return FALSE;
    const BOOL wasVisible = window->visible;
    switch (nCmdShow) {
    case SW_HIDE:
        // Hiding a window that is already hidden sends nothing.
        if (!window->visible) return wasVisible;
        window->visible = false;
        if (focusWindow && (focusWindow == hWnd || IsDescendant(hWnd, focusWindow))) {
            focusWindow = 0;
        }
        if (window->parent) Invalidate(window->parent, true);
        Deliver(hWnd, WM_SHOWWINDOW, FALSE, 0, Delivery::SENT);
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        window->visible = true;
        // CloseWindow ignores child windows, so a minimise command only shows a child.
        if (!window->iconic) CloseWindow(hWnd);
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        window->visible = true;
        // Restoring puts back the rectangle saved when the window was minimised.
        if (window->iconic) {
            window->iconic = false;
            window->rect = window->normalRect;
            RECT client = ClientRectOf(*window);
            Invalidate(hWnd, true);
            Deliver(hWnd, WM_SIZE, SIZE_RESTORED, MAKELONG(client.right, client.bottom), Delivery::SENT);
        }
        break;
    default:
        window->visible = true;
        break;
    }
    window = Find(hWnd);
    if (!window) return wasVisible;
    if (window->visible && !wasVisible) {
        Deliver(hWnd, WM_SHOWWINDOW, TRUE, 0, Delivery::SENT);
        Invalidate(hWnd, true);
        window = Find(hWnd);
        // A window first shown without ever having been sized hears WM_SIZE and WM_MOVE now.
        if (window && !window->sizeSent) TellFirstPlace(hWnd);
        window = Find(hWnd);
        if (!window) return wasVisible;
    }
    if (!window->parent) {
        if (window->visible && nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE &&
            nCmdShow != SW_SHOWMINNOACTIVE && nCmdShow != SW_HIDE) {
            Activate(hWnd);
        }
        SyncBackend(hWnd);
    } else {
        Invalidate(hWnd, true);
    }
    return wasVisible;
}

// Sends WM_PAINT directly, and only when an update is pending and the window is visible.
void UpdateWindow(HWND hWnd) {
    Window* window = Find(hWnd);
    if (window && window->updatePending && window->visible) Deliver(hWnd, WM_PAINT, 0, 0, Delivery::SENT);
}

// Width and height are those of the outer rectangle.
void MoveWindow(HWND hWnd, INT X, INT Y, INT nWidth, INT nHeight, BOOL bRepaint) {
    Window* window = Find(hWnd);
    if (!window) return;
    const RECT rect = MakeRect(X, Y, X + nWidth, Y + nHeight);
    if (window->iconic) {
        // A minimised window keeps the new rectangle for when it is restored.
        window->normalRect = rect;
        return;
    }
    const bool changed = SetWindowRectInternal(hWnd, rect, true);
    if (bRepaint && changed && Find(hWnd)) UpdateWindow(hWnd);
}

// Z-order changes apply only to top-level windows. SWP_NOMOVE keeps the old corner and SWP_NOSIZE
// keeps the old size. For example, flags SWP_NOSIZE with X=10, Y=20 on a 200x100 window give
// 10,20,210,120. Showing uses SW_SHOWNA, so it never activates.
void SetWindowPos(HWND hWnd, HWND hWndInsertAfter, INT X, INT Y, INT cx, INT cy, UINT uFlags) {
    Window* window = Find(hWnd);
    if (!window) return;
    if (!(uFlags & SWP_NOZORDER) && !window->parent) {
        if (hWndInsertAfter == HWND_TOPMOST) window->topmost = true;
        if (hWndInsertAfter == HWND_NOTOPMOST) window->topmost = false;
        BringToTop(hWnd);
    }
    // For a minimised window, the saved restore rectangle is edited instead of the current one.
    RECT rect = window->iconic ? window->normalRect : window->rect;
    if (!(uFlags & SWP_NOMOVE)) {
        rect = MakeRect(X, Y, X + rect.right - rect.left, Y + rect.bottom - rect.top);
    }
    if (!(uFlags & SWP_NOSIZE)) rect = MakeRect(rect.left, rect.top, rect.left + cx, rect.top + cy);
    if (window->iconic) {
        window->normalRect = rect;
    } else {
        SetWindowRectInternal(hWnd, rect, true);
    }
    window = Find(hWnd);
    if (!window) return;
    if ((uFlags & SWP_SHOWWINDOW) && !window->visible) ShowWindow(hWnd, SW_SHOWNA);
    if ((uFlags & SWP_HIDEWINDOW) && window->visible) ShowWindow(hWnd, SW_HIDE);
    SyncBackend(hWnd);
}

// Children are reported in screen coordinates, not relative to their parent.
void GetWindowRect(HWND hWnd, RECT* lpRect) {
    Window* window = Find(hWnd);
    if (!window || !lpRect) return;
    *lpRect = window->iconic ? IconRect() : WindowOnScreen(*window);
}

void GetClientRect(HWND hWnd, RECT* lpRect) {
    Window* window = Find(hWnd);
    if (!window || !lpRect) return;
    *lpRect = window->iconic ? RECT{0, 0, ICON_SIZE, ICON_SIZE} : ClientRectOf(*window);
}

void ClientToScreen(HWND hWnd, POINT* lpPoint) {
    Window* window = Find(hWnd);
    if (!window || !lpPoint) return;
    RECT client = ClientOnScreen(*window);
    lpPoint->x = static_cast<INT>(lpPoint->x + client.left);
    lpPoint->y = static_cast<INT>(lpPoint->y + client.top);
}

void ScreenToClient(HWND hWnd, POINT* lpPoint) {
    Window* window = Find(hWnd);
    if (!window || !lpPoint) return;
    RECT client = ClientOnScreen(*window);
    lpPoint->x = static_cast<INT>(lpPoint->x - client.left);
    lpPoint->y = static_cast<INT>(lpPoint->y - client.top);
}

BOOL IsIconic(HWND hWnd) {
    Window* window = Find(hWnd);
    return window && window->iconic;
}

BOOL IsWindowEnabled(HWND hWnd) { return IsReallyEnabled(hWnd); }

// Returns whether the window was disabled before. When the state does not change, no WM_ENABLE is
// sent. Disabling drops the focus if it lies in this window or below it.
BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
    Window* window = Find(hWnd);
    if (!window) return FALSE;
    const BOOL wasDisabled = !window->enabled;
    if (window->enabled == (bEnable != 0)) return wasDisabled;
    window->enabled = bEnable != 0;
    if (!window->enabled && focusWindow && (focusWindow == hWnd || IsDescendant(hWnd, focusWindow))) {
        focusWindow = 0;
    }
    Deliver(hWnd, WM_ENABLE, bEnable ? 1 : 0, 0, Delivery::SENT);
    Invalidate(hWnd, true);
    return wasDisabled;
}

// Minimises top-level windows only. The rectangle is saved for SW_RESTORE. sizeSent is set so that
// a later first show does not send its own WM_SIZE. The WM_SIZE sent here gives the icon size.
void CloseWindow(HWND hWnd) {
    Window* window = Find(hWnd);
    if (!window || window->parent || window->iconic) return;
    window->normalRect = window->rect;
    window->iconic = true;
    window->sizeSent = true;
    if (focusWindow && IsDescendant(hWnd, focusWindow)) focusWindow = 0;
    Deliver(hWnd, WM_SIZE, SIZE_MINIMIZED, MAKELONG(ICON_SIZE, ICON_SIZE), Delivery::SENT);
    Invalidate(hWnd, true);
    SyncBackend(hWnd);
}

// The destroying flag stops a second pass through the same window. Each window hears WM_DESTROY
// before its children, and WM_NCDESTROY after all of them. The children list is copied because
// handlers may change it.
static void DestroyTree(HWND hWnd) {
    Window* window = Find(hWnd);
    if (!window || window->destroying) return;
    window->destroying = true;
    Deliver(hWnd, WM_DESTROY, 0, 0, Delivery::SENT);
    window = Find(hWnd);
    if (!window) return;
    std::vector<HWND> children = window->children;
    for (HWND child : children) DestroyTree(child);
    KillTimersOf(hWnd);
    if (focusWindow == hWnd) focusWindow = 0;
    if (captureWindow == hWnd) captureWindow = 0;
    Deliver(hWnd, WM_NCDESTROY, 0, 0, Delivery::SENT);
}

// Owned top-level windows are destroyed first, then the tree gets its messages. The window is then
// unlinked from its parent, and every handle left in the subtree is gathered before any is freed,
// so Find still works while gathering. If the window was active, activation passes to its owner,
// or else to the topmost visible, enabled top-level window.
BOOL DestroyWindow(HWND hWnd) {
    Window* window = Find(hWnd);
    if (!window) return FALSE;
    const bool topLevel = window->parent == 0;
    const HWND parent = window->parent;
    const HWND owner = window->owner;
    // Owned windows go first, as Windows destroys them with their owner.
    if (topLevel) {
        for (HWND other : TopLevelWindows()) {
            Window* owned = Find(other);
            if (owned && owned->owner == hWnd) DestroyWindow(other);
        }
    }
    DestroyTree(hWnd);
    if (Window* p = Find(parent)) {
        p->children.erase(std::remove(p->children.begin(), p->children.end(), hWnd), p->children.end());
        Invalidate(parent, true);
    }
    std::vector<HWND> gone;
    std::vector<HWND> pending = {hWnd};
    while (!pending.empty()) {
        HWND next = pending.back();
        pending.pop_back();
        gone.push_back(next);
        // The children are read after the messages, so children added by handlers are freed too.
        if (Window* w = Find(next)) pending.insert(pending.end(), w->children.begin(), w->children.end());
    }
    const bool wasActive = activeWindow == hWnd;
    for (HWND handle : gone) FreeWindow(handle);
    if (topLevel) {
        CurrentBackend().DestroyTopLevel(hWnd);
        if (wasActive) {
            activeWindow = 0;
            HWND next = Find(owner) ? owner : 0;
            if (!next) {
                std::vector<HWND> order = TopLevelWindows();
                for (auto it = order.rbegin(); it != order.rend(); ++it) {
                    Window* w = Find(*it);
                    if (w && w->visible && w->enabled) {
                        next = *it;
                        break;
                    }
                }
            }
            if (next) Activate(next);
        }
    }
    return TRUE;
}

// Goes through the window procedure, so a procedure can handle or refuse the change. A null string
// is sent as empty text.
void SetWindowText(HWND hWnd, LPCSTR lpString) {
    if (!Find(hWnd)) return;
    SendMessage(hWnd, WM_SETTEXT, 0, MakeFarPointer(lpString ? lpString : ""));
}

// nMaxCount counts the terminating zero.
INT GetWindowText(HWND hWnd, LPSTR lpString, INT nMaxCount) {
    if (!Find(hWnd) || !lpString || nMaxCount <= 0) return 0;
    return static_cast<INT>(SendMessage(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), MakeFarPointer(lpString)));
}

INT GetWindowTextLength(HWND hWnd) {
    if (!Find(hWnd)) return 0;
    return static_cast<INT>(SendMessage(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

// Returns the previous focus and changes nothing when the target is unknown or not enabled through
// its ancestors. While a modal window is active, a control in another top-level window is only
// remembered in lastFocus. focusWindow is 0 while WM_KILLFOCUS is sent. SetFocus(0) removes the
// focus.
HWND SetFocus(HWND hWnd) {
    const HWND previous = Find(focusWindow) ? focusWindow : 0;
    if (hWnd == previous) return previous;
    if (hWnd) {
        Window* window = Find(hWnd);
        if (!window || !IsReallyEnabled(hWnd)) return previous;
        const HWND top = TopLevelOf(hWnd);
        if (top != activeWindow) {
            // A box or dialog waiting for its answer keeps the keyboard: the control only
            // becomes the one its window gives the focus to when it is active again.
            Window* active = Find(activeWindow);
            if (active && active->modal && ModalDepth() > 0 && Find(top)) {
                Find(top)->lastFocus = hWnd;
                return previous;
            }
            Activate(top);
            // Activate may already have given the focus to the target, for instance when it is the
            // top-level window itself.
            if (focusWindow == hWnd) return previous;
        }
    }
    focusWindow = 0;
    if (previous) Deliver(previous, WM_KILLFOCUS, hWnd, 0, Delivery::SENT);
    if (hWnd && Find(hWnd)) {
        focusWindow = hWnd;
        Deliver(hWnd, WM_SETFOCUS, previous, 0, Delivery::SENT);
        Redraw(hWnd);
    }
    if (previous && Find(previous)) Redraw(previous);
    return previous;
}

HWND GetFocus(void) { return Find(focusWindow) ? focusWindow : 0; }
HWND GetActiveWindow(void) { return ActiveWindow(); }

// Searches from the topmost window. The class name is compared without case and the title exactly,
// a null argument matches anything, and windows being destroyed are skipped.
HWND FindWindow(LPCSTR lpClassName, LPCSTR lpWindowName) {
    const std::vector<HWND> order = TopLevelWindows();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Window* window = Find(*it);
        if (!window || window->destroying) continue;
        if (lpClassName && lstrcmpi(window->className.c_str(), lpClassName) != 0) continue;
        if (lpWindowName && window->text != lpWindowName) continue;
        return *it;
    }
    return 0;
}

LRESULT DefWindowProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    Window* window = Find(hWnd);
    if (!window) return 0;
    switch (Msg) {
    case WM_SETTEXT: {
        const char* text = static_cast<const char*>(FarPointerTarget(lParam));
        window->text = text ? text : "";
        if (window->parent) {
            Invalidate(hWnd, false);
        } else {
            // The caption lies outside the client area: nothing for the window to paint.
            SyncBackend(hWnd);
            CurrentBackend().Invalidate(hWnd);
        }
        return TRUE;
    }
    case WM_GETTEXT: {
        char* buffer = static_cast<char*>(FarPointerTarget(lParam));
        if (!buffer || wParam == 0) return 0;
        // wParam is the buffer size including the terminator. For the text "Hello" with wParam 4,
        // "Hel" is copied and 3 is returned.
        const size_t length = std::min<size_t>(window->text.size(), static_cast<size_t>(wParam) - 1);
        std::memcpy(buffer, window->text.data(), length);
        buffer[length] = '\0';
        return static_cast<LRESULT>(length);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(window->text.size());
    case WM_CLOSE:
        DestroyWindow(hWnd);
        return 0;
    case WM_SYSCOMMAND:
        // The low bits outside SC_COMMAND_MASK are ignored when choosing the command.
        switch (wParam & SC_COMMAND_MASK) {
        case SC_CLOSE:
            SendMessage(hWnd, WM_CLOSE, 0, 0);
            return 0;
        case SC_MINIMIZE:
            CloseWindow(hWnd);
            return 0;
        case SC_RESTORE:
            ShowWindow(hWnd, SW_RESTORE);
            return 0;
        case SC_KEYMENU:
        case SC_MOUSEMENU:
            // The choice comes as a message of its own once the menu has gone.
            if (const UINT command = TrackSystemMenu(hWnd, (wParam & SC_COMMAND_MASK) == SC_KEYMENU)) {
                PostMessage(hWnd, WM_SYSCOMMAND, command, 0);
            }
            return 0;
        case SC_MOVE:
        case SC_SIZE:
            TrackMoveSize(hWnd, (wParam & SC_COMMAND_MASK) == SC_SIZE);
            return 0;
        default:
            return 0;
        }
    case WM_SYSCHAR:
        // Alt+Space opens the system menu of the window the key was typed in.
        if (wParam == ' ') SendMessage(TopLevelOf(hWnd), WM_SYSCOMMAND, SC_KEYMENU, ' ');
        return 0;
    case WM_SYSKEYDOWN:
        // F4 only counts when the lParam flag for Alt is set. The close is posted to the top-level
        // window, not handled inline.
        if (wParam == VK_F4 && (lParam & KEY_ALT_DOWN)) {
            const HWND top = TopLevelOf(hWnd);
            PostMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // A window with nothing of its own to paint still goes through BeginPaint and EndPaint.
        BeginPaint(hWnd, &paint);
        EndPaint(hWnd, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
    case WM_ICONERASEBKGND:
        return 1;
    default:
        return 0;
    }
}

// The screen size starts from the built-in constants, and the backend may replace them. Unknown
// indexes return 0.
INT GetSystemMetrics(INT nIndex) {
    switch (nIndex) {
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
        INT width = SCREEN_WIDTH;
        INT height = SCREEN_HEIGHT;
        CurrentBackend().ScreenSize(&width, &height);
        return nIndex == SM_CXSCREEN ? width : height;
    }
    case SM_CXVSCROLL: return SCROLLBAR_WIDTH;
    case SM_CYHSCROLL: return SCROLLBAR_WIDTH;
    case SM_CYCAPTION: return CAPTION_HEIGHT + 1;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return DIALOG_FRAME;
    case SM_CXFRAME: case SM_CYFRAME: return THICK_FRAME;
    case SM_CXICON: case SM_CYICON: return ICON_SIZE;
    default: return 0;
    }
}
