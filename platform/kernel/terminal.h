// The host's terminal emulators: which one opens a DOS window, and how each of them is told
// the command to run.
#ifndef VINTO_PLATFORM_TERMINAL_H
#define VINTO_PLATFORM_TERMINAL_H

#include <string>
#include <vector>

namespace platform {

// A terminal to start: its executable and the words that begin its command line (its name
// and any options the user gave with it in $TERMINAL).
struct Terminal {
    std::string hostPath;
    std::vector<std::string> words;
};

// Splits a command line into words as a shell splits them, with nothing expanded: blanks
// separate, single quotes keep everything, double quotes keep all but a backslash before
// '"', '\\', '$' or '`', and a backslash outside quotes keeps the next character. False for
// an unfinished quote.
bool SplitCommandWords(const std::string& text, std::vector<std::string>* words);

// The terminal for a DOS window: $TERMINAL (a command line: the program and its options),
// then x-terminal-emulator, xterm, and the other common terminals, each looked for along
// the host's PATH (a name with a slash is taken as it is). False when there is none.
bool FindTerminal(Terminal* terminal);

// The whole argument list that has the terminal run command (its first word the program):
// "-e" for xterm and most, "-x" for xfce4-terminal, "--" for gnome-terminal, "start --"
// for wezterm, the bare command for kitty and foot. A terminal known under another name
// through a link is told as what it is; an unknown one gets "-e".
std::vector<std::string> TerminalArguments(const Terminal& terminal, const std::vector<std::string>& command);

}  // namespace platform

#endif
