// Finding the user's terminal emulator and handing it a command the way it takes one.
#include "platform/kernel/terminal.h"

#include <limits.h>
#include <stdlib.h>

#include <cstring>

#include "platform/kernel/spawn.h"

namespace platform {

namespace {

// How a terminal is told the program to run in it.
enum class CommandStyle {
    DASH_E,        // -e PROGRAM ARGS...
    DASH_X,        // -x PROGRAM ARGS...
    DOUBLE_DASH,   // -- PROGRAM ARGS...
    START,         // start -- PROGRAM ARGS...
    BARE,          // PROGRAM ARGS... after the options
};

// Each name is matched exactly against a terminal's base name, never against a path.
struct KnownTerminal {
    const char* name;
    CommandStyle style;
};

// The terminals looked for when $TERMINAL names none, in this order, and how each takes
// its command. x-terminal-emulator stands for the one the system chose; it takes "-e".
const KnownTerminal KNOWN_TERMINALS[] = {
    {"x-terminal-emulator", CommandStyle::DASH_E},
    {"xterm", CommandStyle::DASH_E},
    {"gnome-terminal", CommandStyle::DOUBLE_DASH},
    {"konsole", CommandStyle::DASH_E},
    {"xfce4-terminal", CommandStyle::DASH_X},
    {"kitty", CommandStyle::BARE},
    {"alacritty", CommandStyle::DASH_E},
    {"foot", CommandStyle::BARE},
    {"wezterm", CommandStyle::START},
    {"urxvt", CommandStyle::DASH_E},
};

// Known only when the user names them.
const KnownTerminal OTHER_TERMINALS[] = {
    {"mate-terminal", CommandStyle::DASH_X},
    {"terminator", CommandStyle::DASH_X},
    {"footclient", CommandStyle::BARE},
    {"urxvtc", CommandStyle::DASH_E},
    {"rxvt", CommandStyle::DASH_E},
};

// With no slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole string comes back:
// "/usr/bin/foot" gives "foot", "foot" stays "foot".
std::string BaseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// Searches the common list first, then the others; on no match *style is left as it was, so the
// caller's default stands.
bool StyleOf(const std::string& name, CommandStyle* style) {
    for (const KnownTerminal& known : KNOWN_TERMINALS) {
        if (name == known.name) {
            *style = known.style;
            return true;
        }
    }
    for (const KnownTerminal& known : OTHER_TERMINALS) {
        if (name == known.name) {
            *style = known.style;
            return true;
        }
    }
    return false;
}

}  // namespace

// A word starts at any character that is not a blank, quotes included, so '' on its own yields one
// empty word; "a 'b c'" yields "a" and "b c".
bool SplitCommandWords(const std::string& text, std::vector<std::string>* words) {
    words->clear();
    std::string word;
    bool inWord = false;
    for (size_t i = 0; i < text.size(); i++) {
        char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inWord) words->push_back(word);
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == '\\') {
            // A backslash at the very end adds nothing, but the word it started still counts.
            if (i + 1 < text.size()) word += text[++i];
            continue;
        }
        if (c == '\'') {
            size_t close = text.find('\'', i + 1);
            if (close == std::string::npos) return false;
            word += text.substr(i + 1, close - i - 1);
            i = close;
            continue;
        }
        if (c == '"') {
            for (i++; i < text.size() && text[i] != '"'; i++) {
                // Only these four characters lose their backslash; inside double quotes "a\b"
                // keeps the backslash.
                if (text[i] == '\\' && i + 1 < text.size() && std::strchr("\"\\$`", text[i + 1])) i++;
                word += text[i];
            }
            // The scan reached the end without a closing quote.
            if (i >= text.size()) return false;
            continue;
        }
        word += c;
    }
    if (inWord) words->push_back(word);
    return true;
}

// An unset, unparsable, empty or unfound $TERMINAL falls through to the known list instead of
// failing.
bool FindTerminal(Terminal* terminal) {
    const char* chosen = getenv("TERMINAL");
    std::vector<std::string> words;
    if (chosen && SplitCommandWords(chosen, &words) && !words.empty()) {
        std::string found = FindHostExecutable(words[0]);
        if (!found.empty()) {
            // The program word becomes the found file's base name, and the user's options after it
            // are kept.
            words[0] = BaseName(found);
            *terminal = {found, words};
            return true;
        }
    }
    for (const KnownTerminal& known : KNOWN_TERMINALS) {
        std::string found = FindHostExecutable(known.name);
        if (found.empty()) continue;
        *terminal = {found, {known.name}};
        return true;
    }
    return false;
}

std::vector<std::string> TerminalArguments(const Terminal& terminal, const std::vector<std::string>& command) {
    // An unknown terminal, or x-terminal-emulator, keeps "-e".
    CommandStyle style = CommandStyle::DASH_E;
    char real[PATH_MAX];
    // realpath follows links, so a link named xterm that leads to kitty is told the bare way; when
    // realpath fails the name is empty and matches nothing.
    std::string realName = realpath(terminal.hostPath.c_str(), real) ? BaseName(real) : std::string();
    // x-terminal-emulator promises "-e" whatever it leads to.
    std::string name = BaseName(terminal.hostPath);
    // The link's target is tried before its own name.
    if (name != "x-terminal-emulator" && !StyleOf(realName, &style)) StyleOf(name, &style);

    std::vector<std::string> arguments = terminal.words;
    // A Terminal with no words still gets its program name as the first argument.
    if (arguments.empty()) arguments.push_back(name);
    switch (style) {
    case CommandStyle::DASH_E: arguments.push_back("-e"); break;
    case CommandStyle::DASH_X: arguments.push_back("-x"); break;
    case CommandStyle::DOUBLE_DASH: arguments.push_back("--"); break;
    case CommandStyle::START:
        arguments.push_back("start");
        arguments.push_back("--");
        break;
    case CommandStyle::BARE: break;
    }
    // The command goes after the style's marker: for wezterm and "prog x" the list is wezterm,
    // start, --, prog, x.
    arguments.insert(arguments.end(), command.begin(), command.end());
    return arguments;
}

}  // namespace platform
