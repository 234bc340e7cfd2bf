// The commands Vinto runs itself: change directory and drive, make and remove directories,
// delete and rename files, show PATH and the DOS environment; dir, copy and wildcard
// deletes are recognised here and handed to DOS.
#ifndef VINTO_INTERP_BUILTINS_H
#define VINTO_INTERP_BUILTINS_H

#include "app/shared.h"

// The DOS environment as shown in one box, its NUL included.
#define ENVIRONMENT_TEXT_SIZE 2048

// Runs command k of CommandList when it is a built-in, in any mix of cases. Returns
// CMD_DONE; CMD_FAILED with the message in errorTitle (nothing else changed); the start
// result of the DOS road for dir, copy and wildcard deletes; or CMD_NOT_BUILTIN for
// anything else. A rename with two names cuts the command at the blank after the old name.
// A successful cd or drive change refreshes the caption of `window`, which also owns the
// PATH and environment boxes.
INT RunBuiltinCommand(HWND window, INT k);

// Shows the DOS environment, one entry a line, in a box owned by `window`. When it does
// not fit the box's text, the box ends after the last entry that fits and says how many
// entries are not shown.
void ShowDosEnvironment(HWND window);

// The value of the first environment entry whose name begins with `name` (case ignored),
// blanks after the "=" skipped; it points into the environment block. NULL when none does.
LPSTR GetDosVariable(LPCSTR name);

#endif
