// The controls dialogs are made of, as a whole: which procedure each class of control runs,
// how a control tells its parent, and the mnemonic letter of a label.
#include "platform/controls/controls.h"

#include <cctype>

namespace platform {

namespace {

LRESULT CALLBACK PlainProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hWnd, message, wParam, lParam);
}

}  // namespace

void Notify(HWND control, WORD code) {
    Window* window = Find(control);
    if (!window || !window->parent) return;
    SendMessage(window->parent, WM_COMMAND, static_cast<WPARAM>(window->id), MAKELONG(control, code));
}

WNDPROC ControlProc(const std::string& className) {
    if (className == "EDIT") return EditProc;
    if (className == "BUTTON") return ButtonProc;
    if (className == "STATIC") return StaticProc;
    if (className == "LISTBOX") return ListProc;
    return PlainProc;
}

char Mnemonic(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

}  // namespace platform
