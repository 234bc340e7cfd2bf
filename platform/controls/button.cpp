// Push buttons and check boxes: pressed by the mouse or the space bar, they tell their
// parent BN_CLICKED; an automatic check box turns its mark over first.
#include "platform/controls/controls.h"

namespace platform {

namespace {

bool InClient(HWND control, LPARAM lParam) {
    Window* window = Find(control);
    if (!window) return false;
    if (!IsReallyVisible(control)) return true;  // pressed from the keyboard or a script
    RECT client = ClientRectOf(*window);
    const INT x = static_cast<INT>(LOWORD(lParam));
    const INT y = static_cast<INT>(LOWORD(static_cast<DWORD>(lParam) >> 16));
    return x >= 0 && y >= 0 && x < client.right && y < client.bottom;
}

bool IsCheckBox(const Window& window) {
    const DWORD type = window.style & BS_TYPEMASK;
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX;
}

void ButtonClicked(HWND hWnd) {
    Window* window = Find(hWnd);
    if (!window) return;
    if ((window->style & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
        window->button.check = window->button.check ? 0 : 1;
        Invalidate(hWnd, false);
    }
    Notify(hWnd, BN_CLICKED);
}

}  // namespace

LRESULT CALLBACK ButtonProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Find(hWnd);
    if (!window) return 0;
    switch (message) {
    case WM_GETDLGCODE:
        if (IsCheckBox(*window)) return DLGC_BUTTON;
        return DLGC_BUTTON | ((window->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        window->button.pushed = true;
        SetCaptureWindow(hWnd);
        if (IsReallyVisible(hWnd)) SetFocus(hWnd);
        Invalidate(hWnd, false);
        return 0;
    case WM_LBUTTONUP: {
        const bool wasPushed = window->button.pushed;
        window->button.pushed = false;
        if (CaptureWindow() == hWnd) ReleaseCaptureWindow();
        Invalidate(hWnd, false);
        if (wasPushed && InClient(hWnd, lParam)) ButtonClicked(hWnd);
        return 0;
    }
    case WM_CHAR:
        if (wParam == ' ') ButtonClicked(hWnd);
        return 0;
    case BM_GETCHECK:
        return window->button.check;
    case BM_SETCHECK:
        window->button.check = wParam > 2 ? 1 : wParam;
        Invalidate(hWnd, false);
        return 0;
    case BM_GETSTATE:
        return (window->button.check & 3) | (window->button.pushed ? 4 : 0) | (GetFocus() == hWnd ? 8 : 0);
    case BM_SETSTATE:
        window->button.pushed = wParam != 0;
        Invalidate(hWnd, false);
        return 0;
    case BM_SETSTYLE:
        window->style = (window->style & ~static_cast<DWORD>(BS_TYPEMASK)) | (wParam & BS_TYPEMASK);
        Invalidate(hWnd, false);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        Invalidate(hWnd, false);
        return 0;
    default:
        return DefWindowProc(hWnd, message, wParam, lParam);
    }
}

}  // namespace platform
