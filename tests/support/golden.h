// Pictures of windows for tests: drawing a window as the real window shows it, and comparing
// it with the picture kept in tests/golden. A mismatch writes the picture made and a diff
// (kept | made | differing pixels in red) into golden-diff/ in the test's directory.
// VINTO_UPDATE_GOLDEN=1 rewrites the kept pictures instead: look at them before committing.
#ifndef VINTO_TESTS_GOLDEN_H
#define VINTO_TESTS_GOLDEN_H

#include <string>

#include "platform/render/canvas.h"
#include "platform/render/renderer.h"

namespace harness {

// Opens the system font once and has the window core measure text with it; a test that
// draws fails without it.
bool OpenFontForPictures();

// The top-level window drawn by the renderer, as the window core describes it; `caret` as
// render::Render gives it.
render::Canvas Snapshot(HWND window, const render::RenderOptions& options = {}, render::Box* caret = nullptr);

void ExpectGolden(const std::string& name, const render::Canvas& made);

}  // namespace harness

#endif
