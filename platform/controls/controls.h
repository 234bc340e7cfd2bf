// What the controls share among themselves: the window procedure of each, which ControlProc
// gives a new control of its class, the point of a mouse message, and the notification a
// control sends its parent.
#ifndef VINTO_PLATFORM_CONTROLS_CONTROLS_H
#define VINTO_PLATFORM_CONTROLS_CONTROLS_H

#include "platform/core.h"

namespace platform {

LRESULT CALLBACK EditProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ButtonProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ListProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// A mouse message's point, in the control's client coordinates: 16 bits each with a sign, as a
// point left of or above the control comes while the control holds the mouse.
inline int MouseX(LPARAM lParam) { return static_cast<int16_t>(LOWORD(lParam)); }
inline int MouseY(LPARAM lParam) { return static_cast<int16_t>(HIWORD(lParam)); }

// Tells the control's parent, if it has one, of `code` by WM_COMMAND (the control's id, its
// handle and the code).
void Notify(HWND control, WORD code);

}  // namespace platform

#endif
