// Writes the program's icon as a PNG for the desktop's menus: the 32 x 32 drawing at the
// size asked for, each pixel taken from the drawing's nearest one (no smoothing, which would
// blur its hard edges), clear where the background shows through.
#include <cstdio>
#include <cstdlib>

#include "platform/headless/headless.h"
#include "platform/render/canvas.h"
#include "platform/render/icons.h"
#include "platform/render/png.h"
#include "resources/resources.h"

namespace {
constexpr int ICON_SIZE = 32;
// Not one of the 16 icon colours, so it can only be background.
constexpr render::Color BACKGROUND = 0x010203;
}  // namespace

int main(int argc, char** argv) {
    const int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size < 1 || size > 1024) {
        std::fprintf(stderr, "usage: vinto_icon_png SIZE OUT.png\n");
        return 2;
    }
    headless::Install();  // nothing is shown: the drawing needs no screen
    render::Canvas icon;
    icon.Resize(ICON_SIZE, ICON_SIZE, BACKGROUND);
    render::DrawIcon(icon, 0, 0, vintoIcon);
    render::Canvas large;
    large.Resize(size, size, BACKGROUND);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) large.Pixel(x, y, icon.At(x * ICON_SIZE / size, y * ICON_SIZE / size));
    }
    return render::WritePng(argv[2], large, &BACKGROUND) ? 0 : 1;
}
