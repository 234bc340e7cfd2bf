// Icons: the program's own (32 x 32 in the 16 standard colours) and the four that message
// boxes show.
#ifndef VINTO_PLATFORM_RENDER_ICONS_H
#define VINTO_PLATFORM_RENDER_ICONS_H

#include "platform/render/canvas.h"
#include "platform/render/scene.h"
#include "platform/user/resource.h"

namespace render {

// The colour of one of the 16 standard colours, by its digit '0'-'9', 'A'-'F'; false for
// anything else, which leaves the background showing.
bool IconColor(char digit, Color* color);

void DrawIcon(Canvas& canvas, int x, int y, const platform::IconResource& icon);

// Draws one of the message box icons, a round or eight-sided sign with a large character.
void DrawSystemIcon(Canvas& canvas, int x, int y, SystemIcon icon);

}  // namespace render

#endif
