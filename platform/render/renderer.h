// The renderer: draws a top-level window with everything in it, in the look of Windows 3.1,
// into a canvas, from the window core's description of it (scene.h). Tests write the canvas
// to PNG; the SDL backend shows it.
#ifndef VINTO_PLATFORM_RENDER_RENDERER_H
#define VINTO_PLATFORM_RENDER_RENDERER_H

#include "platform/render/canvas.h"
#include "platform/render/scene.h"

namespace render {

// The parts of a window's frame, for the mouse.
enum class FramePart {
    NOWHERE,
    CLIENT,
    CAPTION,
    SYSTEM_MENU,
    MINIMIZE_BOX,
    MAXIMIZE_BOX,
    BORDER,  // a frame that does not size
    LEFT,
    RIGHT,
    TOP,
    BOTTOM,
    TOP_LEFT,
    TOP_RIGHT,
    BOTTOM_LEFT,
    BOTTOM_RIGHT,
};

struct RenderOptions {
    bool hostFocused = true;  // the desktop gives this program the keyboard
    bool caretOn = true;      // the blinking caret's phase
    FramePart pressed = FramePart::NOWHERE;  // a caption box the mouse holds down
};

// Draws the window `scene` describes at its outer size, caption and frame included; a
// minimised window as its 32 x 32 icon. When `caret` is given it receives the pixels the
// focused edit box's caret inverts in its on phase (whether or not it is on in this one),
// empty when no caret shows: inverting them again gives the picture of the other phase.
void Render(const Scene& scene, const RenderOptions& options, Canvas* canvas, Box* caret = nullptr);

// Where a point (relative to the window's outer top-left corner) lies.
FramePart HitTest(const FrameScene& frame, int x, int y);

}  // namespace render

#endif
