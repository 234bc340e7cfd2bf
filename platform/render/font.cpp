// Text through SDL_ttf: the font file found on the host, strings rendered without smoothing
// and copied into the canvas pixel by pixel.
#include "platform/render/font.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/core.h"
#include "platform/codepage.h"

namespace render {

namespace {

constexpr const char* DEBIAN_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int SYMBOL_POINTS = 22;
constexpr int LARGEST_POINTS = 16;
constexpr int SMALLEST_POINTS = 8;
constexpr int FIRST_GUESS_POINTS = 11;  // right for DejaVu Sans Bold
constexpr double AVERAGE_WIDTH = 8.0;  // the dialog base unit across

TTF_Font* systemFont = nullptr;
TTF_Font* symbolFont = nullptr;
std::string fontFile;
int ascent = 0;

std::string FindFontFile() {
    if (FILE* probe = std::fopen(DEBIAN_FONT, "rb")) {
        std::fclose(probe);
        return DEBIAN_FONT;
    }
    // Elsewhere than Debian, ask fontconfig where the font lives: its best match, as the
    // desktop's own font choice would find it.
    std::string file;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:bold"));
    if (!pattern) return file;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
            file = reinterpret_cast<const char*>(path);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

TTF_Font* Open(int points) {
    TTF_Font* font = TTF_OpenFont(fontFile.c_str(), points);
    if (font) TTF_SetFontHinting(font, TTF_HINTING_MONO);
    return font;
}

double AverageWidth(TTF_Font* font) {
    int width = 0;
    int height = 0;
    TTF_SizeUTF8(font, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", &width, &height);
    return width / 52.0;
}

INT CoreMeasure(const char* text, size_t length) {
    return static_cast<INT>(TextWidth(std::string(text, length)));
}

// Copies a solid (palette) rendering into the canvas: index 0 is the background.
void Blit(Canvas& canvas, SDL_Surface* surface, int x, int y, Color color, int markLeft, int markRight,
          Color markColor) {
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    const uint8_t* pixels = static_cast<const uint8_t*>(surface->pixels);
    for (int row = 0; row < surface->h; ++row) {
        const uint8_t* line = pixels + static_cast<size_t>(row) * static_cast<size_t>(surface->pitch);
        for (int column = 0; column < surface->w; ++column) {
            if (line[column] == 0) continue;
            const int px = x + column;
            canvas.Pixel(px, y + row, px >= markLeft && px < markRight ? markColor : color);
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

}  // namespace

bool OpenSystemFont(std::string* error) {
    if (systemFont) return true;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        if (error) *error = std::string("cannot start the font engine: ") + TTF_GetError();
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
    TTF_Font* font = Open(points);
    while (font) {
        const double average = AverageWidth(font);
        const bool fits = average <= AVERAGE_WIDTH && TTF_FontHeight(font) <= LINE_PITCH;
        const int guess = static_cast<int>(AVERAGE_WIDTH * points / average);
        if (fits && (guess <= points || points + 1 >= ceiling)) {
            systemFont = font;
            break;
        }
        TTF_CloseFont(font);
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
        if (error) *error = "cannot read the font " + fontFile + ": " + TTF_GetError();
        return false;
    }
    ascent = TTF_FontAscent(systemFont);
    platform::SetTextMeasure(CoreMeasure);
    return true;
}

void CloseSystemFont() {
    if (systemFont) TTF_CloseFont(systemFont);
    if (symbolFont) TTF_CloseFont(symbolFont);
    systemFont = symbolFont = nullptr;
    platform::SetTextMeasure(nullptr);
}

int TextWidth(const std::string& ansi) {
    if (ansi.empty()) return 0;
    if (!systemFont) return static_cast<int>(ansi.size()) * 8;
    int width = 0;
    int height = 0;
    if (TTF_SizeUTF8(systemFont, codepage::AnsiToUtf8(ansi).c_str(), &width, &height) != 0) return 0;
    return width;
}

int DrawText(Canvas& canvas, int x, int top, const std::string& ansi, Color color, int markLeft, int markRight,
             Color markColor) {
    if (ansi.empty() || !systemFont) return 0;
    const SDL_Color ink = {255, 255, 255, 255};
    SDL_Surface* surface = TTF_RenderUTF8_Solid(systemFont, codepage::AnsiToUtf8(ansi).c_str(), ink);
    if (!surface) return 0;
    Blit(canvas, surface, x, top + BASELINE - ascent, color, markLeft, markRight, markColor);
    const int width = surface->w;
    SDL_FreeSurface(surface);
    return width;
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

int DrawMnemonicText(Canvas& canvas, int x, int top, const std::string& text, Color color) {
    int underlined = -1;
    const std::string shown = StripMnemonic(text, &underlined);
    const int width = DrawText(canvas, x, top, shown, color);
    if (underlined >= 0) {
        const int from = x + TextWidth(shown.substr(0, static_cast<size_t>(underlined)));
        const int to = x + TextWidth(shown.substr(0, static_cast<size_t>(underlined) + 1));
        canvas.HLine(from, to, top + BASELINE + 1, color);
    }
    return width;
}

void DrawSymbol(Canvas& canvas, const Box& box, char symbol, Color color) {
    if (!systemFont) return;
    if (!symbolFont) symbolFont = Open(SYMBOL_POINTS);
    if (!symbolFont) return;
    const char text[2] = {symbol, 0};
    const SDL_Color ink = {255, 255, 255, 255};
    SDL_Surface* surface = TTF_RenderUTF8_Solid(symbolFont, text, ink);
    if (!surface) return;
    // Centre the ink itself, not the line box around it.
    int minX = surface->w, maxX = -1, minY = surface->h, maxY = -1;
    const uint8_t* pixels = static_cast<const uint8_t*>(surface->pixels);
    for (int row = 0; row < surface->h; ++row) {
        for (int column = 0; column < surface->w; ++column) {
            if (!pixels[static_cast<size_t>(row) * static_cast<size_t>(surface->pitch) + static_cast<size_t>(column)]) {
                continue;
            }
            if (column < minX) minX = column;
            if (column > maxX) maxX = column;
            if (row < minY) minY = row;
            if (row > maxY) maxY = row;
        }
    }
    if (maxX >= 0) {
        const int x = box.left + (box.Width() - (maxX - minX + 1)) / 2 - minX;
        const int y = box.top + (box.Height() - (maxY - minY + 1)) / 2 - minY;
        Blit(canvas, surface, x, y, color, 0, 0, 0);
    }
    SDL_FreeSurface(surface);
}

}  // namespace render
