// What a backend may ask of the window core, and nothing more: a few questions about the
// top-level windows it shows, what they show (for the renderer), the program's icon, how
// wide text is in the font it draws with, and a slice of idle work. Backends include this header, never the
// core's own (core.h), so they look down at the screen and never up into windows.
#ifndef VINTO_PLATFORM_DRIVER_H
#define VINTO_PLATFORM_DRIVER_H

#include <string>

#include "platform/render/scene.h"
#include "platform/user/resource.h"
#include "platform/win16.h"

namespace platform {

// The screen the program sees until the backend reports the real one: VGA's 1024 x 768.
constexpr INT SCREEN_WIDTH = 1024;
constexpr INT SCREEN_HEIGHT = 768;

// Whether a top-level window takes the mouse and keyboard now: false while its modal box is up.
bool TakesInput(HWND top);

// Whether a top-level window has a sizing frame.
bool HasSizingFrame(HWND top);

// The window a top-level window belongs to (stays above), or 0.
HWND OwnerOf(HWND top);

// The top-level window whose keyboard focus is in an edit box, where a caret blinks; or 0.
HWND CaretTopLevel();

// Does a slice of the work kept for moments when the program waits for nothing (indexing
// the folders of PATH); true while more is left. For a backend about to sleep, once the
// screen shows everything drawn: it looks for input between slices.
bool WorkWhileIdle();

// The program's first icon, or null when it has none.
const IconResource* ProgramIcon();

// What a top-level window shows now, for the renderer to draw; false when `top` is no
// top-level window.
bool DescribeTopLevel(HWND top, render::Scene* scene);

// Where the parts of a top-level window's frame lie, for finding them under the mouse; false
// when `top` is no top-level window.
bool DescribeFrame(HWND top, render::FrameScene* frame);

// How wide text is in the system font. The backend that draws installs its font's measure
// (null puts the default back); without one every character is 8 pixels wide.
using TextMeasure = int (*)(const std::string& text);
void SetTextMeasure(TextMeasure measure);

}  // namespace platform

#endif
