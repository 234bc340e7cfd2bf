// Text through FreeType: the font file found on the host, each glyph hinted for a one-bit
// target and drawn without smoothing, copied into the canvas pixel by pixel.
#include "platform/render/font.h"

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/codepage.h"

namespace render {

namespace {

constexpr const char* DEBIAN_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int SYMBOL_POINTS = 22;
constexpr int LARGEST_POINTS = 16;
constexpr int SMALLEST_POINTS = 8;
constexpr int FIRST_GUESS_POINTS = 11;  // right for DejaVu Sans Bold
constexpr double AVERAGE_WIDTH = 8.0;  // the dialog base unit across
constexpr FT_Int32 LOAD_FLAGS = FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO;
constexpr uint32_t SOFT_HYPHEN = 0xAD;  // marks where a word may break: takes no room, shows nothing

// 26.6 fixed point to whole pixels.
int Floor(FT_Pos value) { return static_cast<int>((value & -64) / 64); }
int Ceil(FT_Pos value) { return Floor(value + 63); }

// One glyph at one size: the box its outline takes (for the line's extent), its advance, and
// its one-bit image, one byte a pixel.
struct Glyph {
    int boxLeft = 0;
    int boxTop = 0;
    int boxWidth = 0;
    int boxRows = 0;
    FT_Pos advance = 0;  // 26.6, hinted
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    std::vector<uint8_t> bits;
};

// A glyph placed on a line: its pen position in 26.6 from the line's start.
struct Placed {
    const Glyph* glyph;
    FT_Pos x;
};

// A line of text laid out: where its glyphs go, and the box they fill. Glyphs reaching left
// of the pen's start or above the line shift the whole box (`shiftX`, `shiftY`).
struct Line {
    std::vector<Placed> glyphs;
    int width = 0;
    int height = 0;
    int shiftX = 0;
    int shiftY = 0;
};

FT_Library library = nullptr;

class Font {
public:
    ~Font() {
        if (face_) FT_Done_Face(face_);
    }

    bool Open(const std::string& file, int points) {
        if (FT_New_Face(library, file.c_str(), 0, &face_) != 0) {
            face_ = nullptr;
            return false;
        }
        ChooseCharMap();
        if (!FT_IS_SCALABLE(face_) || FT_Set_Char_Size(face_, 0, points * 64, 0, 0) != 0) return false;
        const FT_Fixed scale = face_->size->metrics.y_scale;
        ascent_ = Ceil(FT_MulFix(face_->ascender, scale));
        height_ = Ceil(FT_MulFix(face_->ascender - face_->descender, scale));
        return true;
    }

    int Ascent() const { return ascent_; }
    int Height() const { return height_; }

    // Glyphs follow each other by their hinted advances, without kerning.
    Line Layout(const std::string& utf8) {
        Line line;
        FT_Pos x = 0;
        int minX = 0;
        int maxX = 0;
        int minY = 0;
        int maxY = height_;
        for (size_t at = 0; at < utf8.size();) {
            const uint32_t code = Decode(utf8, &at);
            FT_UInt index = FT_Get_Char_Index(face_, code);
            const bool hidden = code == SOFT_HYPHEN;
            if (hidden) index = FT_Get_Char_Index(face_, ' ');
            const Glyph* glyph = Load(index);
            if (!glyph) return Line();
            line.glyphs.push_back({glyph, x});
            const int left = Floor(x) + glyph->boxLeft;
            const int top = ascent_ - glyph->boxTop;
            minX = std::min(minX, left);
            maxX = std::max(maxX, left + glyph->boxWidth);
            minY = std::min(minY, top);
            maxY = std::max(maxY, top + glyph->boxRows);
            if (!hidden) x += glyph->advance;
        }
        maxX = std::max(maxX, Floor(x));
        line.shiftX = minX < 0 ? -minX : 0;
        line.shiftY = minY < 0 ? -minY : 0;
        line.width = maxX - minX;
        line.height = maxY - minY;
        return line;
    }

    // Calls `pixel(x, y)` for each inked pixel of the line, in the line's box.
    template <typename Pixel>
    void Draw(const Line& line, Pixel pixel) const {
        for (const Placed& placed : line.glyphs) {
            const Glyph& glyph = *placed.glyph;
            const int x = line.shiftX + Floor(placed.x) + glyph.left;
            const int y = line.shiftY + ascent_ - glyph.top;
            for (int row = 0; row < glyph.rows; ++row) {
                const int py = y + row;
                if (py < 0 || py >= line.height) continue;
                const uint8_t* bits = glyph.bits.data() + static_cast<size_t>(row) * static_cast<size_t>(glyph.width);
                for (int column = 0; column < glyph.width; ++column) {
                    const int px = x + column;
                    if (bits[column] && px >= 0 && px < line.width) pixel(px, py);
                }
            }
        }
    }

private:
    // A Unicode map: the full one where the font has it, else the basic one.
    void ChooseCharMap() {
        FT_CharMap found = nullptr;
        for (int i = 0; i < face_->num_charmaps && !found; ++i) {
            const FT_CharMap map = face_->charmaps[i];
            if (map->platform_id == 3 && map->encoding_id == 10) found = map;
        }
        for (int i = 0; i < face_->num_charmaps && !found; ++i) {
            const FT_CharMap map = face_->charmaps[i];
            if ((map->platform_id == 3 && (map->encoding_id == 1 || map->encoding_id == 0)) ||
                (map->platform_id == 2 && map->encoding_id == 1) || map->platform_id == 0) {
                found = map;
            }
        }
        if (found) FT_Set_Charmap(face_, found);
    }

