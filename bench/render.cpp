// How long drawing a whole window takes, as the real window draws it on every change: the
// main window with a line and a selection in its command box, and the Select Directory
// dialog with 200 directories scrolled to the middle; and how long finding the frame part
// under the mouse takes. Each sample is the mean of a batch of calls. Prints minimum, median
// and maximum; asserts nothing.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/shared.h"
#include "bench/bench_support.h"
#include "dialogs/seldir.h"
#include "platform/core.h"
#include "platform/headless/headless.h"
#include "platform/render/font.h"
#include "platform/render/renderer.h"
#include "platform/win16.h"
#include "resources/resources.h"

namespace {

using Clock = std::chrono::steady_clock;

const int SAMPLES = 50;
const int BATCH = 100;
const int DIRECTORIES = 200;

BOOL CALLBACK QuietDialog(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// One whole picture of the window, as the real window draws it.
bool Draw(HWND window, const render::RenderOptions& options, render::Canvas* canvas, render::Box* caret) {
    render::Scene scene;
    if (!platform::DescribeTopLevel(window, &scene)) return false;
    render::Render(scene, options, canvas, caret);
    return true;
}

// The frame part under a point, as the real window finds it for the mouse.
render::FramePart PartAt(HWND window, int x, int y) {
    render::FrameScene frame;
    return platform::DescribeFrame(window, &frame) ? render::HitTest(frame, x, y) : render::FramePart::NOWHERE;
}

void TimeDrawing(const char* what, HWND window) {
    render::Canvas canvas;
    render::Box caret;
    std::vector<double> samples;
    for (int sample = 0; sample < SAMPLES; ++sample) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < BATCH; ++i) {
            if (!Draw(window, {}, &canvas, &caret)) {
                std::printf("%s: nothing drawn\n", what);
                return;
            }
        }
        samples.push_back(bench::Microseconds(Clock::now() - start) / BATCH);
    }
    bench::Report(what, samples, "us", 1);
}

void TimeHitTest(const char* what, HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    std::vector<double> samples;
    volatile int parts = 0;  // kept, so that no call is left out
    for (int sample = 0; sample < SAMPLES; ++sample) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < BATCH; ++i) {
            parts = parts + static_cast<int>(PartAt(window, i * 7 % width, i * 3 % height));
        }
        samples.push_back(bench::Microseconds(Clock::now() - start) / BATCH);
    }
    bench::Report(what, samples, "us", 3);
}

}  // namespace

int main() {
    headless::Install();
    platform::ResetCore();
    platform::RegisterResources(&programResources);
    std::string error;
    if (!render::OpenSystemFont(&error)) {
        std::printf("render bench: %s\n", error.c_str());
        return 0;
    }
    platform::SetTextMeasure(render::TextWidth);

    const HWND main = CreateDialog(1, "Vinto", 0, QuietDialog);
    const HWND picker = CreateDialog(1, "SelDir", 0, QuietDialog);
    if (!main || !picker) {
        std::printf("render bench: no window\n");
        return 1;
    }
    ShowWindow(main, SW_SHOWNORMAL);
    const HWND command = GetDlgItem(main, IDC_COMMAND);
    SetWindowText(command, "copy c:\\autoexec.bat c:\\backup\\autoexec.old");
    SetFocus(command);
    SendMessage(command, EM_SETSEL, 0, MAKELONG(5, 20));
    TimeDrawing("main window, command box with a selection", main);
    TimeHitTest("main window, frame part under the mouse", main);

    ShowWindow(picker, SW_SHOWNORMAL);
    const HWND list = GetDlgItem(picker, IDC_SELDIR_DIRS);
    for (int i = 0; i < DIRECTORIES; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "[directory%03d]", i);
        SendMessage(list, LB_ADDSTRING, 0, MakeFarPointer(name));
    }
    SendMessage(list, LB_SETCURSEL, DIRECTORIES / 2, 0);
    SendMessage(list, LB_SETTOPINDEX, DIRECTORIES / 2 - 2, 0);
    SetFocus(list);
    TimeDrawing("Select Directory, 200 directories in the list", picker);

    DestroyWindow(picker);
    DestroyWindow(main);
    render::CloseSystemFont();
    return 0;
}
