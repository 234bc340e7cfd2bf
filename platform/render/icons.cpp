// The program's icons from its resources, and the message box icons drawn as a round or
// eight-sided sign with a large character.
#include "platform/render/icons.h"

#include <algorithm>
#include <cmath>

#include "platform/render/font.h"

namespace render {

namespace {

// Indexed by the value IconColor gives a digit: '0' is 0x000000, '9' is 0xFF0000 and 'F' is
// 0xFFFFFF.
const Color STANDARD_COLORS[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

constexpr int SIZE = platform::ICON_SIZE;

// A disc with a black rim, inside the 32 x 32 square at x, y.
void Disc(Canvas& canvas, int x, int y, Color fill) {
    // Distances are measured from the square's middle. With a side of 32 the centre is 15.5,
    // between the two middle pixels, so the disc is symmetric. The radius is 15, which leaves a
    // pixel clear at each edge.
    const double centre = (SIZE - 1) / 2.0;
    const double radius = SIZE / 2.0 - 1;
    for (int row = 0; row < SIZE; ++row) {
        for (int column = 0; column < SIZE; ++column) {
            const double distance = std::hypot(column - centre, row - centre);
            // Pixels up to 1.5 short of the radius take the fill, and the band beyond them up to
            // the radius becomes the rim. Pixels past the radius are not drawn, so the corners
            // keep what lies under the icon.
            if (distance <= radius - 1.5) {
                canvas.Pixel(x + column, y + row, fill);
            } else if (distance <= radius) {
                canvas.Pixel(x + column, y + row, BLACK);
            }
        }
    }
}

// An eight-sided sign with a black rim.
void Octagon(Canvas& canvas, int x, int y, Color fill) {
    constexpr int cut = 9;
    for (int row = 1; row < SIZE - 1; ++row) {
        const int fromTop = row - 1;
        const int fromBottom = SIZE - 2 - row;
        // The inset falls by one for each row away from the top or bottom, and it is 0 from the
        // tenth row on. Row 1 has inset 9, so with a side of 32 it spans columns 10 to 21.
        const int inset = std::max(0, cut - std::min(fromTop, fromBottom));
        for (int column = 1 + inset; column < SIZE - 1 - inset; ++column) {
            // On the slanted rows the column next to each edge is rim too, so the diagonal stays
            // two pixels thick without gaps between its steps.
            const bool rim = row == 1 || row == SIZE - 2 || column == 1 + inset || column == SIZE - 2 - inset ||
                             (inset > 0 && (column == 2 + inset || column == SIZE - 3 - inset));
            canvas.Pixel(x + column, y + row, rim ? BLACK : fill);
        }
    }
}

}  // namespace

bool IconColor(char digit, Color* color) {
    int index = -1;
    // Lower-case 'a'-'f' count as well: 'c' and 'C' both give index 12.
    if (digit >= '0' && digit <= '9') index = digit - '0';
    if (digit >= 'A' && digit <= 'F') index = digit - 'A' + 10;
    if (digit >= 'a' && digit <= 'f') index = digit - 'a' + 10;
    if (index < 0) return false;
    *color = STANDARD_COLORS[index];
    return true;
}

void DrawIcon(Canvas& canvas, int x, int y, const platform::IconResource& icon) {
    for (int row = 0; row < SIZE; ++row) {
        const char* line = icon.rows[row];
        // A null row is skipped, and a row stops at its terminator, so a short row leaves the rest
        // of its line showing.
        if (!line) continue;
        for (int column = 0; column < SIZE && line[column]; ++column) {
            Color color = 0;
            if (IconColor(line[column], &color)) canvas.Pixel(x + column, y + row, color);
        }
    }
}

void DrawSystemIcon(Canvas& canvas, int x, int y, SystemIcon icon) {
    // The symbol is centred in the same square as the sign behind it; NONE draws nothing.
    const Box square = {x, y, x + SIZE, y + SIZE};
    switch (icon) {
    case SystemIcon::HAND:
        Octagon(canvas, x, y, 0xFF0000);
        DrawSymbol(canvas, square, 'X', WHITE);
        break;
    case SystemIcon::QUESTION:
        Disc(canvas, x, y, 0x0000FF);
        DrawSymbol(canvas, square, '?', WHITE);
        break;
    case SystemIcon::EXCLAMATION:
        Disc(canvas, x, y, 0xFFFF00);
        DrawSymbol(canvas, square, '!', BLACK);
        break;
    case SystemIcon::ASTERISK:
        Disc(canvas, x, y, WHITE);
        DrawSymbol(canvas, square, 'i', NAVY);
        break;
    case SystemIcon::NONE:
        break;
    }
}

}  // namespace render
