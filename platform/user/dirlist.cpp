// The directory lists of dialogs: a list box filled with the current directory's entries
// and the drives, and the selected entry turned back into a place to go. The lists and the
// path show names in the program's code page, by their alias where it cannot hold them.
#include "platform/win16.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/core.h"
#include "platform/kernel/dos_layer.h"

namespace {

// DlgDirSelect has no size: its buffer holds a text line, as every caller's does.
constexpr int DIR_SELECT_BUFFER = 128;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A list's path taken apart: "[drive:][directory\]pattern".
struct ListSpec {
    std::string drive;      // "d:" or empty
    std::string directory;  // where to go first, empty to stay
    std::string pattern;    // what to list
};

ListSpec SplitSpec(const std::string& spec) {
    ListSpec parts;
    std::string rest = spec;
    if (rest.size() >= 2 && rest[1] == ':' && IsDriveLetter(rest[0])) {
        parts.drive = rest.substr(0, 2);
        rest = rest.substr(2);
    }
    size_t cut = rest.size();
    while (cut > 0 && !IsSeparator(rest[cut - 1])) --cut;
    const std::string last = rest.substr(cut);
    parts.pattern = "*.*";
    if (last.empty()) {
        parts.directory = rest;
    } else if (dos::HasWildcards(last)) {
        parts.directory = rest.substr(0, cut);
        parts.pattern = last;
    } else if (last == "." || last == ".." || dos::Resolve(parts.drive + rest).isDirectory) {
        parts.directory = rest;
    } else {
        // A plain file name lists that one file.
        parts.directory = rest.substr(0, cut);
        parts.pattern = last;
    }
    return parts;
}

bool Listed(const dos::Entry& entry, const std::string& pattern, UINT types) {
    if (entry.hidden && !(types & DDL_HIDDEN)) return false;
    if (!dos::MatchWildcard(pattern, entry.name)) return false;
    if (entry.isDirectory) return (types & DDL_DIRECTORY) != 0;
    // Plain files come unless the types asked for exclude them: then only files of a type
    // asked for, the archive type standing for every file.
    if (!(types & DDL_EXCLUSIVE)) return true;
    return (types & DDL_ARCHIVE) || ((types & DDL_HIDDEN) && entry.hidden) || ((types & DDL_READONLY) && entry.readOnly);
}

// The texts go in already in the list's order when it sorts, so that each lands at its end:
// inserted one by one in another order, every one moved all those after it.
void AddEntries(HWND hDlg, int listId, std::vector<std::string>* texts) {
    const platform::Window* list = platform::Find(GetDlgItem(hDlg, listId));
    if (list && (list->style & LBS_SORT)) {
        std::stable_sort(texts->begin(), texts->end(),
                         [](const std::string& a, const std::string& b) { return lstrcmpi(a.c_str(), b.c_str()) < 0; });
    }
    for (const std::string& text : *texts) {
        const LRESULT added = SendDlgItemMessage(hDlg, listId, LB_ADDSTRING, 0, MakeFarPointer(text.c_str()));
        if (added == LB_ERR || added == LB_ERRSPACE) break;
    }
}

bool AddEntry(HWND hDlg, int listId, const std::string& text) {
    const LRESULT added = SendDlgItemMessage(hDlg, listId, LB_ADDSTRING, 0, MakeFarPointer(text.c_str()));
    return added != LB_ERR && added != LB_ERRSPACE;
}

// Fills the list from the current directory; false when it cannot be read.
bool FillList(HWND hDlg, int listId, const std::string& pattern, UINT types) {
    SendDlgItemMessage(hDlg, listId, LB_RESETCONTENT, 0, 0);
    // A drive list is a list of drives: files beside them would be taken for drives.
    if (types & DDL_DRIVES) types |= DDL_EXCLUSIVE;
    bool readable = true;
    const bool wantsFiles = !(types & DDL_EXCLUSIVE) || (types & ~(DDL_EXCLUSIVE | DDL_DRIVES | DDL_POSTMSGS)) != 0;
    if (wantsFiles) {
        std::vector<dos::Entry> entries;
        // Only read-only files asked for need each file's mode.
        const dos::ListDetail detail = (types & DDL_READONLY) ? dos::ListDetail::FULL : dos::ListDetail::TYPES;
        readable = dos::ListDirectory(dos::CurrentHostDir(), &entries, detail);
        const int drive = dos::CurrentDrive();
        if ((types & DDL_DIRECTORY) && readable && dos::DriveCurrentDir(drive) != "\\") AddEntry(hDlg, listId, "[..]");
        // A full list keeps the entries that come first by name.
        const size_t room = static_cast<size_t>(
            std::max<LRESULT>(0, platform::LIST_MAX_ITEMS - SendDlgItemMessage(hDlg, listId, LB_GETCOUNT, 0, 0)));
        std::vector<std::string> texts;
        for (const dos::Entry& entry : entries) {
            if (texts.size() >= room) break;
            if (!Listed(entry, pattern, types)) continue;
            const std::string name = codepage::AnsiName(entry.dosName);
            texts.push_back(entry.isDirectory ? "[" + name + "]" : name);
        }
        AddEntries(hDlg, listId, &texts);
    }
    if (types & DDL_DRIVES) {
        for (int drive = 0; drive < dos::DRIVE_COUNT; ++drive) {
            if (!dos::IsDriveMapped(drive)) continue;
            AddEntry(hDlg, listId, std::string("[-") + static_cast<char>('a' + drive) + "-]");
        }
    }
    return readable;
}

std::string CurrentPlace() {
    const int drive = dos::CurrentDrive();
    return codepage::AnsiPath(std::string(1, static_cast<char>('A' + drive)) + ":" + dos::DriveCurrentDir(drive));
}

}  // namespace

