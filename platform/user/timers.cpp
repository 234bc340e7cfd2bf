// Timers and the tick count. A timer's tick is made only when nothing else waits, and at
// most one tick of a timer is ever pending: missed ticks merge into one.
#include "platform/core.h"

#include <vector>

namespace platform {

namespace {

// Default limit on how many timers may exist at once. ResetTimers restores it and SetTimerCapacity
// can replace it; SetTimer checks it only when adding a new timer.
constexpr int SYSTEM_TIMERS = 16;

struct Timer {
    HWND window;
    UINT id;
    UINT interval;
    uint32_t due;  // tick count of the next tick
};

// Holds at most one entry for each window and id pair, because SetTimer updates a matching entry
// instead of adding another.
std::vector<Timer> timers;
int capacity = SYSTEM_TIMERS;

// Compares by signed difference so the test still works when the tick count wraps around. For
// example, with due 0xFFFFFFF0 and now 0x10, now - due is 0x20, so the timer is due.
bool Due(uint32_t due, uint32_t now) { return static_cast<int32_t>(now - due) >= 0; }

}  // namespace

// Of all due timers, the one with the oldest due time wins, and the first in the list wins a tie.
// The next tick is counted from now, not from the old due time: with interval 100, due at 1000 and
// polled at 1350, one WM_TIMER is made and the next falls at 1450.
bool TakeDueTimer(HWND, MSG* message) {
    const uint32_t now = CurrentBackend().Ticks();
    Timer* earliest = nullptr;
    for (Timer& timer : timers) {
        if (!Due(timer.due, now)) continue;
        if (!earliest || static_cast<int32_t>(timer.due - earliest->due) < 0) earliest = &timer;
    }
    if (!earliest) return false;
    earliest->due = now + earliest->interval;
    *message = {};
    message->hwnd = earliest->window;
    message->message = WM_TIMER;
    message->wParam = earliest->id;
    message->lParam = 0;
    message->time = now;
    return true;
}

// Returns 0 when any timer is already due, otherwise the shortest time left, or WAIT_FOREVER when
// there are no timers.
uint32_t NextTimerDelay() {
    const uint32_t now = CurrentBackend().Ticks();
    uint32_t delay = WAIT_FOREVER;
    for (const Timer& timer : timers) {
        const uint32_t wait = Due(timer.due, now) ? 0 : timer.due - now;
        if (wait < delay) delay = wait;
    }
    return delay;
}

void KillTimersOf(HWND window) {
    // Walks backwards so that erasing an entry never shifts one that has not been checked yet.
    for (size_t i = timers.size(); i-- > 0;) {
        if (timers[i].window == window) timers.erase(timers.begin() + static_cast<long>(i));
    }
}

void ResetTimers() {
    timers.clear();
    capacity = SYSTEM_TIMERS;
}

void SetTimerCapacity(int count) { capacity = count; }

}  // namespace platform

using namespace platform;

UINT SetTimer(HWND hWnd, UINT nIDEvent, UINT uElapse, TIMERPROC) {
    const uint32_t now = CurrentBackend().Ticks();
    // An interval of 0 is treated as 1 tick.
    const UINT interval = uElapse == 0 ? 1 : uElapse;
    // Resetting an existing timer restarts its countdown and bypasses the capacity check.
    for (Timer& timer : timers) {
        if (timer.window == hWnd && timer.id == nIDEvent) {
            timer.interval = interval;
            timer.due = now + interval;
            RecordCall("SetTimer", std::to_string(nIDEvent) + " " + std::to_string(uElapse), nIDEvent);
            return nIDEvent;
        }
    }
    // A new timer fails when the limit is reached, or when it names a nonzero window that does not
    // exist. A window of 0 is accepted.
    if (static_cast<int>(timers.size()) >= capacity || (hWnd && !Find(hWnd))) {
        RecordCall("SetTimer", std::to_string(nIDEvent) + " " + std::to_string(uElapse), 0);
        return 0;
    }
    timers.push_back({hWnd, nIDEvent, interval, now + interval});
    RecordCall("SetTimer", std::to_string(nIDEvent) + " " + std::to_string(uElapse), nIDEvent);
    return nIDEvent == 0 ? 1 : nIDEvent;
}

BOOL KillTimer(HWND hWnd, UINT uIDEvent) {
    for (size_t i = 0; i < timers.size(); ++i) {
        if (timers[i].window == hWnd && timers[i].id == uIDEvent) {
            timers.erase(timers.begin() + static_cast<long>(i));
            RecordCall("KillTimer", std::to_string(uIDEvent), TRUE);
            return TRUE;
        }
    }
    RecordCall("KillTimer", std::to_string(uIDEvent), FALSE);
    return FALSE;
}

DWORD GetTickCount(void) { return CurrentBackend().Ticks(); }

void Sleep(DWORD dwMilliseconds) { CurrentBackend().Pause(dwMilliseconds); }
