// Message boxes: a small modal dialog made on the spot with the text, an icon and the
// buttons the style asks for; and the beep.
#include "platform/core.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace platform {

namespace {

constexpr INT BOX_TEXT_ID = -1;
constexpr INT BOX_ICON_ID = 20;
constexpr INT BUTTON_WIDTH = 80;
constexpr INT BUTTON_HEIGHT = 26;
constexpr INT BUTTON_GAP = 12;
constexpr INT MARGIN = 16;
constexpr INT MAX_TEXT_WIDTH = 840;  // wider text wraps

struct ButtonSpec {
    INT id;
    const char* text;
};

std::vector<ButtonSpec> ButtonsFor(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
    }
}

// What Esc and the system menu's Close answer: Cancel where there is one, OK in a box
// that has nothing else, and nothing at all in a Yes/No box.
INT EscapeAnswer(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OK: return IDOK;
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL: return IDCANCEL;
    default: return 0;
    }
}

BOOL CALLBACK MessageBoxProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM) {
    Window* window = Find(hDlg);
    if (!window) return FALSE;
    const UINT type = static_cast<UINT>(window->id);
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND: {
        INT id = static_cast<INT>(wParam);
        if (id == IDCANCEL && !GetDlgItem(hDlg, IDCANCEL)) id = EscapeAnswer(type);
        if (id != 0 && GetDlgItem(hDlg, id)) EndDialog(hDlg, id);
        return TRUE;
    }
    case WM_SYSCOMMAND:
        if ((wParam & SC_COMMAND_MASK) == SC_CLOSE) {
            if (const INT answer = EscapeAnswer(type)) EndDialog(hDlg, answer);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

std::vector<std::string> Lines(const char* text) {
    std::vector<std::string> lines(1);
    for (const char* p = text; *p; ++p) {
        if (*p == '\r') continue;
        if (*p == '\n') {
            lines.emplace_back();
        } else {
            lines.back() += *p;
        }
    }
    return lines;
}

std::string Hex(UINT value) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%04X", value);
    return buffer;
}

// A box's owner, then the box with its answer: callers rely on which boxes have none.
void RecordBox(HWND owner, const std::string& detail, INT answer) {
    RecordCall("MessageBoxOwner", std::to_string(owner), 0);
    RecordCall("MessageBox", detail, answer);
}

}  // namespace

}  // namespace platform

using namespace platform;

