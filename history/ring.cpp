// The ring of the last command lines run: pushing a line and stepping the cursor.
#include "history/ring.h"

#include <cstring>

char historyRing[HISTORY_SIZE][TEXT_LINE_SIZE];
INT historyNewest;
INT historyOldest;
INT historyCount;
INT historyCursor;

static INT NextIndex(INT index) { return index == HISTORY_SIZE - 1 ? 0 : index + 1; }

static INT PreviousIndex(INT index) { return index == 0 ? HISTORY_SIZE - 1 : index - 1; }

BOOL PushHistory(LPCSTR line) {
    char stored[TEXT_LINE_SIZE];

    // Running the same line again, as with Up and Enter, would only push older lines out.
    lstrcpyn(stored, line, TEXT_LINE_SIZE);
    if (historyCount > 0 && lstrcmp(stored, historyRing[historyNewest]) == 0) {
        historyCursor = historyNewest;
        return FALSE;
    }
    historyNewest = NextIndex(historyNewest);
    lstrcpy(historyRing[historyNewest], stored);
    historyCursor = historyNewest;
    // The first push starts the held entries at 1, beside the never-written entry 0; a
    // push into a full ring has just overwritten the oldest entry.
    if (historyCount == HISTORY_SIZE || historyCount == 0)
        historyOldest = NextIndex(historyOldest);
    else
        historyCount++;
    if (historyCount == 0) historyCount = 1;
    return TRUE;
}

void StepHistory(INT direction) {
    if (direction != HISTORY_OLDER) {
        if (historyCursor != historyNewest) historyCursor = NextIndex(historyCursor);
        return;
    }
    if (historyCursor != historyOldest && !historyFresh) historyCursor = PreviousIndex(historyCursor);
}

void ResetHistory(void) {
    std::memset(historyRing, 0, sizeof historyRing);
    historyNewest = 0;
    historyOldest = 0;
    historyCount = 0;
    historyCursor = 0;
}
