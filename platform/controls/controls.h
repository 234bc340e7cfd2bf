// What the controls share among themselves: the window procedure of each, which ControlProc
// gives a new control of its class, and the notification a control sends its parent.
#ifndef VINTO_PLATFORM_CONTROLS_CONTROLS_H
#define VINTO_PLATFORM_CONTROLS_CONTROLS_H

#include "platform/core.h"

namespace platform {

LRESULT CALLBACK EditProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ButtonProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ListProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// Tells the control's parent, if it has one, of `code` by WM_COMMAND (the control's id, its
// handle and the code).
void Notify(HWND control, WORD code);

}  // namespace platform

#endif