INT MessageBox(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
    const std::string text = lpText ? lpText : "";
    const std::string caption = lpCaption ? lpCaption : "Error";
    const std::string detail = caption + "|" + text + "|" + Hex(uType);
    if (Aborting() || SessionEnding()) {
        RecordBox(hWnd, detail, 0);
        return 0;
    }
    const std::vector<ButtonSpec> buttons = ButtonsFor(uType);
    const std::vector<std::string> lines = Lines(text.c_str());
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    RECT insets;
    NonClientSize(style, true, &insets);
    const INT screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const INT screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // The most a box's client area may take and still have its frame on the screen.
    const INT roomWidth = static_cast<INT>(screenWidth - insets.left - insets.right);
    const INT roomHeight = static_cast<INT>(screenHeight - insets.top - insets.bottom);

    INT longest = 0;
    for (const std::string& line : lines) longest = std::max(longest, TextWidth(line, line.size()));
    const bool hasIcon = (uType & MB_ICONMASK) != 0;
    const INT iconSpace = hasIcon ? static_cast<INT>(ICON_SIZE + MARGIN) : 0;
    const INT textWidth = std::max<INT>(
        0, std::min<INT>(std::min<INT>(longest, MAX_TEXT_WIDTH), static_cast<INT>(roomWidth - 2 * MARGIN - iconSpace)));
    // The buttons always stay on the screen; lines that do not fit below the caption are cut.
    const INT textHeight = std::max<INT>(
        0, std::min<INT>(static_cast<INT>(std::max<INT>(static_cast<INT>(lines.size() * LINE_HEIGHT), hasIcon ? ICON_SIZE : 0)),
                         static_cast<INT>(roomHeight - 3 * MARGIN - BUTTON_HEIGHT)));
    const INT buttonsWidth = static_cast<INT>(buttons.size() * BUTTON_WIDTH + (buttons.size() - 1) * BUTTON_GAP);
    // The caption is often the only place that says what went wrong: it is never cut. Its
    // bar holds the system-menu box at the left as well.
    const INT captionWidth = static_cast<INT>(TextWidth(caption, caption.size()) + CAPTION_HEIGHT);
    const INT width = std::min<INT>(
        static_cast<INT>(std::max<INT>(std::max<INT>(static_cast<INT>(iconSpace + textWidth), buttonsWidth), captionWidth) +
                         2 * MARGIN),
        roomWidth);
    const INT height = static_cast<INT>(MARGIN + textHeight + MARGIN + BUTTON_HEIGHT + MARGIN);

    RECT area = {0, 0, screenWidth, screenHeight};
    if (Window* owner = Find(hWnd)) area = WindowOnScreen(*owner);
    const INT outerWidth = static_cast<INT>(width + insets.left + insets.right);
    const INT outerHeight = static_cast<INT>(height + insets.top + insets.bottom);
    const INT left = static_cast<INT>((area.left + area.right - outerWidth) / 2);
    const INT top = static_cast<INT>((area.top + area.bottom - outerHeight) / 2);
    const RECT outer = PlaceOnScreen({left, top, static_cast<INT>(left + outerWidth), static_cast<INT>(top + outerHeight)});
    CreateParams params;
    params.className = "#32770";
    params.text = caption.c_str();
    params.style = style;
    params.x = static_cast<INT>(outer.left + insets.left);
    params.y = static_cast<INT>(outer.top + insets.top);
    params.width = width;
    params.height = height;
    params.owner = hWnd;
    params.proc = DialogWindowProc;
    const HWND box = CreateWindowInternal(params);
    Window* window = Find(box);
    if (!window) {
        RecordBox(hWnd, detail, 0);
        return 0;
    }
    window->dialogProc = MessageBoxProc;
    window->id = static_cast<INT>(uType);  // the style, for the box's own procedure

    auto add = [&](const char* cls, const char* label, INT id, DWORD style, INT x, INT y, INT w, INT h) {
        CreateParams control;
        control.className = cls;
        control.text = label;
        control.style = WS_CHILD | WS_VISIBLE | style;
        control.x = x;
        control.y = y;
        control.width = w;
        control.height = h;
        control.parent = box;
        control.id = id;
        return CreateWindowInternal(control);
    };
    if (hasIcon) {
        static const char* const iconNames[] = {"", "#hand", "#question", "#exclamation", "#asterisk"};
        const UINT icon = std::min<UINT>((uType & MB_ICONMASK) >> 4, 4);
        add("STATIC", iconNames[icon], BOX_ICON_ID, SS_ICON, MARGIN, MARGIN, ICON_SIZE, ICON_SIZE);
    }
    add("STATIC", text.c_str(), BOX_TEXT_ID, SS_LEFT | SS_NOPREFIX, static_cast<INT>(MARGIN + iconSpace), MARGIN,
        textWidth, textHeight);
    const UINT defaultIndex = std::min<UINT>((uType & MB_DEFMASK) >> 8, static_cast<UINT>(buttons.size() - 1));
    INT x = static_cast<INT>((width - buttonsWidth) / 2);
    const INT y = static_cast<INT>(MARGIN + textHeight + MARGIN);
    HWND defaultButton = 0;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const bool isDefault = i == defaultIndex;
        const HWND button = add("BUTTON", buttons[i].text, buttons[i].id,
                                WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), x, y, BUTTON_WIDTH,
                                BUTTON_HEIGHT);
        if (isDefault) defaultButton = button;
        x = static_cast<INT>(x + BUTTON_WIDTH + BUTTON_GAP);
    }
    Find(box)->lastFocus = defaultButton;
    const INT answer = static_cast<INT>(RunModal(box, hWnd, ActiveWindow()));
    RecordBox(hWnd, detail, answer);
    return answer;
}

void MessageBeep(UINT) { CurrentBackend().Beep(); }
