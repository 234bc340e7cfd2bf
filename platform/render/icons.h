// Icons: the program's own (32 x 32 in the 16 standard colours) and the four that message
// boxes show.
#ifndef VINTO_PLATFORM_RENDER_ICONS_H
#define VINTO_PLATFORM_RENDER_ICONS_H

#include <string>

#include "platform/render/canvas.h"
#include "platform/user/resource.h"

namespace render {

// The colour of one of the 16 standard colours, by its digit '0'-'9', 'A'-'F'; false for
// anything else, which leaves the background showing.
bool IconColor(char digit, Color* color);

void DrawIcon(Canvas& canvas, int x, int y, const platform::IconResource& icon);

// Draws an icon by name: "#hand", "#question", "#exclamation", "#asterisk" for the message
// box icons, else the program's icon of that name. False when there is none.
bool DrawNamedIcon(Canvas& canvas, int x, int y, const std::string& name);

}  // namespace render

#endif
