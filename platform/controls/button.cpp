// Push buttons and check boxes: pressed by the mouse or the space bar, they tell their
// parent BN_CLICKED; an automatic check box turns its mark over first.
#include "platform/controls/controls.h"

namespace platform {

namespace {

// A check box's marks: BM_SETCHECK takes these, anything above the last as checked.
constexpr int CHECK_CLEAR = 0;
constexpr int CHECK_CHECKED = 1;
constexpr int CHECK_GRAYED = 2;

// BM_GETSTATE's answer: the check mark in the low bits, then pressed and focused.
constexpr LRESULT STATE_CHECK_MASK = 0x0003;
constexpr LRESULT STATE_PUSHED = 0x0004;
constexpr LRESULT STATE_FOCUSED = 0x0008;

DWORD ButtonType(const Window& window) { return window.style & BS_TYPEMASK; }

bool IsCheckBox(const Window& window) {
    return ButtonType(window) == BS_CHECKBOX || ButtonType(window) == BS_AUTOCHECKBOX;
}

// Whether a mouse message's point lies on the control. A control nobody sees is pressed by
// the keyboard or a script, and counts as under the mouse.
bool InClient(HWND control, LPARAM lParam) {
    Window* window = Find(control);
    if (!window) return false;
    if (!IsReallyVisible(control)) return true;
    const RECT client = ClientRectOf(*window);
    const int x = MouseX(lParam);
    const int y = MouseY(lParam);
    return x >= 0 && y >= 0 && x < client.right && y < client.bottom;
}

// Pressed and let go: an automatic check box turns its mark over, then the parent hears
// BN_CLICKED.
void ButtonClicked(HWND hWnd) {
    Window* window = Find(hWnd);
    if (!window) return;
    if (ButtonType(*window) == BS_AUTOCHECKBOX) {
        window->button.check = window->button.check ? CHECK_CLEAR : CHECK_CHECKED;
        Invalidate(hWnd, false);
    }
    Notify(hWnd, BN_CLICKED);
}

// ---- Messages ----------------------------------------------------------------------------

LRESULT OnGetDlgCode(const Window& window) {
    if (IsCheckBox(window)) return DLGC_BUTTON;
    return DLGC_BUTTON | (ButtonType(window) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

// The button shows pressed and holds the mouse until the release.
void OnLButtonDown(HWND hWnd, Window& window) {
    window.button.pushed = true;
    SetCaptureWindow(hWnd);
    if (IsReallyVisible(hWnd)) SetFocus(hWnd);
    Invalidate(hWnd, false);
}

// A release on the button clicks it; a release elsewhere takes the press back.
void OnLButtonUp(HWND hWnd, Window& window, LPARAM lParam) {
    const bool wasPushed = window.button.pushed;
    window.button.pushed = false;
    if (CaptureWindow() == hWnd) ReleaseCaptureWindow();
    Invalidate(hWnd, false);
    if (wasPushed && InClient(hWnd, lParam)) ButtonClicked(hWnd);
}

void OnSetCheck(HWND hWnd, Window& window, WPARAM check) {
    window.button.check = check > CHECK_GRAYED ? CHECK_CHECKED : check;
    Invalidate(hWnd, false);
}

LRESULT OnGetState(HWND hWnd, const Window& window) {
    return (window.button.check & STATE_CHECK_MASK) | (window.button.pushed ? STATE_PUSHED : 0) |
           (GetFocus() == hWnd ? STATE_FOCUSED : 0);
}

void OnSetState(HWND hWnd, Window& window, WPARAM pushed) {
    window.button.pushed = pushed != 0;
    Invalidate(hWnd, false);
}

// Another kind of button (a default push button becoming a plain one); the other style
// bits stay.
void OnSetStyle(HWND hWnd, Window& window, WPARAM style) {
    window.style = (window.style & ~static_cast<DWORD>(BS_TYPEMASK)) | (style & BS_TYPEMASK);
    Invalidate(hWnd, false);
}

}  // namespace

LRESULT CALLBACK ButtonProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Find(hWnd);
    if (!window) return 0;
    switch (message) {
    case WM_GETDLGCODE:
        return OnGetDlgCode(*window);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnLButtonDown(hWnd, *window);
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp(hWnd, *window, lParam);
        return 0;
    case WM_CHAR:
        if (wParam == ' ') ButtonClicked(hWnd);
        return 0;
    case BM_GETCHECK:
        return window->button.check;
    case BM_SETCHECK:
        OnSetCheck(hWnd, *window, wParam);
        return 0;
    case BM_GETSTATE:
        return OnGetState(hWnd, *window);
    case BM_SETSTATE:
        OnSetState(hWnd, *window, wParam);
        return 0;
    case BM_SETSTYLE:
        OnSetStyle(hWnd, *window, wParam);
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
