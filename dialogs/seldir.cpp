// The Select Directory dialog.
#include "dialogs/seldir.h"

// FIXME: the directory picker is not there yet.
INT ShowSelectDirectory(HWND) { return 0; }
