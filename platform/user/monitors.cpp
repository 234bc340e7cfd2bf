// Monitors: which connected monitor a rectangle lies on, and each one's area, as the
// backend reports them.
#include "platform/win16.h"

#include <algorithm>
#include <vector>

#include "platform/backend.h"

namespace {

// The area two rectangles share, 0 when they only touch or lie apart: (0,0,100,100) and
// (50,50,200,200) share 50 by 50, so 2500. The sums are taken in long long so that wide
// coordinates cannot overflow.
long long Overlap(const RECT& a, const RECT& b) {
    const long long width = static_cast<long long>(std::min(a.right, b.right)) - std::max(a.left, b.left);
    const long long height = static_cast<long long>(std::min(a.bottom, b.bottom)) - std::max(a.top, b.top);
    return width > 0 && height > 0 ? width * height : 0;
}

// The square of the shortest distance between two rectangles that do not overlap.
long long Distance(const RECT& a, const RECT& b) {
    // On each axis the gap is 0 where the ranges overlap: a ending at x 100 and b starting at 130
    // give dx 30, and with dy 40 the result is 2500.
    const long long dx = std::max({0LL, static_cast<long long>(b.left) - a.right, static_cast<long long>(a.left) - b.right});
    const long long dy = std::max({0LL, static_cast<long long>(b.top) - a.bottom, static_cast<long long>(a.top) - b.bottom});
    return dx * dx + dy * dy;
}

}  // namespace

// A monitor's handle is its index in the backend's list plus one, so 0 stays free to mean none.
HMONITOR MonitorFromRect(const RECT* lprc, DWORD dwFlags) {
    if (!lprc) return 0;
    const std::vector<RECT> monitors = platform::CurrentBackend().Monitors();
    size_t best = monitors.size();
    long long bestOverlap = 0;
    for (size_t i = 0; i < monitors.size(); ++i) {
        const long long overlap = Overlap(*lprc, monitors[i]);
        // Only a strictly larger overlap replaces the best, so on a tie the earlier monitor keeps
        // it.
        if (overlap > bestOverlap) {
            best = i;
            bestOverlap = overlap;
        }
    }
    if (best < monitors.size()) return static_cast<HMONITOR>(best + 1);
    if (monitors.empty() || dwFlags == MONITOR_DEFAULTTONULL) return 0;
    // Any flag besides the two tested here falls back to the first monitor, handle 1.
    if (dwFlags != MONITOR_DEFAULTTONEAREST) return 1;
    best = 0;
    for (size_t i = 1; i < monitors.size(); ++i) {
        // Squared distances compare the same as distances; a tie keeps the lower index.
        if (Distance(*lprc, monitors[i]) < Distance(*lprc, monitors[best])) best = i;
    }
    return static_cast<HMONITOR>(best + 1);
}

BOOL GetMonitorInfo(HMONITOR hMonitor, MONITORINFO* lpmi) {
    if (!lpmi || lpmi->cbSize < sizeof(MONITORINFO)) return FALSE;
    const std::vector<RECT> monitors = platform::CurrentBackend().Monitors();
    // Handles are checked against the monitors the backend reports now, which may differ from when
    // the handle was made.
    if (hMonitor == 0 || hMonitor > monitors.size()) return FALSE;
    lpmi->rcMonitor = monitors[hMonitor - 1];
    // The work area is given as the whole monitor, and only handle 1 is marked primary.
    lpmi->rcWork = monitors[hMonitor - 1];
    lpmi->dwFlags = hMonitor == 1 ? MONITORINFOF_PRIMARY : 0;
    return TRUE;
}
