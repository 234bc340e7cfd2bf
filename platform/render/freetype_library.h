// FreeType, loaded when a glyph must be made rather than linked: with the font's glyphs kept
// in the cache, most starts draw their text without it, and linked it loads five libraries
// before main.
#ifndef VINTO_PLATFORM_RENDER_FREETYPE_LIBRARY_H
#define VINTO_PLATFORM_RENDER_FREETYPE_LIBRARY_H

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <string>

// Every FreeType function the renderer calls.
#define VINTO_FREETYPE_FUNCTIONS(F)                                                                   \
    F(FT_Init_FreeType) F(FT_Done_FreeType) F(FT_New_Face) F(FT_Done_Face) F(FT_Set_Charmap)         \
    F(FT_Set_Char_Size) F(FT_MulFix) F(FT_Get_Char_Index) F(FT_Get_Advance) F(FT_Load_Glyph)         \
    F(FT_Render_Glyph)

namespace render {

// The loaded functions, under FreeType's own names: code inside namespace render finds these
// before the global declarations, so the calls read as plain FreeType. A call that gets past
// this table fails to link, since nothing links libfreetype itself.
namespace freetype {
#define VINTO_FREETYPE_DECLARE(name) extern decltype(&::name) name;
VINTO_FREETYPE_FUNCTIONS(VINTO_FREETYPE_DECLARE)
#undef VINTO_FREETYPE_DECLARE
}  // namespace freetype
using namespace freetype;

// Loads libfreetype and every function above, once; later calls answer at once. False, with
// a one-line reason in `error`, when the library or one of its functions is missing.
bool LoadFreeType(std::string* error);

// Lets the library go; the functions above may not be called until it is loaded again.
void UnloadFreeType();

// The file the library was loaded from; empty while it is not loaded.
std::string FreeTypeFile();

}  // namespace render

#endif
