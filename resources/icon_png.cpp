// Writes the program's icon as a PNG for the desktop's menus: the 32 x 32 drawing at twice
// its size, clear where the background shows through.
#include <cstdio>
#include <fstream>

#include "platform/headless/headless.h"
#include "platform/render/canvas.h"
#include "platform/render/icons.h"
#include "platform/render/png.h"
#include "resources/resources.h"

namespace {
constexpr int ICON_SIZE = 32;
constexpr int SCALE = 2;
// Not one of the 16 icon colours, so it can only be background.
constexpr render::Color BACKGROUND = 0x010203;
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vinto_icon_png OUT.png\n");
        return 2;
    }
    headless::Install();  // nothing is shown: the drawing needs no screen
    render::Canvas icon;
    icon.Resize(ICON_SIZE, ICON_SIZE, BACKGROUND);
    render::DrawIcon(icon, 0, 0, vintoIcon);
    render::Canvas large;
    large.Resize(ICON_SIZE * SCALE, ICON_SIZE * SCALE, BACKGROUND);
    for (int y = 0; y < ICON_SIZE * SCALE; ++y) {
        for (int x = 0; x < ICON_SIZE * SCALE; ++x) large.Pixel(x, y, icon.At(x / SCALE, y / SCALE));
    }
    const std::vector<uint8_t> data = render::EncodePng(large, &BACKGROUND);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    return out ? 0 : 1;
}
