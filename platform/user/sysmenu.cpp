// The system menu: the popup under a window's system-menu box with Restore, Move, Size,
// Minimize, Maximize and Close, what the window cannot do greyed, worked by the arrows, the
// underlined letters, Enter, Esc and the mouse.
#include "platform/core.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

constexpr INT MENU_GAP = 24;          // between an item's text and its shortcut
constexpr INT MENU_TEXT_RIGHT = 16;   // after the widest text or shortcut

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

void Highlight(HWND handle, INT index) {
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
INT NextItem(const MenuState& menu, INT from, INT step) {
    const INT count = static_cast<INT>(menu.items.size());
    INT at = from < 0 ? (step > 0 ? -1 : count) : from;
    for (INT i = 0; i < count; ++i) {
        at = static_cast<INT>(((at + step) % count + count) % count);
        if (menu.items[static_cast<size_t>(at)].command != 0) return at;
    }
    return from;
}

INT ItemAt(const Window& menu, POINT client) {
    for (size_t i = 0; i < menu.menu.items.size(); ++i) {
        if (menu.menu.items[i].command != 0 && RectContains(MenuItemRect(menu, i), client)) return static_cast<INT>(i);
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
    const POINT client = {static_cast<INT>(static_cast<int16_t>(LOWORD(lParam))),
                          static_cast<INT>(static_cast<int16_t>(HIWORD(lParam)))};
    const INT index = ItemAt(menu, client);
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
void MenuSize(const std::vector<MenuItem>& items, INT* width, INT* height) {
    INT text = 0;
    INT shortcut = 0;
    *height = 0;
    for (const MenuItem& item : items) {
        std::string shown;
        for (size_t i = 0; i < item.text.size(); ++i) {
            if (item.text[i] == '&' && i + 1 < item.text.size()) ++i;
            shown.push_back(item.text[i]);
        }
        text = std::max(text, TextWidth(shown, shown.size()));
        shortcut = std::max(shortcut, TextWidth(item.shortcut, item.shortcut.size()));
        *height = static_cast<INT>(*height + (item.command ? MENU_ITEM_HEIGHT : MENU_SEPARATOR_HEIGHT));
    }
    *width = static_cast<INT>(MENU_TEXT_LEFT + text + (shortcut ? MENU_GAP + shortcut : 0) + MENU_TEXT_RIGHT);
}

}  // namespace

RECT SystemBoxOnScreen(const Window& window) {
    if (window.parent || window.iconic || !(window.style & WS_SYSMENU) || (window.style & WS_CAPTION) != WS_CAPTION) {
        return {0, 0, 0, 0};
    }
    RECT insets;
    NonClientSize(window.style, true, &insets);
    const INT frame = insets.left;
    const INT side = static_cast<INT>(CAPTION_HEIGHT - 1);  // the caption bar without its bottom line
    const INT left = static_cast<INT>(window.rect.left + frame);
    const INT top = static_cast<INT>(window.rect.top + frame);
    return {left, top, static_cast<INT>(left + side), static_cast<INT>(top + side)};
}

RECT MenuItemRect(const Window& menu, size_t index) {
    const INT width = ClientRectOf(menu).right;
    INT top = 0;
    for (size_t i = 0; i < menu.menu.items.size(); ++i) {
        const INT height = menu.menu.items[i].command ? MENU_ITEM_HEIGHT : MENU_SEPARATOR_HEIGHT;
        if (i == index) return {0, top, width, static_cast<INT>(top + height)};
        top = static_cast<INT>(top + height);
    }
    return {0, 0, 0, 0};
}

UINT TrackSystemMenu(HWND window, bool byKeyboard) {
    Window* owner = Find(window);
    if (!owner || owner->parent || !(owner->style & WS_SYSMENU) || InputOwner()) return 0;
    const std::vector<MenuItem> items = SystemMenuItems(*owner);
    INT width = 0;
    INT height = 0;
    MenuSize(items, &width, &height);

    // Below the system-menu box; above the window when there is no room below, as for an icon.
    RECT outer = {0, 0, static_cast<INT>(width + 2), static_cast<INT>(height + 2)};
    const RECT box = SystemBoxOnScreen(*owner);
    RECT place;
    GetWindowRect(window, &place);
    const INT left = box.right > box.left ? box.left : place.left;
    INT top = box.bottom > box.top ? static_cast<INT>(box.bottom + 1) : place.bottom;
    if (top + outer.bottom > GetSystemMetrics(SM_CYSCREEN)) top = static_cast<INT>(place.top - outer.bottom);
    outer = PlaceOnScreen({left, top, static_cast<INT>(left + outer.right), static_cast<INT>(top + outer.bottom)});

    CreateParams params;
    params.className = "#32768";
    params.style = WS_POPUP | WS_BORDER;
    params.x = static_cast<INT>(outer.left + 1);
    params.y = static_cast<INT>(outer.top + 1);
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