    static uint32_t Decode(const std::string& utf8, size_t* at) {
        const size_t length = codepage::CharacterLength(utf8, *at);
        const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data() + *at);
        *at += length;
        if (length == 1) return bytes[0] < 0x80 ? bytes[0] : 0xFFFD;
        uint32_t code = bytes[0] & (0x7F >> length);
        for (size_t i = 1; i < length; ++i) code = (code << 6) | (bytes[i] & 0x3F);
        return code;
    }

    const Glyph* Load(FT_UInt index) {
        auto found = cache_.find(index);
        if (found != cache_.end()) return &found->second;
        // The advance first: asking for it may load the glyph into the slot again.
        FT_Fixed advance = 0;
        if (FT_Get_Advance(face_, index, LOAD_FLAGS, &advance) != 0) return nullptr;
        if (FT_Load_Glyph(face_, index, LOAD_FLAGS) != 0) return nullptr;
        FT_GlyphSlot slot = face_->glyph;
        Glyph glyph;
        glyph.advance = static_cast<FT_Pos>((std::abs(advance) + (1 << 9)) >> 10);
        glyph.boxLeft = slot->bitmap_left;
        glyph.boxTop = slot->bitmap_top;
        glyph.boxWidth = static_cast<int>(slot->bitmap.width);
        glyph.boxRows = static_cast<int>(slot->bitmap.rows);
        if (glyph.boxLeft == 0 && glyph.boxTop == 0 && glyph.boxWidth == 0 && glyph.boxRows == 0) {
            const FT_Glyph_Metrics& metrics = slot->metrics;
            const int minX = Floor(metrics.horiBearingX);
            const int maxX = Ceil(metrics.horiBearingX + metrics.width);
            const int maxY = Floor(metrics.horiBearingY);
            glyph.boxLeft = minX;
            glyph.boxTop = maxY;
            glyph.boxRows = Ceil(metrics.height);
            glyph.boxWidth = maxX - minX;
        }
        if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return nullptr;
        const FT_Bitmap& bitmap = slot->bitmap;
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.width = static_cast<int>(bitmap.width);
        glyph.rows = glyph.width == 0 ? 0 : static_cast<int>(bitmap.rows);
        glyph.bits.assign(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.rows), 0);
        for (int row = 0; row < glyph.rows; ++row) {
            const unsigned char* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
            uint8_t* target = glyph.bits.data() + static_cast<size_t>(row) * static_cast<size_t>(glyph.width);
            for (int column = 0; column < glyph.width; ++column) {
                switch (bitmap.pixel_mode) {
                case FT_PIXEL_MODE_MONO: target[column] = (source[column / 8] >> (7 - column % 8)) & 1; break;
                case FT_PIXEL_MODE_GRAY2: target[column] = ((source[column / 4] >> (6 - 2 * (column % 4))) & 2) != 0; break;
                case FT_PIXEL_MODE_GRAY4: target[column] = ((source[column / 2] >> (4 - 4 * (column % 2))) & 8) != 0; break;
                default: target[column] = source[column] >= 0x80; break;
                }
            }
        }
        return &cache_.emplace(index, std::move(glyph)).first->second;
    }

    FT_Face face_ = nullptr;
    int ascent_ = 0;
    int height_ = 0;
    std::unordered_map<FT_UInt, Glyph> cache_;
};

Font* systemFont = nullptr;
Font* symbolFont = nullptr;
std::string fontFile;

// Elsewhere than Debian, fontconfig says where the font lives: its best match, as the
// desktop's own font choice would find it. It is loaded only then, so that a start where the
// font is in its usual place does not pay for it.
std::string AskFontconfig() {
    std::string file;
    void* library = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!library) return file;
    const auto parse = reinterpret_cast<decltype(&FcNameParse)>(dlsym(library, "FcNameParse"));
    const auto substitute = reinterpret_cast<decltype(&FcConfigSubstitute)>(dlsym(library, "FcConfigSubstitute"));
    const auto defaults = reinterpret_cast<decltype(&FcDefaultSubstitute)>(dlsym(library, "FcDefaultSubstitute"));
    const auto match = reinterpret_cast<decltype(&FcFontMatch)>(dlsym(library, "FcFontMatch"));
    const auto getString = reinterpret_cast<decltype(&FcPatternGetString)>(dlsym(library, "FcPatternGetString"));
    const auto destroy = reinterpret_cast<decltype(&FcPatternDestroy)>(dlsym(library, "FcPatternDestroy"));
    if (!parse || !substitute || !defaults || !match || !getString || !destroy) return file;
    FcPattern* pattern = parse(reinterpret_cast<const FcChar8*>("DejaVu Sans:bold"));
    if (!pattern) return file;
    substitute(nullptr, pattern, FcMatchPattern);
    defaults(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* best = match(nullptr, pattern, &result)) {
        FcChar8* path = nullptr;
        if (getString(best, FC_FILE, 0, &path) == FcResultMatch && path) file = reinterpret_cast<const char*>(path);
        destroy(best);
    }
    destroy(pattern);
    return file;
}

