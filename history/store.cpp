// The history file: the ring written out after every line that runs and read back at the
// next start, so that Up brings back the lines of earlier runs too.
#include "history/store.h"

#include "history/ring.h"

#define CR 13
#define LF 10
#define NAME_SIZE 300

// The whole file is read at once: it is never larger than twenty lines.
static char fileBuffer[HISTORY_FILE_MAX + 1];

// The file and its temporary name in the Windows directory; FALSE when they do not fit.
static BOOL BuildHistoryPath(LPSTR path, LPCSTR name) {
    char directory[NAME_SIZE];
    UINT length = GetWindowsDirectory(directory, NAME_SIZE);

    if (length == 0 || length + 1 + lstrlen(name) >= NAME_SIZE) return FALSE;
    if (directory[length - 1] == '\\') directory[length - 1] = '\0';
    lstrcpy(path, directory);
    lstrcat(path, "\\");
    lstrcat(path, name);
    return TRUE;
}

// The count of the signature line, or -1 when the text does not begin with one.
static INT ReadSignature(LPCSTR text, INT length, INT* at) {
    const INT signatureLength = lstrlen(HISTORY_SIGNATURE);
    INT count = 0;
    INT i;

    for (i = 0; i < signatureLength; ++i) {
        if (i >= length || text[i] != HISTORY_SIGNATURE[i]) return -1;
    }
    if (i >= length || text[i] < '0' || text[i] > '9') return -1;
    while (i < length && text[i] >= '0' && text[i] <= '9' && count <= HISTORY_SIZE) count = count * 10 + (text[i++] - '0');
    if (count > HISTORY_SIZE || i + 1 >= length || text[i] != CR || text[i + 1] != LF) return -1;
    *at = i + 2;
    return count;
}

// The end of the line that starts at `at` (the index of its CR), or -1 when it is not a
// line SaveHistory writes: too long, holding a NUL or a lone CR or LF, or not ended by CR LF.
static INT LineEnd(LPCSTR text, INT length, INT at) {
    INT i;

    for (i = at; i < length && i - at < TEXT_LINE_SIZE; ++i) {
        if (text[i] == CR) return (i + 1 < length && text[i + 1] == LF) ? i : -1;
        if (text[i] == LF || text[i] == '\0') return -1;
    }
    return -1;
}

// Checks the whole text first and pushes nothing unless all of it is sound.
static BOOL ParseHistory(LPSTR text, INT length) {
    INT at = 0;
    INT count = ReadSignature(text, length, &at);
    INT starts[HISTORY_SIZE];
    INT n;
    INT end;

    if (count < 0) return FALSE;
    for (n = 0; n < count; ++n) {
        end = LineEnd(text, length, at);
        if (end < 0) return FALSE;
        starts[n] = at;
        text[end] = '\0';
        at = end + 2;
    }
    if (at != length) return FALSE;
    for (n = 0; n < count; ++n) PushHistory(text + starts[n]);
    return TRUE;
}

void LoadHistory(void) {
    char path[NAME_SIZE];
    HFILE file;
    UINT length;

    if (!BuildHistoryPath(path, HISTORY_FILE_NAME)) return;
    file = _lopen(path, OF_READ);
    if (file == HFILE_ERROR) return;
    length = _lread(file, fileBuffer, HISTORY_FILE_MAX + 1);
    _lclose(file);
    if (length == (UINT)HFILE_ERROR || length > HISTORY_FILE_MAX) return;
    ParseHistory(fileBuffer, (INT)length);
}

static BOOL WriteText(HFILE file, LPCSTR text) {
    UINT length = (UINT)lstrlen(text);
    return length == 0 || _lwrite(file, text, length) == length;
}

// The signature line and the lines held, oldest first; FALSE at the first write that fails.
// A line break that reached a line by other means than typing goes out as a blank, so that
// the file stays readable.
static BOOL WriteHistory(HFILE file) {
    char signature[32];
    char line[TEXT_LINE_SIZE];
    INT index = historyOldest;
    INT n;
    INT i;

    wsprintf(signature, "%s%d\r\n", HISTORY_SIGNATURE, historyCount);
    if (!WriteText(file, signature)) return FALSE;
    for (n = 0; n < historyCount; ++n) {
        lstrcpy(line, historyRing[index]);
        for (i = 0; line[i]; ++i) {
            if (line[i] == CR || line[i] == LF) line[i] = ' ';
        }
        if (!WriteText(file, line) || !WriteText(file, "\r\n")) return FALSE;
        index = index == HISTORY_SIZE - 1 ? 0 : index + 1;
    }
    return TRUE;
}

void SaveHistory(void) {
    char path[NAME_SIZE];
    char tempPath[NAME_SIZE];
    HFILE file;
    BOOL written;

    if (!BuildHistoryPath(path, HISTORY_FILE_NAME) || !BuildHistoryPath(tempPath, HISTORY_TEMP_NAME)) return;
    // A name of its own, so that two copies of Vinto never write into one file.
    file = DosCreateUniqueFile(tempPath, NAME_SIZE);
    if (file == HFILE_ERROR) return;
    written = WriteHistory(file);
    if (_lclose(file) != 0) written = FALSE;
    if (!written || DosReplaceFile(tempPath, path) != 0) DosDeleteFile(tempPath);
}
