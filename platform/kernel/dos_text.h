// Small helpers on DOS names and command text that the services and vinto-dos share, so
// that both read a name or a line the same way.
#ifndef VINTO_PLATFORM_KERNEL_DOS_TEXT_H
#define VINTO_PLATFORM_KERNEL_DOS_TEXT_H

#include <string>
#include <vector>

namespace dos {

// The text without the characters of `blanks` at its start, at its end, or at both.
std::string TrimLeft(const std::string& text, const char* blanks = " \t");
std::string TrimRight(const std::string& text, const char* blanks = " \t");
std::string Trim(const std::string& text, const char* blanks = " \t");

// The file part of a DOS name: what follows its last backslash, slash or drive colon.
std::string FilePart(const std::string& name);

// A name inside a DOS directory: one backslash between them, none added after "C:\".
std::string JoinDos(const std::string& directory, const std::string& name);

// The non-empty pieces of `text` between any of the characters of `separators`: the
// folders of a host search list (":"), the items of a DOS one (";").
std::vector<std::string> SplitAt(const std::string& text, const char* separators);

// The folders of a DOS search list such as PATH, in order: ";"-separated, blanks around each
// removed, empty ones dropped, and "D:" alone made "D:\": a search list names folders, not a
// drive's current directory.
std::vector<std::string> DosSearchFolders(const std::string& list);

// How SplitArguments treats "/" outside quotes.
enum class Switches {
    IN_WORD,  // part of the word: a host program's arguments ("a/b" stays one)
    SPLIT,    // starts a new word, as DOS commands read switches ("DIR/W/P" is "DIR", "/W", "/P")
};

// A command tail as words: split at blanks, a double-quoted stretch kept whole with its
// quotes removed ("" gives an empty word). Nothing else is interpreted.
std::vector<std::string> SplitArguments(const std::string& tail, Switches switches);

// Whether two host names are the same file (same device and inode); false when either is missing.
bool SameHostFile(const std::string& a, const std::string& b);

// What RenameNoReplace does when the new name already finds the old file itself.
enum class CaseRename {
    REFUSE,  // the new name is taken, even by the file itself
    ALLOW,   // a name changed in letter case alone renames the file to the new spelling
};

// Renames a host file without ever replacing what the new name holds, even if it appears
// meanwhile. False on failure, with errno's value in `*error` when `error` is given.
bool RenameNoReplace(const std::string& from, const std::string& to, int* error,
                     CaseRename sameFile = CaseRename::REFUSE);

}  // namespace dos

#endif
