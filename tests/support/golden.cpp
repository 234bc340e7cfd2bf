// Drawing windows for tests and comparing them with the kept pictures.
#include "tests/support/golden.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/driver.h"
#include "platform/render/font.h"
#include "platform/render/png.h"

namespace harness {

namespace {

namespace fs = std::filesystem;

// Expected, made and their difference side by side; differing pixels red on a faded copy.
render::Canvas DiffPicture(const render::Canvas& expected, const render::Canvas& made) {
    // The picture is as wide and tall as the larger of the two, with three panels 8 pixels apart
    // on grey. For widths 100 and 90 it is 316 wide, with the made panel at x 108 and the
    // differences panel at x 216.
    const int width = std::max(expected.Width(), made.Width());
    const int height = std::max(expected.Height(), made.Height());
    const int gap = 8;
    render::Canvas out;
    out.Resize(3 * width + 2 * gap, height, 0x808080);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool inExpected = x < expected.Width() && y < expected.Height();
            const bool inMade = x < made.Width() && y < made.Height();
            if (inExpected) out.Pixel(x, y, expected.At(x, y));
            if (inMade) out.Pixel(width + gap + x, y, made.At(x, y));
            render::Color faded = 0xFFFFFF;
            if (inExpected) {
                const render::Color c = expected.At(x, y);
                // The RGB average is mapped into 192..255, so grey 0 becomes 192 and grey 255
                // becomes 255. The kept picture shows faintly and red stands out.
                const int grey = ((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF)) / 3;
                const int light = 192 + grey / 4;
                faded = static_cast<render::Color>(light << 16 | light << 8 | light);
            }
            // A pixel that exists in only one of the pictures counts as differing.
            const bool differs = inExpected != inMade || (inExpected && expected.At(x, y) != made.At(x, y));
            out.Pixel(2 * (width + gap) + x, y, differs ? 0xFF0000 : faded);
        }
    }
    return out;
}

}  // namespace

void ExpectGolden(const std::string& name, const render::Canvas& made) {
    const fs::path kept = fs::path(VINTO_GOLDEN_DIR) / (name + ".png");
    // Any value of the variable, even an empty one, makes the made picture replace the kept one,
    // with no comparison.
    if (std::getenv("VINTO_UPDATE_GOLDEN")) {
        ASSERT_TRUE(render::WritePng(kept.string(), made)) << "cannot write " << kept;
        std::printf("golden: wrote %s\n", kept.string().c_str());
        return;
    }
    const fs::path outDir = fs::current_path() / "golden-diff";
    // golden-diff is created under the current directory on every comparison, even one that then
    // matches.
    fs::create_directories(outDir);
    const fs::path madePath = outDir / (name + ".made.png");
    render::Canvas expected;
    std::string why;
    // When the kept picture cannot be read, the made one is still written so it can be inspected
    // or kept, and the test fails.
    if (!render::ReadPng(kept.string(), &expected, &why)) {
        render::WritePng(madePath.string(), made);
        ADD_FAILURE() << name << ": cannot read the picture kept at " << kept << " (" << why << "); made one at "
                      << madePath << " (VINTO_UPDATE_GOLDEN=1 keeps it)";
        return;
    }
    int differing = 0;
    int firstX = -1;
    int firstY = -1;
    // Pixels are counted only when both sizes match; otherwise the report gives the two sizes.
    const bool sameSize = expected.Width() == made.Width() && expected.Height() == made.Height();
    if (sameSize) {
        for (int y = 0; y < made.Height(); ++y) {
            for (int x = 0; x < made.Width(); ++x) {
                if (expected.At(x, y) == made.At(x, y)) continue;
                // The post-increment sees 0 only at the first differing pixel, so its position is
                // the one recorded.
                if (differing++ == 0) {
                    firstX = x;
                    firstY = y;
                }
            }
        }
    }
    // A match writes no files.
    if (sameSize && differing == 0) return;
    const fs::path diffPath = outDir / (name + ".diff.png");
    render::WritePng(madePath.string(), made);
    render::WritePng(diffPath.string(), DiffPicture(expected, made));
    if (!sameSize) {
        ADD_FAILURE() << name << ": size " << made.Width() << "x" << made.Height() << ", kept "
                      << expected.Width() << "x" << expected.Height() << "; see " << diffPath;
    } else {
        ADD_FAILURE() << name << ": " << differing << " pixels differ, the first at " << firstX << "," << firstY
                      << "; see " << diffPath << " (kept | made | differences)";
    }
}

bool OpenFontForPictures() {
    std::string error;
    if (!render::OpenSystemFont(&error)) {
        ADD_FAILURE() << error;
        return false;
    }
    // The measure is installed only after the font opened, so a failed open leaves text measuring
    // as it was.
    platform::SetTextMeasure(render::TextWidth);
    return true;
}

render::Canvas Snapshot(HWND window, const render::RenderOptions& options, render::Box* caret) {
    render::Canvas canvas;
    render::Scene scene;
    if (platform::DescribeTopLevel(window, &scene)) {
        render::Render(scene, options, &canvas, caret);
    } else {
        ADD_FAILURE() << "no window " << window;
    }
    return canvas;
}

}  // namespace harness
