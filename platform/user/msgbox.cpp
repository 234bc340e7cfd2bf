// Message boxes: a small modal dialog made on the spot with the text, an icon and the
// buttons the style asks for; and the beep.
#include "platform/core.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace platform {

namespace {

constexpr int BOX_TEXT_ID = -1;
constexpr int BOX_ICON_ID = 20;
constexpr int BUTTON_WIDTH = 80;
constexpr int BUTTON_HEIGHT = 26;
constexpr int BUTTON_GAP = 12;
constexpr int MARGIN = 16;
constexpr int MAX_TEXT_WIDTH = 840;  // wider text wraps
constexpr DWORD BOX_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

struct ButtonSpec {
    int id;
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
int EscapeAnswer(UINT type) {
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
        int id = static_cast<INT>(wParam);  // ids are signed
        if (id == IDCANCEL && !GetDlgItem(hDlg, IDCANCEL)) id = EscapeAnswer(type);
        if (id != 0 && GetDlgItem(hDlg, id)) EndDialog(hDlg, id);
        return TRUE;
    }
    case WM_SYSCOMMAND:
        if ((wParam & SC_COMMAND_MASK) == SC_CLOSE) {
            if (const int answer = EscapeAnswer(type)) EndDialog(hDlg, answer);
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
void RecordBox(HWND owner, const std::string& detail, int answer) {
    RecordCall("MessageBoxOwner", std::to_string(owner), 0);
    RecordCall("MessageBox", detail, answer);
}

// A box's size and what goes where in it, in pixels.
struct BoxLayout {
    int x = 0, y = 0;           // the client area's corner on the screen
    int width = 0, height = 0;  // the client area
    int textLeft = 0;           // the text, right of the icon when there is one
    int textWidth = 0, textHeight = 0;
    int buttonsLeft = 0, buttonsTop = 0;  // the row of buttons, centred below the text
    int buttonsWidth = 0;
};

// The size of a box's client area and of its text for `lines` under `caption`, on a screen
// of `room` (the most a client area may take and still have its frame on the screen).
BoxLayout Measure(const std::string& caption, const std::vector<std::string>& lines, UINT type, size_t buttonCount,
                  int roomWidth, int roomHeight) {
    BoxLayout layout;
    int longest = 0;
    for (const std::string& line : lines) longest = std::max<int>(longest, TextWidth(line, line.size()));
    const bool hasIcon = (type & MB_ICONMASK) != 0;
    const int iconSpace = hasIcon ? ICON_SIZE + MARGIN : 0;
    layout.textLeft = MARGIN + iconSpace;
    layout.textWidth = std::max(0, std::min({longest, MAX_TEXT_WIDTH, roomWidth - 2 * MARGIN - iconSpace}));
    // The buttons always stay on the screen; lines that do not fit below the caption are cut.
    const int linesHeight = static_cast<int>(lines.size()) * LINE_HEIGHT;
    layout.textHeight = std::max(0, std::min(std::max<int>(linesHeight, hasIcon ? ICON_SIZE : 0),
                                             roomHeight - 3 * MARGIN - BUTTON_HEIGHT));
    const int buttons = static_cast<int>(buttonCount);
    layout.buttonsWidth = buttons * BUTTON_WIDTH + (buttons - 1) * BUTTON_GAP;
    // The caption is often the only place that says what went wrong: it is never cut. Its
    // bar holds the system-menu box at the left as well.
    const int captionWidth = TextWidth(caption, caption.size()) + CAPTION_HEIGHT;
    layout.width =
        std::min(std::max({iconSpace + layout.textWidth, layout.buttonsWidth, captionWidth}) + 2 * MARGIN, roomWidth);
    layout.height = MARGIN + layout.textHeight + MARGIN + BUTTON_HEIGHT + MARGIN;
    layout.buttonsLeft = (layout.width - layout.buttonsWidth) / 2;
    layout.buttonsTop = MARGIN + layout.textHeight + MARGIN;
    return layout;
}

// Measures the box and centres it over its owner (over the screen when it has none), wholly
// on the screen.
BoxLayout LayOut(HWND owner, const std::string& caption, const std::vector<std::string>& lines, UINT type,
                 size_t buttonCount) {
    RECT insets;
    NonClientSize(BOX_STYLE, true, &insets);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    const int insetsWidth = insets.left + insets.right;
    const int insetsHeight = insets.top + insets.bottom;
    BoxLayout layout =
        Measure(caption, lines, type, buttonCount, screenWidth - insetsWidth, screenHeight - insetsHeight);

    RECT area = MakeRect(0, 0, screenWidth, screenHeight);
    if (Window* window = Find(owner)) area = WindowOnScreen(*window);
    const int outerWidth = layout.width + insetsWidth;
    const int outerHeight = layout.height + insetsHeight;
    const int left = (area.left + area.right - outerWidth) / 2;
    const int top = (area.top + area.bottom - outerHeight) / 2;
    const RECT outer = PlaceOnScreen(MakeRect(left, top, left + outerWidth, top + outerHeight));
    layout.x = outer.left + insets.left;
    layout.y = outer.top + insets.top;
    return layout;
}

HWND AddControl(HWND box, const char* className, const char* text, int id, DWORD style, int x, int y, int width,
                int height) {
    CreateParams control;
    control.className = className;
    control.text = text;
    control.style = WS_CHILD | WS_VISIBLE | style;
    control.x = x;
    control.y = y;
    control.width = width;
    control.height = height;
    control.parent = box;
    control.id = id;
    return CreateWindowInternal(control);
}

// Makes the box, not yet shown, with its icon, text and buttons; the default button takes
// the focus when the box is active. 0 when the box could not be made.
HWND Build(HWND owner, const std::string& caption, const std::string& text, UINT type,
           const std::vector<ButtonSpec>& buttons, const BoxLayout& layout) {
    Window* window = CreateDialogWindow(caption.c_str(), BOX_STYLE,
                                        MakeRect(layout.x, layout.y, layout.x + layout.width, layout.y + layout.height),
                                        owner, MessageBoxProc);
    if (!window) return 0;
    const HWND box = window->handle;
    window->id = static_cast<INT>(type);  // the style, for the box's own procedure

    if (type & MB_ICONMASK) {
        static const char* const iconNames[] = {"", "#hand", "#question", "#exclamation", "#asterisk"};
        const UINT icon = std::min<UINT>((type & MB_ICONMASK) >> 4, 4);
        AddControl(box, "STATIC", iconNames[icon], BOX_ICON_ID, SS_ICON, MARGIN, MARGIN, ICON_SIZE, ICON_SIZE);
    }
    AddControl(box, "STATIC", text.c_str(), BOX_TEXT_ID, SS_LEFT | SS_NOPREFIX, layout.textLeft, MARGIN,
               layout.textWidth, layout.textHeight);
    const size_t defaultIndex = std::min<size_t>((type & MB_DEFMASK) >> 8, buttons.size() - 1);
    int x = layout.buttonsLeft;
    HWND defaultButton = 0;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const bool isDefault = i == defaultIndex;
        const HWND button =
            AddControl(box, "BUTTON", buttons[i].text, buttons[i].id,
                       WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), x, layout.buttonsTop,
                       BUTTON_WIDTH, BUTTON_HEIGHT);
        if (isDefault) defaultButton = button;
        x += BUTTON_WIDTH + BUTTON_GAP;
    }
    Find(box)->lastFocus = defaultButton;
    return box;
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
    const BoxLayout layout = LayOut(hWnd, caption, Lines(text.c_str()), uType, buttons.size());
    const HWND box = Build(hWnd, caption, text, uType, buttons, layout);
    const int answer = box ? RunModal(box, hWnd, ActiveWindow()) : 0;
    RecordBox(hWnd, detail, answer);
    return static_cast<INT>(answer);
}

void MessageBeep(UINT) { CurrentBackend().Beep(); }
