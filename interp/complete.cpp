// Completion on Tab: the choices for the word before the caret, gathered from the current
// directory, PATH and the built-ins, and the round through them that further Tabs make.
#include "interp/complete.h"

#include <cstring>

#define BLANK ' '
#define QUOTE '"'
// A beginning no name has: asking for it only tells whether a directory can be read.
#define NO_NAME "/"

// The choices of the last completion, in order, and the line as it left it: a Tab on exactly
// that line takes the next choice instead of starting again.
static char choices[COMPLETION_CHOICES_MAX][TEXT_LINE_SIZE];
static INT choiceCount;
static INT choiceIndex;
static char choiceHead[TEXT_LINE_SIZE];  // the line before the completed word
static char completedLine[TEXT_LINE_SIZE];
// What the name handler gathers into, for the word being completed.
static char gatherDirectory[TEXT_LINE_SIZE];  // put before each name, as typed
static INT gatherRoom;                        // the longest choice that still fits the line
static INT gatherPrograms;                    // only program files, named as the launcher finds them
static INT gatherHidden;                      // names beginning with "." count

static const char* const builtinNames[] = {"cd", "copy", "del", "dir", "md", "path", "rd", "ren", "set"};
#define BUILTIN_COUNT ((INT)(sizeof builtinNames / sizeof builtinNames[0]))
// The extensions the launcher tries; a file with one is run by its bare name.
static const char* const programExtensions[] = {".exe", ".com", ".bat", ".pif"};
#define EXTENSION_COUNT 4

static BOOL IsSeparator(char c) { return c == '\\' || c == '/'; }

// Keeps a choice in order of the names, once, and only the first COMPLETION_CHOICES_MAX.
// Names mostly come in order already, so the place is looked up by halves.
static void AddChoice(LPCSTR choice) {
    INT low = 0;
    INT high = choiceCount;
    INT middle;

    if (lstrlen(choice) > gatherRoom) return;
    while (low < high) {
        middle = (INT)((low + high) / 2);
        if (lstrcmpi(choices[middle], choice) < 0)
            low = (INT)(middle + 1);
        else
            high = middle;
    }
    if (low < choiceCount && lstrcmpi(choices[low], choice) == 0) return;
    if (low == COMPLETION_CHOICES_MAX) return;
    if (choiceCount == COMPLETION_CHOICES_MAX) choiceCount--;
    std::memmove(choices[low + 1], choices[low], (size_t)(choiceCount - low) * TEXT_LINE_SIZE);
    lstrcpy(choices[low], choice);
    choiceCount++;
}

// The length of name without one of the launcher's extensions, or -1 when it has none.
static INT ProgramBaseLength(LPCSTR name) {
    INT length = lstrlen(name);
    INT i;

    for (i = 0; i < EXTENSION_COUNT; ++i) {
        if (length > 4 && lstrcmpi(name + length - 4, programExtensions[i]) == 0) return (INT)(length - 4);
    }
    return -1;
}

// DosFindNames hands each name here.
static BOOL CALLBACK GatherName(LPCSTR name, UINT flags) {
    char choice[TEXT_LINE_SIZE];
    INT length = lstrlen(gatherDirectory) + lstrlen(name);
    INT base;

    if (name[0] == '.' && !gatherHidden) return TRUE;
    if (length + 1 >= TEXT_LINE_SIZE) return TRUE;
    if (gatherPrograms) {
        if (flags & DOSNAME_DIRECTORY) return TRUE;
        base = ProgramBaseLength(name);
        if (base < 0 && !(flags & DOSNAME_EXECUTABLE)) return TRUE;
        lstrcpyn(choice, name, (base < 0 ? lstrlen(name) : base) + 1);
        AddChoice(choice);
        return TRUE;
    }
    lstrcpy(choice, gatherDirectory);
    lstrcat(choice, name);
    if (flags & DOSNAME_DIRECTORY) lstrcat(choice, "\\");
    AddChoice(choice);
    return TRUE;
}

// PATH's directories as the launcher searches them: ";" between them, and a drive alone
// standing for its root.
static void GatherAlongPath(LPCSTR prefix) {
    LPCSTR entry = GetDOSEnvironment();
    LPCSTR path = NULL;
    char directory[TEXT_LINE_SIZE * 4];
    INT length;

    for (; entry && *entry; entry += std::strlen(entry) + 1) {
        if (std::strlen(entry) >= 5 && std::memcmp(entry, "PATH=", 5) == 0) {
            path = entry + 5;
            break;
        }
    }
    while (path && *path) {
        while (*path == ';' || *path == BLANK) path++;
        length = 0;
        while (path[length] && path[length] != ';') length++;
        if (length > 0 && length < (INT)sizeof directory - 2) {
            lstrcpyn(directory, path, length + 1);
            while (length > 0 && directory[length - 1] == BLANK) directory[--length] = '\0';
            if (length == 2 && directory[1] == ':') lstrcat(directory, "\\");
            if (length > 0) DosFindNames(directory, prefix, DOSNAME_EXECUTABLE, GatherName);
        }
        path += length;
    }
}

static void GatherPrograms(LPCSTR word) {
    INT i;
    INT length = lstrlen(word);

    char head[TEXT_LINE_SIZE];

    gatherPrograms = 1;
    gatherHidden = word[0] == '.';
    gatherDirectory[0] = '\0';
    for (i = 0; i < BUILTIN_COUNT; ++i) {
        if (lstrlen(builtinNames[i]) < length) continue;
        lstrcpyn(head, builtinNames[i], length + 1);
        if (lstrcmpi(head, word) == 0) AddChoice(builtinNames[i]);
    }
    DosFindNames("", word, DOSNAME_EXECUTABLE, GatherName);
    GatherAlongPath(word);
}

