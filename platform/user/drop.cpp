// Files dropped on a window: the drop handle that WM_DROPFILES carries, and the names in it.
#include "platform/core.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace platform {

namespace {

// The names and point that one WM_DROPFILES hands over; the entry lives in drops until DragFinish
// erases it or ResetDrops clears the table.
struct Drop {
    std::vector<std::string> names;
    POINT point;
};

std::map<HDROP, Drop> drops;
HDROP nextDrop = 0x2000;

}  // namespace

HDROP NewDrop(const std::vector<std::string>& dosNames, POINT point) {
    // Handles step by 2 and skip any still held; a wrap below 0x2000 restarts there, so the first
    // handle after a start is 0x2002.
    do {
        nextDrop = static_cast<HDROP>(nextDrop + 2);
        if (nextDrop < 0x2000) nextDrop = 0x2000;
    } while (drops.count(nextDrop));
    drops[nextDrop] = {dosNames, point};
    return nextDrop;
}

void ResetDrops() { drops.clear(); }

}  // namespace platform

using namespace platform;

void DragAcceptFiles(HWND hWnd, BOOL fAccept) {
    if (Window* window = Find(hWnd)) window->acceptsDrops = fAccept != 0;
}

UINT DragQueryFile(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cb) {
    auto found = drops.find(hDrop);
    if (found == drops.end()) return 0;
    const std::vector<std::string>& names = found->second.names;
    // 0xFFFF asks for how many names the drop holds rather than for one of them.
    if (iFile == 0xFFFF) return static_cast<UINT>(names.size());
    if (iFile >= names.size()) return 0;
    const std::string& name = names[iFile];
    // With no buffer the answer is the name's full length, without the terminator.
    if (!lpszFile) return static_cast<UINT>(name.size());
    if (cb == 0) return 0;
    // The copy is cut to cb - 1 characters so the terminator fits: cb 5 and an 8-character name
    // copy 4 and return 4.
    const size_t length = std::min<size_t>(name.size(), cb - 1);
    std::memcpy(lpszFile, name.data(), length);
    lpszFile[length] = '\0';
    return static_cast<UINT>(length);
}

void DragFinish(HDROP hDrop) { drops.erase(hDrop); }
