// What one top-level window shows, told as plain numbers, texts and flags: its frame, what the
// program painted in it, its popup menu items or its controls, and its scroll bar. The window
// core fills it in (platform/user/scene.cpp); the renderer draws from it and reads nothing else
// of the core. Boxes are in the window's own pixels, 0, 0 at its outer top-left corner.
#ifndef VINTO_PLATFORM_RENDER_SCENE_H
#define VINTO_PLATFORM_RENDER_SCENE_H

#include <string>
#include <vector>

#include "platform/render/canvas.h"
#include "platform/user/resource.h"

namespace render {

// Where the frame's parts lie, for drawing them and for finding them under the mouse.
struct FrameScene {
    int width = 0;  // the window's outer size
    int height = 0;
    bool iconic = false;  // shown as its icon, ICON_SIZE square, with no frame
    int frame = 0;        // width of the frame on every side
    bool thick = false;   // a sizing frame
    int corner = 0;       // a sizing frame's corners reach this far along each side
    bool caption = false;
    Box bar;          // the caption bar, without its bottom line
    Box systemBox;    // empty when there is none
    Box minimizeBox;  // empty when there is none
    Box maximizeBox;  // empty when there is none
    Box client;
};

// The numbers of a vertical scroll bar: the thumb stands `position` steps into `range` (both
// counted from the bar's minimum), or `dragged` pixels below the top arrow while the mouse
// drags it.
struct ScrollScene {
    bool present = false;
    int position = 0;
    int range = 0;
    int dragged = -1;  // -1 while the thumb is not dragged
};

// The icons message boxes show.
enum class SystemIcon { NONE, HAND, QUESTION, EXCLAMATION, ASTERISK };

enum class ControlKind { PUSH_BUTTON, CHECK_BOX, RADIO_BUTTON, GROUP_BOX, EDIT, TEXT, ICON, LIST_BOX, SCROLL_BAR };

enum class Align { LEFT, CENTER, RIGHT };

// One visible control of the window. Only the fields of its kind mean anything.
struct ControlScene {
    ControlKind kind = ControlKind::TEXT;
    Box box;
    std::string text;      // with "&" before an underlined letter where `prefixes`
    bool enabled = true;
    bool focused = false;  // it has the program's keyboard focus
    bool border = false;

    // Buttons
    bool pushed = false;    // a push button the mouse holds down
    bool heavy = false;     // the push button with the heavy border: the focused one, else the default one
    bool checked = false;   // a check box or radio button that is chosen
    bool leftText = false;  // a check box or radio button with its text before the mark

    // Static text and icons
    Align align = Align::LEFT;
    bool prefixes = true;
    SystemIcon systemIcon = SystemIcon::NONE;
    const platform::IconResource* icon = nullptr;  // the program's icon it shows, when not a system one

    // Edit boxes
    int textInset = 0;  // from the box's left edge to the text
    int scroll = 0;     // the first character shown
    int selStart = 0;   // the selection's anchor
    int selEnd = 0;     // the caret

    // List boxes
    std::vector<std::string> items;  // the items from `top` on that show
    int top = 0;                     // the item in the first row
    int count = 0;                   // how many items the list holds
    int selection = -1;
    ScrollScene scrollBar;           // present with WS_VSCROLL
};

// One item of a popup menu.
struct MenuItemScene {
    Box row;
    std::string text;  // with "&" before the underlined letter
    std::string shortcut;
    bool separator = false;
    bool grayed = false;
    bool selected = false;
    int textLeft = 0;       // where the text starts
    int shortcutRight = 0;  // where the shortcut ends
};

struct Scene {
    FrameScene frame;
    std::string title;
    bool active = false;  // the program's active window
    const platform::IconResource* icon = nullptr;  // what the program drew with DrawIcon; an icon's picture
    struct PaintedText {
        int x;  // in the client area
        int y;
        std::string text;
    };
    std::vector<PaintedText> painted;  // what the program drew with TextOut
    bool menu = false;                 // a popup menu: `menuItems` fill it, there are no controls
    std::vector<MenuItemScene> menuItems;
    std::vector<ControlScene> controls;  // in the order they are drawn
    ScrollScene vscroll;                 // the window's own scroll bar, right of the client area
};

}  // namespace render

#endif
