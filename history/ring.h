// The ring of the last command lines run, which Up and Down bring back into the command
// line. history/store.h carries it from one run to the next.
#ifndef VINTO_HISTORY_RING_H
#define VINTO_HISTORY_RING_H

#include "app/shared.h"

#define HISTORY_SIZE 20

// Directions for StepHistory; any nonzero direction counts as newer.
#define HISTORY_OLDER 0
#define HISTORY_NEWER 1

extern char historyRing[HISTORY_SIZE][TEXT_LINE_SIZE];
extern INT historyNewest;  // the entry written by the latest push
extern INT historyOldest;  // the oldest entry still held
extern INT historyCount;   // 0 to HISTORY_SIZE
extern INT historyCursor;  // the entry Up and Down show

// Stores a line (empty lines too) as the newest entry, overwriting the oldest once the ring
// is full, and puts the cursor on it. Longer lines are cut to 127 characters. A line equal
// to the newest entry is not stored again: the cursor only goes back to that entry. Returns
// TRUE when the ring changed. Leaves historyFresh alone.
BOOL PushHistory(LPCSTR line);

// Moves the cursor one entry newer or older, never past the newest or the oldest entry
// held. An older step does nothing while historyFresh is set: the next Up is to show the
// newest entry itself.
void StepHistory(INT direction);

// Empties the ring, as at program start: for tests that run the program more than once.
void ResetHistory(void);

#endif
