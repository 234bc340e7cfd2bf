// Painting: the paint cycle, text drawn at pixel positions, and icons. What a window drew
// is kept with it, so that the screen can be shown and tests can read it.
#include "platform/core.h"

#include <algorithm>

#include "platform/user/resource.h"

namespace platform {

namespace {

// The most text runs kept per window; when full, TextOut drops the oldest to make room.
constexpr size_t MAX_RUNS = 512;
// An icon handle is this base plus the icon's index in the resource table: LoadIcon adds it and
// IconOf takes it off.
constexpr HICON FIRST_ICON = 0x7F00;
constexpr INT DEFAULT_CHAR_WIDTH = 8;

TextMeasure measure = nullptr;

// A device context stands for its window: the window's handle, made odd.
HDC ContextOf(HWND window) { return static_cast<HDC>(window | 1); }
// Clearing the low bit gives back the handle, as window handles are even.
Window* WindowOf(HDC context) { return Find(static_cast<HWND>(context & ~1u)); }

}  // namespace

void ResetPaint() {}

const IconResource* IconOf(HICON icon) {
    const ResourceTable* table = Resources();
    // Handles outside the table's current range answer null rather than reading past its icons.
    if (!table || icon < FIRST_ICON || icon >= FIRST_ICON + table->iconCount) return nullptr;
    return table->icons[icon - FIRST_ICON];
}

void SetTextMeasure(TextMeasure newMeasure) { measure = newMeasure; }

INT TextWidth(const std::string& text, size_t length) {
    length = std::min(length, text.size());
    // Only the first `length` characters are measured, capped at the string's size; with no
    // measure set, 5 characters are 40 pixels.
    if (measure) return static_cast<INT>(measure(length == text.size() ? text : text.substr(0, length)));
    return static_cast<INT>(length * DEFAULT_CHAR_WIDTH);
}

}  // namespace platform

using namespace platform;

HDC BeginPaint(HWND hWnd, PAINTSTRUCT* lpPaint) {
    Window* window = Find(hWnd);
    if (!window) return 0;
    // Beginning a paint discards what the window drew before and clears its pending update, so
    // TakePaint offers no further WM_PAINT until the window is invalidated again.
    window->painting = true;
    window->painted.clear();
    window->paintedIcon = 0;
    window->updatePending = false;
    const bool erase = window->erasePending;
    window->erasePending = false;
    const HDC context = ContextOf(hWnd);
    // The erase request is used once here: WM_ERASEBKGND is sent at once with the paint's context,
    // but not to a minimised window, while fErase still reports it.
    if (erase && !window->iconic) Deliver(hWnd, WM_ERASEBKGND, context, 0, Delivery::SENT);
    if (lpPaint) {
        lpPaint->hdc = context;
        lpPaint->fErase = erase ? TRUE : FALSE;
        // The paint rectangle is always the whole client area, whatever part was invalidated.
        GetClientRect(hWnd, &lpPaint->rcPaint);
    }
    return context;
}

void EndPaint(HWND hWnd, const PAINTSTRUCT*) {
    Window* window = Find(hWnd);
    if (!window) return;
    window->painting = false;
    const HWND top = TopLevelOf(hWnd);
    // The backend redraws whole top-level windows, so a child's paint invalidates its top-level
    // window.
    if (top) CurrentBackend().Invalidate(top);
}

BOOL TextOut(HDC hdc, INT x, INT y, LPCSTR lpString, INT nCount) {
    Window* window = WindowOf(hdc);
    if (!window || !lpString || nCount < 0) return FALSE;
    if (window->painted.size() >= MAX_RUNS) window->painted.erase(window->painted.begin());
    // nCount characters are taken from lpString as they stand, so the string must hold at least
    // that many.
    window->painted.push_back({x, y, std::string(lpString, static_cast<size_t>(nCount))});
    return TRUE;
}

HICON LoadIcon(HINSTANCE, LPCSTR lpIconName) {
    const ResourceTable* table = Resources();
    if (!table || !lpIconName) return 0;
    // Names match without regard to case; the first match wins, and no match gives 0.
    for (INT i = 0; i < table->iconCount; ++i) {
        if (lstrcmpi(table->icons[i]->name, lpIconName) == 0) return static_cast<HICON>(FIRST_ICON + i);
    }
    return 0;
}

BOOL DrawIcon(HDC hdc, INT, INT, HICON hIcon) {
    Window* window = WindowOf(hdc);
    if (!window || !hIcon) return FALSE;
    // Only the last icon drawn is kept, and its position is not recorded.
    window->paintedIcon = hIcon;
    return TRUE;
}

void InvalidateRect(HWND hWnd, const RECT*, BOOL bErase) {
    if (hWnd) {
        Invalidate(hWnd, bErase != 0);
        return;
    }
    // A null window invalidates every top-level window; the rectangle is ignored either way.
    for (HWND top : TopLevelWindows()) Invalidate(top, bErase != 0);
}
