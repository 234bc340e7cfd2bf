// The task keyboard hook: offered every key that any of the program's loops retrieves,
// before any window sees it.
#include "platform/core.h"

#include <vector>

namespace platform {

namespace {

struct Hook {
    HHOOK handle;
    HOOKPROC proc;
};

std::vector<Hook> hooks;  // the newest first: it is called first
HHOOK nextHook = 0x00010001;
// How many hook calls are under way; PostMessage reads it through InHook to mark messages posted
// from inside a hook.
int hookDepth = 0;

}  // namespace

// Only the newest hook is called here; older ones run only when it passes the key on through
// CallNextHookEx. A nonzero answer means the hook took the key, and KeyMessage then makes no
// message of it.
bool CallKeyboardHook(INT code, WPARAM wParam, LPARAM lParam) {
    if (hooks.empty()) return false;
    ++hookDepth;
    const LRESULT result = hooks.front().proc(code, wParam, lParam);
    --hookDepth;
    RecordCall("KeyboardHook", std::to_string(wParam) + ((lParam & KEY_RELEASING) ? " up" : " down"), result);
    return result != 0;
}

bool InHook() { return hookDepth > 0; }

void ResetHooks() {
    hooks.clear();
    hookDepth = 0;
}

}  // namespace platform

using namespace platform;

HHOOK SetWindowsHookEx(INT idHook, HOOKPROC lpfn, HINSTANCE, HTASK) {
    if (idHook != WH_KEYBOARD || !lpfn) return 0;
    // The counter is not reset by ResetHooks, so handles go on counting up across resets.
    const HHOOK handle = nextHook++;
    hooks.insert(hooks.begin(), {handle, lpfn});
    return handle;
}

LRESULT CallNextHookEx(HHOOK hhk, INT nCode, WPARAM wParam, LPARAM lParam) {
    // The next hook after hhk is the next older one; the oldest hook, or a handle not in the list,
    // gets 0.
    for (size_t i = 0; i < hooks.size(); ++i) {
        if (hooks[i].handle != hhk) continue;
        if (i + 1 < hooks.size()) return hooks[i + 1].proc(nCode, wParam, lParam);
        return 0;
    }
    return 0;
}

BOOL UnhookWindowsHookEx(HHOOK hhk) {
    for (size_t i = 0; i < hooks.size(); ++i) {
        if (hooks[i].handle == hhk) {
            hooks.erase(hooks.begin() + static_cast<long>(i));
            return TRUE;
        }
    }
    return FALSE;
}
