// Static text: a label that takes no input; its mnemonic gives the focus to the control
// after it (the dialog manager sees to that).
#include "platform/controls/controls.h"

namespace platform {

LRESULT CALLBACK StaticProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETDLGCODE) return DLGC_STATIC;
    return DefWindowProc(hWnd, message, wParam, lParam);
}

}  // namespace platform
