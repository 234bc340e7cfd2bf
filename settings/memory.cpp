// The memory buttons 0 to 9: an empty command line recalls the button's stored line, a
// typed one is stored under the button, asking first before a stored line is replaced.
#include "settings/memory.h"

#include "app/geometry.h"
#include "app/shared.h"

#define BLANK ' '

// Stores the edit box's text in the slot; a slot that holds a line is replaced only after
// the user has seen that line and answered Yes.
static void StoreCommand(HWND mainWindow, INT slot) {
    INT answer;

    if (memorySlots[slot][0]) {
        dialogMode = MODE_MSGBOX;
        answer = MessageBox(mainWindow, memorySlots[slot], "Replace command", MB_ICONQUESTION | MB_YESNO);
        dialogMode = MODE_MAIN;
        if (answer != IDYES) return;
    }
    settingsDirty = 1;
    // Read again: the box may have changed while the question was up. Leading blanks stay.
    GetDlgItemText(mainWindow, IDC_COMMAND, memorySlots[slot], TEXT_LINE_SIZE);
}

void HandleMemoryButton(HWND mainWindow, INT id) {
    INT slot = (INT)(id - IDC_MEMORY_FIRST);
    // Not commandLine: a button pressed under an error box would overwrite the line that is
    // still being run, whose commands point into it.
    char typed[TEXT_LINE_SIZE];
    LPCSTR text;

    if (slot < 0 || slot >= MEMORY_SLOT_COUNT) return;
    GetDlgItemText(mainWindow, IDC_COMMAND, typed, TEXT_LINE_SIZE);
    // Only the space counts as blank here: a line of blanks is no command worth keeping.
    for (text = typed; *text == BLANK; ++text) {
    }
    if (*text) {
        StoreCommand(mainWindow, slot);
    } else {
        SetDlgItemText(mainWindow, IDC_COMMAND, memorySlots[slot]);
    }
    FocusCommandLine(mainWindow);
}
