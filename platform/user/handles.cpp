// The handle table of the window core: 16-bit handles for windows, the stacking order of
// the top-level windows, and the far pointers that carry addresses in 32-bit LPARAMs.
#include "platform/core.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace platform {

namespace {

constexpr WORD FIRST_HANDLE = 0x0100;
constexpr size_t FAR_POINTER_SLOTS = 4096;
constexpr LPARAM FAR_POINTER_BASE = 0x10000000;

std::unordered_map<HWND, std::unique_ptr<Window>> windows;
std::vector<HWND> zOrder;  // top-level windows, bottom first
WORD nextHandle = FIRST_HANDLE;

const void* farPointers[FAR_POINTER_SLOTS];
// Which slot holds each address: filling a list sends thousands of pointers, and a look
// through every slot for each of them made that quadratic.
std::unordered_map<const void*, size_t> farPointerSlots;
size_t nextFarPointer = 0;

}  // namespace

Window* Find(HWND window) {
    if (window == 0) return nullptr;
    auto found = windows.find(window);
    return found == windows.end() ? nullptr : found->second.get();
}

Window* NewWindow() {
    // Handles are even and never 0 or the special values, as Windows' are; a freed handle
    // is not reused until the whole range has gone round.
    do {
        nextHandle = static_cast<WORD>(nextHandle + 2);
        if (nextHandle < FIRST_HANDLE || nextHandle >= 0xFF00) nextHandle = FIRST_HANDLE;
    } while (windows.count(nextHandle));
    auto window = std::make_unique<Window>();
    window->handle = nextHandle;
    Window* raw = window.get();
    windows[nextHandle] = std::move(window);
    return raw;
}

void FreeWindow(HWND window) {
    zOrder.erase(std::remove(zOrder.begin(), zOrder.end(), window), zOrder.end());
    windows.erase(window);
}

std::vector<HWND> TopLevelWindows() { return zOrder; }

namespace {

// A window owned by a topmost window is topmost with it, as a box over a window kept on top.
bool InTopmostBand(const Window* window) {
    for (int depth = 0; window && depth < 64; ++depth) {
        if (window->topmost) return true;
        window = Find(window->owner);
    }
    return false;
}

}  // namespace

void BringToTop(HWND window) {
    zOrder.erase(std::remove(zOrder.begin(), zOrder.end(), window), zOrder.end());
    // Topmost windows stay above the others.
    Window* moved = Find(window);
    if (!moved) return;
    auto position = zOrder.end();
    if (!InTopmostBand(moved)) {
        position = std::find_if(zOrder.begin(), zOrder.end(), [](HWND other) { return InTopmostBand(Find(other)); });
    }
    zOrder.insert(position, window);
    // Owned windows stay above their owner.
    const std::vector<HWND> order = zOrder;
    for (HWND other : order) {
        const Window* owned = Find(other);
        if (owned && owned->owner == window && other != window) BringToTop(other);
    }
}

void ResetWindows() {
    windows.clear();
    zOrder.clear();
    nextHandle = FIRST_HANDLE;
}

}  // namespace platform

LPARAM MakeFarPointer(const void* pointer) {
    using namespace platform;
    if (!pointer) return 0;
    auto known = farPointerSlots.find(pointer);
    if (known != farPointerSlots.end()) return FAR_POINTER_BASE + static_cast<LPARAM>(known->second);
    const size_t slot = nextFarPointer;
    nextFarPointer = (nextFarPointer + 1) % FAR_POINTER_SLOTS;
    if (farPointers[slot]) farPointerSlots.erase(farPointers[slot]);
    farPointers[slot] = pointer;
    farPointerSlots[pointer] = slot;
    return FAR_POINTER_BASE + static_cast<LPARAM>(slot);
}

void* FarPointerTarget(LPARAM farPointer) {
    using namespace platform;
    if (farPointer < FAR_POINTER_BASE || farPointer >= FAR_POINTER_BASE + static_cast<LPARAM>(FAR_POINTER_SLOTS)) {
        return nullptr;
    }
    return const_cast<void*>(farPointers[farPointer - FAR_POINTER_BASE]);
}
