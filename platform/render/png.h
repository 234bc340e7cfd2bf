// Pictures to and from PNG files through libpng: the kept pictures the tests compare windows
// with, the end-to-end tests' screenshots, and the icon for the desktop's menus. The program
// itself reads and writes none.
#ifndef VINTO_PLATFORM_RENDER_PNG_H
#define VINTO_PLATFORM_RENDER_PNG_H

#include <string>

#include "platform/render/canvas.h"

namespace render {

// Writes the picture as 8-bit RGB or, given `transparent`, as RGBA in which pixels of that
// colour are fully clear. False when the file cannot be written or the picture is empty.
bool WritePng(const std::string& path, const Canvas& canvas, const Color* transparent = nullptr);

// Reads a PNG file of any kind into `canvas` as RGB; an alpha channel is dropped and the
// colours kept as stored. False for a missing, damaged or non-PNG file, or one larger than any
// screen; `canvas` is then unchanged and `error`, when given, says why.
bool ReadPng(const std::string& path, Canvas* canvas, std::string* error = nullptr);

}  // namespace render

#endif
