// Writes what an X window shows to a PNG file, for comparing the real window with the
// headless picture: grab WINDOW-ID OUT.png. Exits 1 when the window cannot be read.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

#include "platform/render/png.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: grab WINDOW-ID OUT.png\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "grab: no display\n");
        return 1;
    }
    // Base 0 lets strtoul take the window id in hex with a 0x prefix as well as in decimal.
    const Window window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) {
        std::fprintf(stderr, "grab: no window %s\n", argv[1]);
        return 1;
    }
    // The whole window is read from its own origin, and ZPixmap gives packed pixel values that
    // XGetPixel and the colour masks below can pick apart.
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) {
        std::fprintf(stderr, "grab: cannot read window %s\n", argv[1]);
        return 1;
    }
    render::Canvas canvas;
    canvas.Resize(attributes.width, attributes.height, 0);
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // Scales one colour field to 0..255 by shifting it down to its lowest mask bit. For
            // example, with a 5-bit red mask 0xF800 the shift is 11 and the top is 31, so a field
            // of 16 gives 16*255/31 = 131 and a field of 31 gives 255.
            const auto channel = [&](unsigned long mask) {
                // A zero mask returns 0 before the loop below, which would otherwise never find a
                // set bit.
                if (!mask) return 0u;
                int shift = 0;
                while (!((mask >> shift) & 1)) ++shift;
                const unsigned long value = (pixel & mask) >> shift;
                const unsigned long top = mask >> shift;
                return static_cast<unsigned>(value * 255 / top);
            };
            // The three channels are packed as 0xRRGGBB for the canvas.
            canvas.Pixel(x, y, channel(image->red_mask) << 16 | channel(image->green_mask) << 8 | channel(image->blue_mask));
        }
    }
    XDestroyImage(image);
    XCloseDisplay(display);
    // Exits 1 also when the PNG cannot be written.
    return render::WritePng(argv[2], canvas) ? 0 : 1;
}
