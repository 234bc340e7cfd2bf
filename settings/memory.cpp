// The memory buttons.
#include "settings/memory.h"

// FIXME: the memory buttons do nothing yet.
void HandleMemoryButton(HWND, INT) {}
