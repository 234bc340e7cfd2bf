// "for %v in (set) do command": a command run once for each word of a set, wildcards
// standing for the files they match. In a batch file the variable is written %%v.
#include "vinto-dos/shell.h"

#include <cctype>

#include "platform/kernel/dos_layer.h"
#include "platform/kernel/dos_text.h"

namespace vdos {

namespace {

// What separates the words of a set.
const char SET_DELIMITERS[] = " \t,;=";

bool SkipBlanks(const std::string& text, size_t* at) {
    size_t start = *at;
    while (*at < text.size() && (text[*at] == ' ' || text[*at] == '\t')) (*at)++;
    return *at > start;
}

// True when text at `at` holds the keyword (any case) followed by a blank or `follow`.
bool TakeKeyword(const std::string& text, size_t* at, const char* keyword, char follow) {
    size_t n = std::string(keyword).size();
    if (text.size() < *at + n || !EqualNoCase(text.substr(*at, n), keyword)) return false;
    size_t after = *at + n;
    if (after < text.size() && text[after] != ' ' && text[after] != '\t' && text[after] != follow) return false;
    *at = after;
    return true;
}

// The files a wildcard word matches, each named as the word names its directory; hidden
// files and directories are left out, as DOS leaves them out.
std::vector<std::string> MatchingFiles(const std::string& word) {
    std::vector<std::string> names;
    size_t cut = word.find_last_of("\\:");
    std::string dirPart = cut == std::string::npos ? "" : word.substr(0, cut + 1);
    std::string pattern = cut == std::string::npos ? word : word.substr(cut + 1);
    dos::Resolved dir = dos::Resolve(dirPart.empty() ? "." : dirPart);
    std::vector<dos::Entry> entries;
    if (!dir.ok || !dir.isDirectory || !dos::ListDirectory(dir.hostPath, &entries)) return names;
    for (const dos::Entry& entry : entries) {
        if (entry.isDirectory || entry.hidden || !dos::MatchWildcard(pattern, entry.name)) continue;
        names.push_back(dirPart + entry.dosName);
    }
    return names;
}

std::string Substitute(const std::string& command, const std::string& variable, const std::string& value) {
    std::string out;
    size_t at = 0;
    for (;;) {
        size_t found = command.find(variable, at);
        if (found == std::string::npos) break;
        out += command.substr(at, found - at) + value;
        at = found + variable.size();
    }
    return out + command.substr(at);
}

}  // namespace

void CommandFor(Session& session, const std::string& args) {
    const std::string& text = args;
    size_t at = 0;
    SkipBlanks(text, &at);
    // The variable: "%" and one character.
    if (at + 2 > text.size() || text[at] != '%' || text[at + 1] == '%' || std::isspace(static_cast<unsigned char>(text[at + 1]))) {
        WriteLine(session, "Syntax error");
        return;
    }
    std::string variable = text.substr(at, 2);
    at += 2;
    bool spaced = SkipBlanks(text, &at);
    if (!spaced || !TakeKeyword(text, &at, "in", '(')) {
        WriteLine(session, "Syntax error");
        return;
    }
    SkipBlanks(text, &at);
    size_t close = text.find(')', at);
    if (at >= text.size() || text[at] != '(' || close == std::string::npos) {
        WriteLine(session, "Syntax error");
        return;
    }
    std::string set = text.substr(at + 1, close - at - 1);
    at = close + 1;
    SkipBlanks(text, &at);
    if (!TakeKeyword(text, &at, "do", ' ')) {
        WriteLine(session, "Syntax error");
        return;
    }
    SkipBlanks(text, &at);
    std::string command = text.substr(at);
    if (command.find_first_not_of(" \t") == std::string::npos) {
        WriteLine(session, "Syntax error");
        return;
    }
    size_t nested = 0;
    while (nested < command.size() && command[nested] == '@') nested++;
    if (TakeKeyword(command, &nested, "for", ' ')) {
        WriteLine(session, "FOR cannot be nested");
        return;
    }

    for (const std::string& item : dos::SplitAt(set, SET_DELIMITERS)) {
        std::vector<std::string> values = dos::HasWildcards(item) ? MatchingFiles(item) : std::vector<std::string>{item};
        for (const std::string& value : values) {
            if (session.exitRequested) return;
            RunCommandLine(session, Substitute(command, variable, value));
        }
    }
}

}  // namespace vdos
