// PNG files through libpng's simplified interface, which does its own error handling: no
// longjmp reaches our code, a failure comes back as a result and a message.
#include "platform/render/png.h"

#include <png.h>

#include <vector>

namespace render {

namespace {

// A header asking for more is damaged, not a window: refused before anything is allocated.
constexpr png_uint_32 MAX_SIDE = 16384;

png_image NewImage() {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    return image;
}

}  // namespace

bool WritePng(const std::string& path, const Canvas& canvas, const Color* transparent) {
    png_image image = NewImage();
    image.width = static_cast<png_uint_32>(canvas.Width());
    image.height = static_cast<png_uint_32>(canvas.Height());
    image.format = transparent ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    std::vector<png_byte> bytes;
    bytes.reserve(canvas.Pixels().size() * PNG_IMAGE_PIXEL_CHANNELS(image.format));
    for (const Color pixel : canvas.Pixels()) {
        bytes.push_back(static_cast<png_byte>(pixel >> 16));
        bytes.push_back(static_cast<png_byte>(pixel >> 8));
        bytes.push_back(static_cast<png_byte>(pixel));
        if (transparent) bytes.push_back(pixel == *transparent ? 0 : 255);
    }
    // The write frees what it allocated, whether it succeeds or not.
    return png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
}

bool ReadPng(const std::string& path, Canvas* canvas, std::string* error) {
    png_image image = NewImage();
    const auto fail = [&](const char* why) {
        if (error) *error = why;
        png_image_free(&image);
        return false;
    };
    if (!png_image_begin_read_from_file(&image, path.c_str())) return fail(image.message);
    if (image.width > MAX_SIDE || image.height > MAX_SIDE) return fail("larger than any screen");
    // Read with alpha so that libpng blends nothing: the colour under a clear pixel stays.
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return fail(image.message);
    const int width = static_cast<int>(image.width);
    const int height = static_cast<int>(image.height);
    canvas->Resize(width, height, 0);
    const png_byte* p = bytes.data();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, p += 4) {
            canvas->Pixel(x, y, static_cast<Color>(p[0]) << 16 | static_cast<Color>(p[1]) << 8 | p[2]);
        }
    }
    return true;
}

}  // namespace render