// Returns nonzero when the place was reached and listed. A spec naming a drive or directory
// that is not there changes nothing and returns 0. An unreadable directory is still made
// current, shown with an empty list and a beep, and gives 0. lpPathSpec must have room for
// "*.*".
INT DlgDirList(HWND hDlg, LPSTR lpPathSpec, INT nIDListBox, INT nIDStaticPath, UINT uFileType) {
    if (nIDListBox != 0 && !GetDlgItem(hDlg, nIDListBox)) return FALSE;
    const ListSpec spec = SplitSpec(codepage::HostText(lpPathSpec ? lpPathSpec : ""));

    int drive = dos::CurrentDrive();
    if (!spec.drive.empty()) {
        drive = (spec.drive[0] | 0x20) - 'a';
        if (!dos::IsDriveMapped(drive)) return FALSE;
    }
    if (!spec.directory.empty()) {
        const dos::Resolved place = dos::Resolve(spec.drive + spec.directory);
        if (!place.ok || !place.isDirectory) return FALSE;
        if (dos::ChangeDir(spec.drive + spec.directory) != 0) return FALSE;
    }
    dos::SelectDrive(drive);

    const std::string pattern = codepage::AnsiText(spec.pattern);
    if (lpPathSpec) std::memcpy(lpPathSpec, pattern.c_str(), pattern.size() + 1);
    if (nIDStaticPath != 0) SetDlgItemText(hDlg, nIDStaticPath, CurrentPlace().c_str());
    if (nIDListBox == 0) return TRUE;
    if (FillList(hDlg, nIDListBox, spec.pattern, uFileType)) return TRUE;
    MessageBeep(static_cast<UINT>(-1));
    return FALSE;
}

// Copies the selection as DlgDirList takes it back: "name\" for a directory, "..\" for
// the parent, "c:" for a drive, a file's name as it is. Returns nonzero for a directory or
// drive; with nothing selected returns 0 and leaves the buffer alone.
BOOL DlgDirSelect(HWND hDlg, LPSTR lpString, INT nIDListBox) {
    const LRESULT selected = SendDlgItemMessage(hDlg, nIDListBox, LB_GETCURSEL, 0, 0);
    if (selected < 0 || !lpString) return FALSE;
    const LRESULT length = SendDlgItemMessage(hDlg, nIDListBox, LB_GETTEXTLEN, static_cast<WPARAM>(selected), 0);
    if (length < 0) return FALSE;
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    if (SendDlgItemMessage(hDlg, nIDListBox, LB_GETTEXT, static_cast<WPARAM>(selected), MakeFarPointer(text.data())) < 0) {
        return FALSE;
    }
    std::string entry = text.data();

    BOOL isPlace = FALSE;
    if (entry.size() == 5 && entry[0] == '[' && entry[1] == '-' && IsDriveLetter(entry[2]) && entry[3] == '-' && entry[4] == ']') {
        entry = std::string(1, static_cast<char>(entry[2] | 0x20)) + ":";
        isPlace = TRUE;
    } else if (entry.size() >= 2 && entry.front() == '[' && entry.back() == ']') {
        entry = entry.substr(1, entry.size() - 2) + "\\";
        isPlace = TRUE;
    }
    lstrcpyn(lpString, entry.c_str(), DIR_SELECT_BUFFER);
    return isPlace;
}
