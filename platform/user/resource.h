// The form in which the program keeps its dialog templates and icons, and how the
// platform finds them by name.
#ifndef VINTO_PLATFORM_USER_RESOURCE_H
#define VINTO_PLATFORM_USER_RESOURCE_H

#include "platform/win16.h"

namespace platform {

constexpr INT ICON_SIZE = 32;  // an icon's width and height in pixels

// One control of a dialog template. Positions and sizes are in dialog units.
struct DialogItemTemplate {
    const char* className;  // "EDIT", "BUTTON", "STATIC", "LISTBOX", "SCROLLBAR"
    const char* text;
    INT id;
    INT x, y, cx, cy;
    DWORD style;  // WS_CHILD is implied
};

struct DialogTemplate {
    const char* name;
    const char* caption;
    DWORD style;
    INT x, y, cx, cy;  // the window's corner, and the size of its client area
    const DialogItemTemplate* items;
    INT itemCount;
};

// A 32 x 32 icon in the 16 standard colours: one character per pixel, '0'-'9' and 'A'-'F'
// for the colours, '.' where the background shows through.
struct IconResource {
    const char* name;
    const char* rows[32];
};

struct ResourceTable {
    const DialogTemplate* const* dialogs;
    INT dialogCount;
    const IconResource* const* icons;
    INT iconCount;
};

const IconResource* FindIcon(const char* name);

}  // namespace platform

#endif
