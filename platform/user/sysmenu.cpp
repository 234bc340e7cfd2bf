// The system menu: the popup under a window's system-menu box with Restore, Move, Size,
// Minimize, Maximize and Close, what the window cannot do greyed, worked by the arrows, the
// underlined letters, Enter, Esc and the mouse.
#include "platform/core.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

constexpr int MENU_ITEM_HEIGHT = 18;
constexpr int MENU_SEPARATOR_HEIGHT = 8;
constexpr int MENU_GAP = 24;          // between an item's text and its shortcut
constexpr int MENU_TEXT_RIGHT = 16;   // after the widest text or shortcut

std::vector<MenuItem> SystemMenuItems(const Window& window) {
    const bool iconic = window.iconic;
    std::vector<MenuItem> items = {
        {"&Restore", "", SC_RESTORE, !iconic},
        // An icon keeps its place at the bottom of the screen.
        {"&Move", "", SC_MOVE, iconic},
        {"&Size", "", SC_SIZE, iconic || !(window.style & WS_THICKFRAME)},
        {"Mi&nimize", "", SC_MINIMIZE, iconic || !(window.style & WS_MINIMIZEBOX)},
        {"Ma&ximize", "", SC_MAXIMIZE, !(window.style & WS_MAXIMIZEBOX)},
        {"", "", 0, false},
        {"&Close", "Alt+F4", SC_CLOSE, false},
    };
    return items;
}

bool IsChoosable(const MenuItem& item) { return item.command != 0 && !item.grayed; }

void Highlight(HWND handle, int index) {
    Window* menu = Find(handle);
    if (!menu || menu->menu.highlight == index) return;
    menu->menu.highlight = index;
    Redraw(handle);
}

void End(HWND handle, UINT command) {
    Window* menu = Find(handle);
    if (!menu) return;
    menu->menu.ended = true;
    menu->menu.chosen = command;
    // Gone from the screen at once, even while a box that ended it keeps its loop waiting.
    ShowWindow(handle, SW_HIDE);
}

// The next item that is not a separator, `step` (1 or -1) away, wrapping round.
int NextItem(const MenuState& menu, int from, int step) {
    const int count = static_cast<int>(menu.items.size());
    int at = from < 0 ? (step > 0 ? -1 : count) : from;
    for (int i = 0; i < count; ++i) {
        at = ((at + step) % count + count) % count;
        if (menu.items[static_cast<size_t>(at)].command != 0) return at;
    }
    return from;
}

int ItemAt(const Window& menu, POINT client) {
    for (size_t i = 0; i < menu.menu.items.size(); ++i) {
        if (menu.menu.items[i].command != 0 && RectContains(MenuItemRect(menu, i), client)) return static_cast<int>(i);
    }
    return -1;
}

void OnLetter(HWND hWnd, Window& menu, char typed) {
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(typed)));
    for (const MenuItem& item : menu.menu.items) {
        if (item.command == 0 || Mnemonic(item.text) != letter) continue;
        if (!item.grayed) End(hWnd, item.command);
        return;
    }
    MessageBeep(0);
}

void OnKey(HWND hWnd, Window& menu, WPARAM key) {
    MenuState& state = menu.menu;
    switch (key) {
    case VK_UP:
    case VK_DOWN:
        Highlight(hWnd, NextItem(state, state.highlight, key == VK_DOWN ? 1 : -1));
        break;
    case VK_HOME:
        Highlight(hWnd, NextItem(state, -1, 1));
        break;
    case VK_END:
        Highlight(hWnd, NextItem(state, -1, -1));
        break;
    case VK_RETURN:
        // A greyed item can be selected but not chosen.
        if (state.highlight >= 0 && IsChoosable(state.items[static_cast<size_t>(state.highlight)])) {
            End(hWnd, state.items[static_cast<size_t>(state.highlight)].command);
        }
        break;
    case VK_ESCAPE:
    case VK_F10:
        End(hWnd, 0);
        break;
    default:
        // The underlined letters work from the key itself: a menu that has just shown may
        // not yet get the characters keys type.
        if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) OnLetter(hWnd, menu, static_cast<char>(key));
        break;
    }
}

void OnMouse(HWND hWnd, Window& menu, UINT message, LPARAM lParam) {
    const POINT client = MousePoint(lParam);
    const int index = ItemAt(menu, client);
    POINT screen = client;
    ClientToScreen(hWnd, &screen);
    Window* owner = Find(menu.menu.owner);
    const bool onBox = owner && RectContains(SystemBoxOnScreen(*owner), screen);
    switch (message) {
    case WM_MOUSEMOVE:
        if (index >= 0) Highlight(hWnd, index);
        break;
    case WM_LBUTTONDBLCLK:
        // The second click of a double click on the box closes the window, as it always has.
        if (onBox) {
            End(hWnd, SC_CLOSE);
            break;
        }
        [[fallthrough]];
    case WM_LBUTTONDOWN:
        if (index >= 0) {
            Highlight(hWnd, index);
        } else if (!RectContains(ClientRectOf(menu), client)) {
            End(hWnd, 0);  // a click anywhere else, the box included, puts the menu away
        }
        break;
    case WM_LBUTTONUP:
        if (index >= 0 && IsChoosable(menu.menu.items[static_cast<size_t>(index)])) {
            End(hWnd, menu.menu.items[static_cast<size_t>(index)].command);
        }
        break;
    default:
        break;
    }
}

