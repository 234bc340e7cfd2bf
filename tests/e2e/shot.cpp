// The headless side of the end-to-end test. "shot render OUT.png [OFF.png]" runs the whole
// program on the headless backend and draws its main window as it stands after start-up (and
// into OFF.png as it looks while the blinking caret is off);
// "shot compare KEPT.png MADE.png DIFF.png" exits 0 when two pictures are the same, else
// writes the differing pixels in red over a faded copy and exits 1; "shot measure TEXT"
// prints how many pixels wide the text is in the system font.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core.h"
#include "platform/headless/headless.h"
#include "platform/render/font.h"
#include "platform/render/png.h"
#include "platform/render/renderer.h"
#include "platform/user/resource.h"
#include "platform/win16.h"
#include "resources/resources.h"

namespace {

// The active window drawn as the real window draws it, and written to a PNG file.
bool DrawActive(const render::RenderOptions& options, const char* path) {
    render::Scene scene;
    render::Canvas canvas;
    if (!platform::DescribeTopLevel(GetActiveWindow(), &scene)) return false;
    render::Render(scene, options, &canvas);
    return render::WritePng(path, canvas);
}

int Render(const char* out, const char* off) {
    std::string error;
    if (!render::OpenSystemFont(&error)) {
        std::fprintf(stderr, "shot: %s\n", error.c_str());
        return 1;
    }
    platform::SetTextMeasure(render::TextWidth);
    headless::Install();
    platform::RegisterResources(&programResources);
    bool written = false;
    headless::Then([&] {
        written = DrawActive({}, out);
        if (written && off) written = DrawActive({true, false, render::FramePart::NOWHERE}, off);
        headless::Key(VK_F4, platform::MOD_ALT);
    });
    static char noArguments[] = "";
    WinMain(1, 0, noArguments, SW_SHOWNORMAL);
    if (!written) std::fprintf(stderr, "shot: cannot draw the main window into %s\n", out);
    return written ? 0 : 1;
}

int Compare(const char* keptPath, const char* madePath, const char* diffPath) {
    render::Canvas kept;
    render::Canvas made;
    std::string why;
    if (!render::ReadPng(keptPath, &kept, &why) || !render::ReadPng(madePath, &made, &why)) {
        std::fprintf(stderr, "shot: cannot read %s or %s: %s\n", keptPath, madePath, why.c_str());
        return 1;
    }
    if (kept.Width() != made.Width() || kept.Height() != made.Height()) {
        std::printf("sizes differ: %dx%d and %dx%d\n", kept.Width(), kept.Height(), made.Width(), made.Height());
        return 1;
    }
    render::Canvas diff;
    diff.Resize(kept.Width(), kept.Height(), 0xFFFFFF);
    int differing = 0;
    for (int y = 0; y < kept.Height(); ++y) {
        for (int x = 0; x < kept.Width(); ++x) {
            const render::Color a = kept.At(x, y);
            const bool same = a == made.At(x, y);
            differing += same ? 0 : 1;
            const int light = 192 + (((a >> 16 & 0xFF) + (a >> 8 & 0xFF) + (a & 0xFF)) / 3) / 4;
            diff.Pixel(x, y, same ? static_cast<render::Color>(light << 16 | light << 8 | light) : 0xFF0000);
        }
    }
    if (differing == 0) return 0;
    render::WritePng(diffPath, diff);
    std::printf("%d pixels differ; see %s\n", differing, diffPath);
    return 1;
}

int Measure(const char* text) {
    std::string error;
    if (!render::OpenSystemFont(&error)) {
        std::fprintf(stderr, "shot: %s\n", error.c_str());
        return 1;
    }
    std::printf("%d\n", render::TextWidth(text));
    return 0;
}

// The system font sized and kept in `folder`, as the real window keeps it.
int KeepFont(const char* folder) {
    std::string error;
    if (!render::OpenSystemFont(&error, folder)) {
        std::fprintf(stderr, "shot: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "render") == 0) {
        return Render(argv[2], argc == 4 ? argv[3] : nullptr);
    }
    if (argc == 5 && std::strcmp(argv[1], "compare") == 0) return Compare(argv[2], argv[3], argv[4]);
    if (argc == 3 && std::strcmp(argv[1], "measure") == 0) return Measure(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "keep-font") == 0) return KeepFont(argv[2]);
    std::fprintf(stderr,
                 "usage: shot render OUT.png [OFF.png] | shot compare KEPT.png MADE.png DIFF.png | shot measure TEXT"
                 " | shot keep-font FOLDER\n");
    return 2;
}
