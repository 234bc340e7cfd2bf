// The keyboard hook.
#include "history/hook.h"

#include "app/shared.h"

// FIXME: the special keys are not there yet; every key is passed on.
LRESULT CALLBACK KYBDHOOKFUNC(INT code, WPARAM wParam, LPARAM lParam) {
    return CallNextHookEx(keyboardHook, code, wParam, lParam);
}
