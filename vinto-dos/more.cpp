// more: shows text a screenful at a time, from the files it names or from what is piped
// or redirected into it, asking for a key at the console after each screenful.
#include "vinto-dos/shell.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/kernel/dos_layer.h"
#include "platform/kernel/dos_text.h"

namespace vdos {

namespace {

const char MORE_PROMPT[] = "-- More --";

bool ReadWhole(int fd, std::string* text) {
    char buffer[1 << 15];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        text->append(buffer, static_cast<size_t>(n));
    }
}

// Writes the text a screen at a time; false when the user has no more keys to give.
bool ShowPaged(Session& session, const std::string& text, int* shown) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? text.size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A Ctrl+Z ends a DOS text file.
        size_t stop = line.find('\x1A');
        if (stop != std::string::npos) {
            if (stop > 0) WriteLine(session, line.substr(0, stop));
            return true;
        }
        WriteLine(session, line);
        // Written to a file or a pipe, nobody reads the screen: no pauses.
        if (session.io.outFd >= 0 || ++*shown < MORE_LINES) continue;
        *shown = 0;
        Write(session, MORE_PROMPT);
        char key = 0;
        // The key comes from the keyboard even while the text comes from a pipe.
        if (!session.console->ReadKey(&key)) {
            Write(session, "\n");
            return false;
        }
        Write(session, "\n");
    }
    return true;
}

}  // namespace

void CommandMore(Session& session, const std::string& args) {
    std::vector<std::string> names;
    for (const std::string& word : dos::SplitArguments(args, dos::Switches::SPLIT)) {
        if (!word.empty() && word[0] == '/') {
            WriteLine(session, "Invalid switch - " + word);
            return;
        }
        names.push_back(word);
    }
    int shown = 0;
    if (names.empty()) {
        std::string text;
        if (session.io.inFd >= 0) {
            ReadWhole(session.io.inFd, &text);
        } else {
            // Typed text ends at a Ctrl+Z, as a file's does.
            std::string line;
            while (text.find('\x1A') == std::string::npos && session.console->ReadTextLine(&line)) text += line + "\n";
        }
        ShowPaged(session, text, &shown);
        return;
    }
    for (const std::string& name : names) {
        dos::Resolved file = dos::Resolve(name);
        if (!file.ok || !file.exists || file.isDirectory) {
            WriteLine(session, "File not found - " + name);
            continue;
        }
        int fd = open(file.hostPath.c_str(), O_RDONLY | O_CLOEXEC);
        std::string text;
        if (fd < 0 || !ReadWhole(fd, &text)) {
            if (fd >= 0) close(fd);
            WriteLine(session, "Access denied - " + name);
            continue;
        }
        close(fd);
        if (!ShowPaged(session, text, &shown)) return;
    }
}

}  // namespace vdos
