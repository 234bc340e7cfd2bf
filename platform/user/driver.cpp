// The window core's answers to its backends' few questions.
#include "platform/driver.h"

#include "platform/core.h"
#include "platform/kernel/dos_layer.h"

namespace platform {

bool TakesInput(HWND top) { return IsWindowEnabled(top) != FALSE; }

// False for an unknown handle as well as for a window without WS_THICKFRAME in its style.
bool HasSizingFrame(HWND top) {
    const Window* window = Find(top);
    return window && (window->style & WS_THICKFRAME);
}

HWND OwnerOf(HWND top) {
    const Window* window = Find(top);
    return window ? window->owner : 0;
}

// Only a focused EDIT control counts as showing a caret; the answer is then that control's
// top-level window, else 0.
HWND CaretTopLevel() {
    const Window* focus = Find(GetFocus());
    return focus && focus->className == "EDIT" ? TopLevelOf(focus->handle) : 0;
}

bool WorkWhileIdle() { return dos::IndexWhenIdle(); }

const IconResource* ProgramIcon() {
    const ResourceTable* table = Resources();
    return table && table->iconCount > 0 ? table->icons[0] : nullptr;
}

}  // namespace platform