// The word's directory part (up to its last "\" or its drive) and the name after it.
static void GatherPaths(LPCSTR word) {
    INT split = 0;
    INT i;
    LPCSTR name;
    char directory[TEXT_LINE_SIZE];
    char letter;

    for (i = 0; word[i]; ++i) {
        if (IsSeparator(word[i]) || (i == 1 && word[i] == ':')) split = (INT)(i + 1);
    }
    name = word + split;
    lstrcpyn(gatherDirectory, word, split + 1);
    gatherPrograms = 0;
    gatherHidden = name[0] == '.';
    if (lstrcmp(name, "..") == 0) {
        lstrcpy(directory, gatherDirectory);
        lstrcat(directory, "..\\");
        AddChoice(directory);
        return;
    }
    // The directory as typed, but that a lone "\" still means the root.
    lstrcpy(directory, gatherDirectory);
    if (split > 1 && IsSeparator(directory[split - 1]) && directory[split - 2] != ':') directory[split - 1] = '\0';
    DosFindNames(directory, name, 0, GatherName);
    letter = word[0];
    if (split == 0 && word[1] == '\0' && ((letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z'))) {
        char drive[4] = {letter, ':', '\\', '\0'};
        if (DosFindNames(drive, NO_NAME, 0, NULL) >= 0) AddChoice(drive);
    }
}

// Puts choice k behind the head, quoted when it holds a blank.
static void ShowChoice(HWND mainWindow) {
    LPCSTR choice = choices[choiceIndex];

    lstrcpy(completedLine, choiceHead);
    if (std::strchr(choice, BLANK)) {
        lstrcat(completedLine, "\"");
        lstrcat(completedLine, choice);
        lstrcat(completedLine, "\"");
    } else {
        lstrcat(completedLine, choice);
    }
    SetDlgItemText(mainWindow, IDC_COMMAND, completedLine);
}

// Finds the word before the end of the line: its start, with a quote that opens it skipped,
// and whether it is the first word of its command. FALSE when the line ends in a blank.
static BOOL FindLastWord(LPSTR line, INT* wordStart, BOOL* firstWord) {
    INT commandStart = 0;
    INT start = 0;
    INT i;
    BOOL quoted = FALSE;
    INT length = lstrlen(line);

    for (i = 0; i < length; ++i) {
        if (line[i] == QUOTE) quoted = !quoted;
        if (quoted) continue;
        if (line[i] == ';') commandStart = (INT)(i + 1);
        if (line[i] == ';' || line[i] == BLANK) start = (INT)(i + 1);
    }
    if (start >= length) return FALSE;
    *wordStart = start;
    while (line[commandStart] == BLANK) commandStart++;
    *firstWord = start == commandStart;
    return TRUE;
}

BOOL CompleteCommandLine(HWND mainWindow, INT direction) {
    char line[TEXT_LINE_SIZE + 1];
    char word[TEXT_LINE_SIZE];
    char previousLine[TEXT_LINE_SIZE];
    LONG selection;
    INT wordStart;
    INT length;
    BOOL firstWord;

    length = (INT)GetDlgItemText(mainWindow, IDC_COMMAND, line, sizeof line);
    selection = SendDlgItemMessage(mainWindow, IDC_COMMAND, EM_GETSEL, 0, 0);
    if (length >= TEXT_LINE_SIZE || LOWORD(selection) != (WORD)length || HIWORD(selection) != (WORD)length) return FALSE;

    if (choiceCount > 1 && lstrcmp(line, completedLine) == 0) {
        choiceIndex = direction == COMPLETE_BACKWARD ? (INT)((choiceIndex + choiceCount - 1) % choiceCount)
                                                     : (INT)((choiceIndex + 1) % choiceCount);
        ShowChoice(mainWindow);
        return TRUE;
    }
    if (direction == COMPLETE_BACKWARD) return FALSE;
    if (!FindLastWord(line, &wordStart, &firstWord)) return FALSE;
    lstrcpy(previousLine, line);

    choiceCount = 0;
    choiceIndex = 0;
    completedLine[0] = '\0';
    lstrcpyn(choiceHead, line, wordStart + 1);
    lstrcpy(word, line + wordStart);
    // A quoted word is completed without its quotes, which the choice brings back if needed.
    if (word[0] == QUOTE) {
        lstrcpy(word, line + wordStart + 1);
        length = lstrlen(word);
        if (length > 0 && word[length - 1] == QUOTE) word[length - 1] = '\0';
    }
    if (!word[0]) return FALSE;
    // The quotes a choice may need count against the line's 127 characters.
    gatherRoom = (INT)(TEXT_LINE_SIZE - 1 - wordStart - 2);
    if (firstWord && !std::strpbrk(word, "\\/:"))
        GatherPrograms(word);
    else
        GatherPaths(word);
    if (choiceCount == 0) return FALSE;
    ShowChoice(mainWindow);
    if (lstrcmp(completedLine, previousLine) != 0) return TRUE;
    // The word is complete already: the Tab moves on, or shows the next choice when there is one.
    if (choiceCount == 1) {
        choiceCount = 0;
        return FALSE;
    }
    choiceIndex = 1;
    ShowChoice(mainWindow);
    return TRUE;
}

void ResetCompletionState(void) {
    choiceCount = 0;
    choiceIndex = 0;
    choiceHead[0] = '\0';
    completedLine[0] = '\0';
}