LRESULT CALLBACK MenuProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* menu = Find(hWnd);
    if (!menu) return 0;
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        OnKey(hWnd, *menu, wParam);
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        OnMouse(hWnd, *menu, message, lParam);
        return 0;
    case WM_CANCELMODE:
        End(hWnd, 0);
        return 0;
    default:
        return DefWindowProc(hWnd, message, wParam, lParam);
    }
}

bool MenuEnded(HWND handle) {
    Window* menu = Find(handle);
    return !menu || menu->menu.ended;
}

// The menu's size from its items: the widest text and shortcut, every item's height.
void MenuSize(const std::vector<MenuItem>& items, int* width, int* height) {
    int text = 0;
    int shortcut = 0;
    *height = 0;
    for (const MenuItem& item : items) {
        std::string shown;
        for (size_t i = 0; i < item.text.size(); ++i) {
            if (item.text[i] == '&' && i + 1 < item.text.size()) ++i;
            shown.push_back(item.text[i]);
        }
        text = std::max<int>(text, TextWidth(shown, shown.size()));
        shortcut = std::max<int>(shortcut, TextWidth(item.shortcut, item.shortcut.size()));
        *height += item.command ? MENU_ITEM_HEIGHT : MENU_SEPARATOR_HEIGHT;
    }
    *width = MENU_TEXT_LEFT + text + (shortcut ? MENU_GAP + shortcut : 0) + MENU_TEXT_RIGHT;
}

}  // namespace

RECT SystemBoxOnScreen(const Window& window) {
    if (window.parent || window.iconic || !(window.style & WS_SYSMENU) || (window.style & WS_CAPTION) != WS_CAPTION) {
        return {0, 0, 0, 0};
    }
    RECT insets;
    NonClientSize(window.style, true, &insets);
    const int frame = insets.left;
    const int side = CAPTION_HEIGHT - 1;  // the caption bar without its bottom line
    const int left = window.rect.left + frame;
    const int top = window.rect.top + frame;
    return MakeRect(left, top, left + side, top + side);
}

RECT MenuItemRect(const Window& menu, size_t index) {
    const int width = ClientRectOf(menu).right;
    int top = 0;
    for (size_t i = 0; i < menu.menu.items.size(); ++i) {
        const int height = menu.menu.items[i].command ? MENU_ITEM_HEIGHT : MENU_SEPARATOR_HEIGHT;
        if (i == index) return MakeRect(0, top, width, top + height);
        top += height;
    }
    return {0, 0, 0, 0};
}

UINT TrackSystemMenu(HWND window, bool byKeyboard) {
    Window* owner = Find(window);
    if (!owner || owner->parent || !(owner->style & WS_SYSMENU) || InputOwner()) return 0;
    const std::vector<MenuItem> items = SystemMenuItems(*owner);
    int width = 0;
    int height = 0;
    MenuSize(items, &width, &height);

    // Below the system-menu box; above the window when there is no room below, as for an icon.
    const int outerWidth = width + 2;  // with its border
    const int outerHeight = height + 2;
    const RECT box = SystemBoxOnScreen(*owner);
    RECT place;
    GetWindowRect(window, &place);
    const int left = box.right > box.left ? box.left : place.left;
    int top = box.bottom > box.top ? box.bottom + 1 : place.bottom;
    if (top + outerHeight > GetSystemMetrics(SM_CYSCREEN)) top = place.top - outerHeight;
    const RECT outer = PlaceOnScreen(MakeRect(left, top, left + outerWidth, top + outerHeight));

    CreateParams params;
    params.className = "#32768";
    params.style = WS_POPUP | WS_BORDER;
    params.x = outer.left + 1;
    params.y = outer.top + 1;
    params.width = width;
    params.height = height;
    params.owner = window;
    params.proc = MenuProc;
    const HWND handle = CreateWindowInternal(params);
    Window* menu = Find(handle);
    if (!menu) return 0;
    menu->menu.items = items;
    menu->menu.owner = window;
    menu->menu.highlight = byKeyboard ? 0 : -1;
    BringToTop(handle);
    ShowWindow(handle, SW_SHOWNA);

    RunInputLoop(handle, MenuEnded);

    menu = Find(handle);
    const UINT chosen = menu ? menu->menu.chosen : 0;
    if (menu) DestroyWindow(handle);
    return Find(window) ? chosen : 0;
}

}  // namespace platform
