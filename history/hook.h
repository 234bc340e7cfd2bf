// The keyboard hook: the program's special keys, by which window has the attention.
#ifndef VINTO_HISTORY_HOOK_H
#define VINTO_HISTORY_HOOK_H

#include "platform/win16.h"

LRESULT CALLBACK KYBDHOOKFUNC(INT code, WPARAM wParam, LPARAM lParam);

#endif
