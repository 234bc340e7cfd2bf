// What a top-level window shows, told to the renderer: the frame's parts where the mouse finds
// them, the focus and default button, each control's state, the scroll bars' numbers.
#include "platform/driver.h"

#include <algorithm>

#include "platform/core.h"

namespace platform {

namespace {

using render::Box;
using render::ControlKind;
using render::ControlScene;
using render::FrameScene;
using render::Scene;

Box ToBox(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

// Shifts every edge by the same amount; controls and menu rows use it to move client-relative
// rectangles into frame coordinates by adding the client area's top-left corner.
Box Offset(const Box& box, int dx, int dy) { return {box.left + dx, box.top + dy, box.right + dx, box.bottom + dy}; }

DWORD ButtonType(const Window& window) { return window.style & BS_TYPEMASK; }

// The push button that wears the heavy border: the focused one, else the default one.
HWND DefaultLook(const Window& dialog, HWND focus) {
    // A focused push button wins only if it is a direct child of this dialog; focus on another
    // window or on a non-button falls through to the search for the default button.
    if (const Window* focused = Find(focus)) {
        if (focused->parent == dialog.handle && IsPushButton(*focused)) return focus;
    }
    // Takes the first visible BS_DEFPUSHBUTTON in child order; returns 0 when there is none, so no
    // button gets the heavy border.
    for (HWND child : dialog.children) {
        const Window* control = Find(child);
        if (control && control->visible && IsPushButton(*control) && ButtonType(*control) == BS_DEFPUSHBUTTON) {
            return child;
        }
    }
    return 0;
}

// The frame of a top-level window standing at `rect` (where a keyboard move shows it).
FrameScene LayoutFrame(const Window& window, const RECT& rect) {
    FrameScene frame;
    frame.width = rect.right - rect.left;
    frame.height = rect.bottom - rect.top;
    frame.iconic = window.iconic;
    RECT insets;
    // The frame thickness is read from the left inset alone, so all four sides are drawn with that
    // width.
    NonClientSize(window.style, true, &insets);
    frame.frame = insets.left;
    frame.thick = (window.style & WS_THICKFRAME) != 0;
    frame.corner = CAPTION_HEIGHT + frame.frame;
    // Requires every bit of WS_CAPTION, not just one of them, so a window with only a border or
    // only a dialog frame gets no caption bar.
    frame.caption = (window.style & WS_CAPTION) == WS_CAPTION;
    // The client area's right and bottom are clamped so it never turns inside out: for a
    // 10-pixel-wide frame with insets 4 and 8, right becomes max(4, 2) = 4, an empty area.
    frame.client = {insets.left, insets.top, std::max<int>(insets.left, frame.width - insets.right),
                    std::max<int>(insets.top, frame.height - insets.bottom)};
    if (!frame.caption) return frame;
    const int f = frame.frame;
    frame.bar = {f, f, frame.width - f, f + CAPTION_HEIGHT - 1};
    const int side = frame.bar.Height();
    int right = frame.bar.right;
    // The box where the mouse finds it, which keeps its place in the window wherever it stands.
    const RECT box = SystemBoxOnScreen(window);
    // SystemBoxOnScreen returns an all-zero rectangle for child, iconic, menu-less or captionless
    // windows, and then systemBox stays at its default. The offset uses window.rect even when
    // `rect` is the tracking rectangle.
    if (box.right > box.left) frame.systemBox = Offset(ToBox(box), -window.rect.left, -window.rect.top);
    // The boxes are square, as wide as the bar is tall, and stacked from the bar's right end. With
    // right edge R and side s, maximize spans R-s..R, and minimize ends at R-s-1, one pixel to its
    // left; without a maximize box, minimize takes the right end.
    if (window.style & WS_MAXIMIZEBOX) {
        frame.maximizeBox = {right - side, frame.bar.top, right, frame.bar.bottom};
        right -= side + 1;
    }
    if (window.style & WS_MINIMIZEBOX) frame.minimizeBox = {right - side, frame.bar.top, right, frame.bar.bottom};
    return frame;
}

// Only push buttons can be pushed or heavy. checked and leftText are set for every button type,
// and any type not named in the switch is drawn as a check box.
void DescribeButton(const Window& window, HWND heavy, ControlScene* control) {
    switch (ButtonType(window)) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
        control->kind = ControlKind::PUSH_BUTTON;
        control->pushed = window.button.pushed;
        control->heavy = heavy == window.handle;
        break;
    case BS_GROUPBOX:
        control->kind = ControlKind::GROUP_BOX;
        break;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        control->kind = ControlKind::RADIO_BUTTON;
        break;
    default:
        control->kind = ControlKind::CHECK_BOX;
        break;
    }
    control->checked = window.button.check != 0;
    control->leftText = (window.style & BS_LEFTTEXT) != 0;
}

void DescribeStatic(const Window& window, ControlScene* control) {
    // A static control's type is taken from the same style bits as a button's; any type other than
    // SS_ICON, SS_CENTER or SS_RIGHT is drawn as left-aligned text.
    const DWORD type = window.style & BS_TYPEMASK;
    if (type != SS_ICON) {
        control->kind = ControlKind::TEXT;
        control->align = type == SS_CENTER ? render::Align::CENTER : type == SS_RIGHT ? render::Align::RIGHT : render::Align::LEFT;
        control->prefixes = !(window.style & SS_NOPREFIX);
        return;
    }
    control->kind = ControlKind::ICON;
    static const struct {
        const char* name;
        render::SystemIcon icon;
    } systemIcons[] = {
        {"#hand", render::SystemIcon::HAND},
        {"#question", render::SystemIcon::QUESTION},
        {"#exclamation", render::SystemIcon::EXCLAMATION},
        {"#asterisk", render::SystemIcon::ASTERISK},
    };
    // The text must match one of these names exactly to pick a built-in icon; any other text is
    // looked up as the name of a program icon.
    for (const auto& system : systemIcons) {
        if (window.text == system.name) {
            control->systemIcon = system.icon;
            return;
        }
    }
    control->icon = FindIcon(window.text.c_str());
}

void DescribeEdit(const Window& window, ControlScene* control) {
    control->kind = ControlKind::EDIT;
    control->textInset = EditLeft(window);
    control->scroll = window.edit.scroll;
    control->selStart = window.edit.selStart;
    control->selEnd = window.edit.selEnd;
}

// The items that show, and the bar's numbers: rows lie where the list box looks for them when
// clicked, one per line from its top.
void DescribeList(const Window& window, ControlScene* control) {
    control->kind = ControlKind::LIST_BOX;
    const ListState& list = window.list;
    // The loop runs while index <= top + rows, so it takes one row more than fits, which covers a
    // partly shown last row. With top 3, rows 5 and 20 items, it takes items 3 to 8.
    const int rows = ListRows(control->box.Height());
    control->top = list.top;
    control->count = static_cast<int>(list.items.size());
    control->selection = list.selection;
    for (int index = list.top; index < control->count && index <= list.top + rows; ++index) {
        control->items.push_back(list.items[static_cast<size_t>(index)]);
    }
    control->scrollBar.present = (window.style & WS_VSCROLL) != 0;
    // The range is the number of rows that lie beyond one page: 20 items and 5 rows give 15. A top
    // of 18 then shows position 15.
    control->scrollBar.range = control->count - rows;
    control->scrollBar.position = std::min<int>(list.top, control->scrollBar.range);
}

// A visible control as it shows in its parent's client area `client`; false for none to draw.
bool DescribeControl(const Window& window, const Box& client, HWND focus, HWND heavy, ControlScene* control) {
    // Hidden controls are left out, and so are classes not named below, because they fall to the
    // final else.
    if (!window.visible) return false;
    control->box = Offset(ToBox(window.rect), client.left, client.top);
    control->text = window.text;
    control->enabled = window.enabled;
    control->focused = window.handle == focus;
    control->border = (window.style & WS_BORDER) != 0;
    if (window.className == "BUTTON") {
        DescribeButton(window, heavy, control);
    } else if (window.className == "EDIT") {
        DescribeEdit(window, control);
    } else if (window.className == "STATIC") {
        DescribeStatic(window, control);
    } else if (window.className == "LISTBOX") {
        DescribeList(window, control);
    } else if (window.className == "SCROLLBAR") {
        control->kind = ControlKind::SCROLL_BAR;
    } else {
        return false;
    }
    return true;
}

// Used for the "#32768" popup that TrackSystemMenu creates. A command of 0 marks a separator, and
// a highlight of -1 selects no row. The shortcut's right edge is inset by the same amount as the
// text's left edge.
void DescribeMenu(const Window& window, Scene* scene) {
    scene->menu = true;
    const Box& client = scene->frame.client;
    const MenuState& menu = window.menu;
    for (size_t i = 0; i < menu.items.size(); ++i) {
        const MenuItem& item = menu.items[i];
        render::MenuItemScene shown;
        shown.row = Offset(ToBox(MenuItemRect(window, i)), client.left, client.top);
        shown.text = item.text;
        shown.shortcut = item.shortcut;
        shown.separator = item.command == 0;
        shown.grayed = item.grayed;
        shown.selected = static_cast<int>(i) == menu.highlight;
        shown.textLeft = shown.row.left + MENU_TEXT_LEFT;
        shown.shortcutRight = shown.row.right - MENU_TEXT_LEFT;
        scene->menuItems.push_back(shown);
    }
}

}  // namespace

// Only a top-level window, one with no parent, has a frame. The frame is placed at window.rect,
// not at the rectangle being dragged.
bool DescribeFrame(HWND top, FrameScene* frame) {
    const Window* window = Find(top);
    if (!window || window->parent) return false;
    *frame = LayoutFrame(*window, window->rect);
    return true;
}

bool DescribeTopLevel(HWND top, Scene* scene) {
    const Window* window = Find(top);
    if (!window || window->parent) return false;
    *scene = Scene();
    scene->icon = IconOf(window->paintedIcon);
    // An icon shows only its frame and picture: no title, controls or scroll bar.
    if (window->iconic) {
        scene->frame = LayoutFrame(*window, window->rect);
        return true;
    }
    // A window moved or sized by the keyboard shows at the place it is being dragged to.
    scene->frame = LayoutFrame(*window, window->tracking ? window->trackRect : window->rect);
    scene->title = window->text;
    scene->active = ActiveWindow() == top;
    if (window->className == "#32768") {
        DescribeMenu(*window, scene);
        return true;
    }
    for (const TextRun& run : window->painted) scene->painted.push_back({run.x, run.y, run.text});
    const HWND focus = GetFocus();
    // The heavy button is worked out once and then compared against each child.
    const HWND heavy = DefaultLook(*window, focus);
    for (HWND child : window->children) {
        const Window* control = Find(child);
        ControlScene shown;
        if (control && DescribeControl(*control, scene->frame.client, focus, heavy, &shown)) {
            scene->controls.push_back(std::move(shown));
        }
    }
    if (window->vscroll.present) {
        scene->vscroll.present = true;
        // Position and range are measured from the minimum: min 10, pos 15 and max 30 give
        // position 5 and range 20.
        scene->vscroll.position = window->vscroll.pos - window->vscroll.min;
        scene->vscroll.range = window->vscroll.max - window->vscroll.min;
        int dragged = 0;
        // dragged is set only while DraggedThumb reports a thumb being dragged in this window;
        // otherwise it keeps its default.
        if (DraggedThumb(top, &dragged)) scene->vscroll.dragged = dragged;
    }
    return true;
}

}  // namespace platform
