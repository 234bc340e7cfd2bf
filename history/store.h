// The history file "Vinto.HST" in the Windows directory: the ring's lines carried from one
// run to the next, oldest first, under a first line that says what the file is and how
// many lines follow.
#ifndef VINTO_HISTORY_STORE_H
#define VINTO_HISTORY_STORE_H

#include "platform/win16.h"

#define HISTORY_FILE_NAME "Vinto.HST"
// The new content goes first into a file of this name with a unique part before its
// extension, and replaces the file only once it is whole on disk.
#define HISTORY_TEMP_NAME "VintoHST.TMP"
// "Vinto history 20": the signature, a blank and the number of lines that follow.
#define HISTORY_SIGNATURE "Vinto history "
// The signature line and twenty lines of 127 characters, each with its CR LF; a file
// larger than that was not written here.
#define HISTORY_FILE_MAX (16 + 2 + 20 * (127 + 2))

// Reads the history file into the empty ring at start-up, oldest line first, so that the
// first Up shows the newest. A file that is missing, cannot be read, or is not exactly what
// SaveHistory writes (another program's file, a cut or damaged one) is ignored whole: the
// ring stays empty and nothing is reported. The file itself is left alone.
void LoadHistory(void);

// Writes the whole ring to the history file: into a temporary file beside it, then put in
// its place in one step, so that a crash leaves the old file or the new one. A failure is
// not reported (the ring in memory is as good as before) and leaves the old file as it was.
void SaveHistory(void);

#endif