std::string FindFontFile() {
    if (FILE* probe = std::fopen(DEBIAN_FONT, "rb")) {
        std::fclose(probe);
        return DEBIAN_FONT;
    }
    return AskFontconfig();
}

Font* Open(int points) {
    auto* font = new Font;
    if (font->Open(fontFile, points)) return font;
    delete font;
    return nullptr;
}

double AverageWidth(Font* font) {
    return font->Layout("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz").width / 52.0;
}

}  // namespace

bool OpenSystemFont(std::string* error) {
    if (systemFont) return true;
    if (!library && FT_Init_FreeType(&library) != 0) {
        library = nullptr;
        if (error) *error = "cannot start the font engine";
        return false;
    }
    fontFile = FindFontFile();
    if (fontFile.empty()) {
        if (error) *error = "the font DejaVu Sans Bold is not installed (Debian package fonts-dejavu-core)";
        return false;
    }
    // The largest size whose average character is no wider than the dialog base unit. Widths
    // grow in step with the size, so one measurement names the size; a second one checks it
    // when the step is close.
    int points = FIRST_GUESS_POINTS;
    int ceiling = LARGEST_POINTS + 1;  // the smallest size known to be too large
    Font* font = Open(points);
    while (font) {
        const double average = AverageWidth(font);
        const bool fits = average <= AVERAGE_WIDTH && font->Height() <= LINE_PITCH;
        const int guess = static_cast<int>(AVERAGE_WIDTH * points / average);
        if (fits && (guess <= points || points + 1 >= ceiling)) {
            systemFont = font;
            break;
        }
        delete font;
        font = nullptr;
        int next = points + 1;
        if (!fits) {
            ceiling = points;
            next = std::min(points - 1, guess);
        }
        if (next < SMALLEST_POINTS) break;
        points = next;
        font = Open(points);
    }
    if (!systemFont) {
        if (error) *error = "cannot read the font " + fontFile;
        return false;
    }
    return true;
}

void CloseSystemFont() {
    delete systemFont;
    delete symbolFont;
    systemFont = symbolFont = nullptr;
    if (library) FT_Done_FreeType(library);
    library = nullptr;
}

int TextWidth(const std::string& ansi) {
    if (ansi.empty()) return 0;
    if (!systemFont) return static_cast<int>(ansi.size()) * 8;
    return systemFont->Layout(codepage::AnsiToUtf8(ansi)).width;
}

int DrawText(Canvas& canvas, int x, int top, const std::string& ansi, Color color, int markLeft, int markRight,
             Color markColor) {
    if (ansi.empty() || !systemFont) return 0;
    const Line line = systemFont->Layout(codepage::AnsiToUtf8(ansi));
    if (line.width == 0) return 0;
    const int y = top + BASELINE - systemFont->Ascent();
    systemFont->Draw(line, [&](int column, int row) {
        const int px = x + column;
        canvas.Pixel(px, y + row, px >= markLeft && px < markRight ? markColor : color);
    });
    return line.width;
}

std::string StripMnemonic(const std::string& text, int* underlined) {
    std::string shown;
    *underlined = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&' && *underlined < 0) *underlined = static_cast<int>(shown.size());
        }
        shown.push_back(text[i]);
    }
    return shown;
}

void DrawSymbol(Canvas& canvas, const Box& box, char symbol, Color color) {
    if (!systemFont) return;
    if (!symbolFont) symbolFont = Open(SYMBOL_POINTS);
    if (!symbolFont) return;
    const Line line = symbolFont->Layout(std::string(1, symbol));
    if (line.width == 0) return;
    // Centre the ink itself, not the line box around it.
    int minX = line.width, maxX = -1, minY = line.height, maxY = -1;
    symbolFont->Draw(line, [&](int column, int row) {
        minX = std::min(minX, column);
        maxX = std::max(maxX, column);
        minY = std::min(minY, row);
        maxY = std::max(maxY, row);
    });
    if (maxX < 0) return;
    const int x = box.left + (box.Width() - (maxX - minX + 1)) / 2 - minX;
    const int y = box.top + (box.Height() - (maxY - minY + 1)) / 2 - minY;
    symbolFont->Draw(line, [&](int column, int row) { canvas.Pixel(x + column, y + row, color); });
}

}  // namespace render
