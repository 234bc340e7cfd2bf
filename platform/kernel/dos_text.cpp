// Small helpers on DOS names and command text, shared by the services and vinto-dos.
#include "platform/kernel/dos_text.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace dos {

std::string TrimLeft(const std::string& text, const char* blanks) {
    const size_t first = text.find_first_not_of(blanks);
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::string TrimRight(const std::string& text, const char* blanks) {
    const size_t last = text.find_last_not_of(blanks);
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

std::string Trim(const std::string& text, const char* blanks) { return TrimRight(TrimLeft(text, blanks), blanks); }

// Cuts after the last backslash, slash or colon: "C:\BIN\X.EXE" gives "X.EXE", "D:FILE" gives
// "FILE", and a name ending in a separator gives an empty string.
std::string FilePart(const std::string& name) {
    const size_t cut = name.find_last_of("\\/:");
    return cut == std::string::npos ? name : name.substr(cut + 1);
}

// An empty directory yields "\" followed by the name, that is, a name at the root.
std::string JoinDos(const std::string& directory, const std::string& name) {
    if (!directory.empty() && directory.back() == '\\') return directory + name;
    return directory + "\\" + name;
}

std::vector<std::string> SplitAt(const std::string& text, const char* separators) {
    std::vector<std::string> parts;
    size_t start = 0;
    // Each piece runs from `start` to the next separator, and `start` then steps past it; the test
    // `end > start` drops empty pieces, so "a;;b" gives "a" and "b".
    while (start <= text.size()) {
        size_t end = text.find_first_of(separators, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::vector<std::string> DosSearchFolders(const std::string& list) {
    std::vector<std::string> folders;
    for (const std::string& item : SplitAt(list, ";")) {
        std::string folder = Trim(item);
        if (folder.empty()) continue;
        // A bare drive such as "D:" becomes "D:\", its root.
        if (folder.size() == 2 && folder[1] == ':') folder += '\\';
        folders.push_back(folder);
    }
    return folders;
}

std::vector<std::string> SplitArguments(const std::string& tail, Switches switches) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    bool inWord = false;
    for (char c : tail) {
        // A quote marks the word as begun even when nothing follows, so that "" still yields one
        // empty word.
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
            continue;
        }
        const bool isSwitch = c == '/' && switches == Switches::SPLIT;
        if (!quoted && (c == ' ' || c == '\t' || isSwitch)) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
            if (!isSwitch) continue;
        }
        word += c;
        inWord = true;
    }
    if (inWord) words.push_back(word);
    return words;
}

bool SameHostFile(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    // stat follows links, so a link and its target count as the same file.
    if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool RenameNoReplace(const std::string& from, const std::string& to, int* error, CaseRename sameFile) {
    const auto failed = [error](int code) {
        if (error) *error = code;
        return false;
    };
    const bool allowSelf = sameFile == CaseRename::ALLOW;
    // The kernel refuses atomically with EEXIST when `to` exists.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // With ALLOW, a new name that finds the file itself gets a plain rename, which changes only
    // its spelling.
    if (allowSelf && errno == EEXIST && SameHostFile(from, to)) {
        return rename(from.c_str(), to.c_str()) == 0 || failed(errno);
    }
    // EINVAL or ENOSYS means the kernel or file system lacks the flag; any other errno is final.
    if (errno != EINVAL && errno != ENOSYS) return failed(errno);
    // A file system that cannot promise it: look first, as DOS itself does.
    struct stat info;
    // lstat counts even a dangling link at `to` as taken.
    if (lstat(to.c_str(), &info) == 0 && !(allowSelf && SameHostFile(from, to))) return failed(EEXIST);
    return rename(from.c_str(), to.c_str()) == 0 || failed(errno);
}

}  // namespace dos
