// PNG files: what we write reads back pixel for pixel, the icon's background is clear, and a
// kept picture that is missing, damaged or no PNG at all is refused with a reason, not a crash.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/png.h"
#include "tests/support/harness.h"

namespace {

render::Canvas Picture(int width, int height) {
    render::Canvas canvas;
    canvas.Resize(width, height, 0xFFFFFF);
    uint32_t seed = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            // Flat areas and lines, as windows have, with some noise in every channel.
            render::Color color = (x / 7 + y / 5) % 3 == 0 ? 0xC0C0C0 : 0x000080;
            if ((seed >> 16) % 17 == 0) color = seed & 0xFFFFFF;
            canvas.Pixel(x, y, color);
        }
    }
    return canvas;
}

// The alpha of each pixel as libpng reads it, one byte a pixel.
std::vector<uint8_t> AlphaOf(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return {};
    std::vector<uint8_t> alpha;
    for (size_t i = 3; i < bytes.size(); i += 4) alpha.push_back(bytes[i]);
    return alpha;
}

TEST(PngTest, PicturesReadBackPixelForPixel) {
    // With and without an alpha channel: the icon for the desktop's menus has one.
    const harness::TempDir dir;
    const std::string path = dir.path() + "/picture.png";
    const render::Color clear = 0x010203;
    for (const render::Color* transparent : {static_cast<const render::Color*>(nullptr), &clear}) {
        for (const auto& [width, height] : std::vector<std::pair<int, int>>{{1, 1}, {460, 79}, {33, 200}}) {
            const std::string label = std::to_string(width) + "x" + std::to_string(height) + (transparent ? " clear" : "");
            render::Canvas picture = Picture(width, height);
            picture.Pixel(0, 0, clear);
            ASSERT_TRUE(render::WritePng(path, picture, transparent)) << label;
            render::Canvas back;
            ASSERT_TRUE(render::ReadPng(path, &back)) << label;
            EXPECT_EQ(back.Width(), width) << label;
            EXPECT_EQ(back.Height(), height) << label;
            EXPECT_EQ(back.Pixels(), picture.Pixels()) << label;
            std::vector<uint8_t> expectedAlpha;
            for (const render::Color pixel : picture.Pixels()) {
                expectedAlpha.push_back(transparent && pixel == clear ? 0 : 255);
            }
            EXPECT_EQ(AlphaOf(path), expectedAlpha) << label;
        }
    }
}

TEST(PngTest, UnreadableFilesAreRefusedWithAReason) {
    const harness::TempDir dir;
    const std::string good = dir.path() + "/good.png";
    ASSERT_TRUE(render::WritePng(good, Picture(20, 10)));
    const std::string bytes = dir.Read("good.png");
    std::string damaged = bytes;
    damaged[damaged.find("IDAT") + 6] ^= 0x10;  // the compressed pixels no longer match their CRC
    render::Canvas wide;
    wide.Resize(16385, 1, 0);
    ASSERT_TRUE(render::WritePng(dir.path() + "/wide.png", wide));

    const struct {
        const char* label;
        const char* name;
        std::string content;  // written unless the row is about a missing file
    } rows[] = {
        {"missing", "missing.png", ""},
        {"not a PNG", "text.png", "not a png, only words"},
        {"signature only", "signature.png", bytes.substr(0, 8)},
        {"cut in half", "half.png", bytes.substr(0, bytes.size() / 2)},
        {"damaged pixels", "damaged.png", damaged},
        {"wider than any screen", "wide.png", ""},
    };
    for (const auto& row : rows) {
        if (!row.content.empty()) dir.Write(row.name, row.content);
        render::Canvas canvas;
        canvas.Resize(2, 2, 0x123456);
        std::string why;
        EXPECT_FALSE(render::ReadPng(dir.path() + "/" + row.name, &canvas, &why)) << row.label;
        EXPECT_FALSE(why.empty()) << row.label;
        EXPECT_EQ(canvas.Pixels(), std::vector<render::Color>(4, 0x123456)) << row.label << ": canvas changed";
    }
}

}  // namespace
