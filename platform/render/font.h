// The system font: DejaVu Sans Bold from the host, sized so that its average character is 8
// pixels wide, drawn without smoothing on a 16-pixel line as the VGA system font is.
#ifndef VINTO_PLATFORM_RENDER_FONT_H
#define VINTO_PLATFORM_RENDER_FONT_H

#include <string>

#include "platform/render/canvas.h"

namespace render {

constexpr int LINE_PITCH = 16;  // one line of the system font
constexpr int BASELINE = 13;    // from the top of a line to its baseline

// Opens the font once (later calls answer at once). False, with the reason in `error`, when
// the font file cannot be found or read. The window core measures text the same way once it
// is given TextWidth (platform::SetTextMeasure). With a `cacheFolder`, the sized font is
// kept there (the file "system-font") and read back at later starts while the font file and
// FreeType are unchanged: such a start loads FreeType only for a glyph the file lacks.
bool OpenSystemFont(std::string* error, const std::string& cacheFolder = std::string());
void CloseSystemFont();

// Whether FreeType is loaded (it is loaded when a glyph must be made).
bool FreeTypeLoaded();

// The font file to open instead of the one found on the host, for tests; empty: the host's.
void UseFontFile(const std::string& path);

// Width of ANSI text in pixels; 8 per character while no font is open.
int TextWidth(const std::string& ansi);

// Draws ANSI text with the top of its line at `top`. Pixels whose column lies in
// [markLeft, markRight) take `markColor`: a selection is drawn in one pass, so that it lines
// up with the caret. Returns the width drawn.
int DrawText(Canvas& canvas, int x, int top, const std::string& ansi, Color color, int markLeft = 0,
             int markRight = 0, Color markColor = 0);

// Text with "&" marks: what shows, and which character (index into what shows) is
// underlined, or -1. "&&" shows one "&".
std::string StripMnemonic(const std::string& text, int* underlined);

// One large character centred in `box`, for the message box icons.
void DrawSymbol(Canvas& canvas, const Box& box, char symbol, Color color);

}  // namespace render

#endif
