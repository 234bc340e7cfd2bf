// vinto-dos: the DOS command interpreter that Vinto opens in a terminal window for dir,
// copy, batch files, DOS programs and the DOS prompt. Reads its drive map and its task
// from the command line, then runs one command, one file, or the interactive prompt.
#include <editline/readline.h>
#include <langinfo.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/dos_layer.h"
#include "vinto-dos/order.h"
#include "vinto-dos/shell.h"

namespace {

volatile std::sig_atomic_t interrupted = 0;
// This window's order file: given up on every way out, so the windows after it go on.
std::string placeToken;

void OnInterrupt(int) { interrupted = 1; }

const char USAGE[] =
    "usage: vinto-dos [--drive L=HOSTROOT[=DOSCURDIR]]... [--cd L:\\dir] [--title T]\n"
    "                 [--token FILE] [--after FILE]... [--batch-text TEXT]\n"
    "                 [/c COMMAND | BATCHFILE [args] | PROGRAM [args]]\n";

// The terminal: line editing with history at the prompt, single keys for pause.
class TerminalConsole : public vdos::Console {
public:
    bool ReadLine(const std::string& prompt, std::string* line) override {
        char* text = readline(prompt.c_str());
        if (!text) return false;
        *line = text;
        if (line->find_first_not_of(" \t") != std::string::npos) add_history(text);
        std::free(text);
        return true;
    }

    bool ReadKey(char* key) override {
        struct termios saved;
        bool raw = tcgetattr(0, &saved) == 0;
        if (raw) {
            struct termios single = saved;
            single.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
            single.c_cc[VMIN] = 1;
            single.c_cc[VTIME] = 0;
            tcsetattr(0, TCSANOW, &single);
        }
        ssize_t n = read(0, key, 1);
        if (raw) tcsetattr(0, TCSANOW, &saved);
        // The interrupt key during a pause counts as a key; the batch then asks.
        if (n < 0 && interrupted) *key = 3;
        return n == 1 || interrupted;
    }

    void Write(const std::string& text) override {
        size_t done = 0;
        while (done < text.size()) {
            ssize_t n = write(1, text.data() + done, text.size() - done);
            if (n <= 0) return;
            done += static_cast<size_t>(n);
        }
    }

    // The terminal's own line editing, with Ctrl+Z made an ordinary character (it would
    // stop the program otherwise), so that it can end the text as it does under DOS.
    bool ReadTextLine(std::string* line) override {
        struct termios saved;
        bool changed = tcgetattr(0, &saved) == 0;
        if (changed) {
            struct termios text = saved;
            text.c_lflag |= ICANON | ECHO;
            text.c_cc[VSUSP] = _POSIX_VDISABLE;
            tcsetattr(0, TCSANOW, &text);
        }
        line->clear();
        bool ok = false;
        char c;
        for (;;) {
            ssize_t n = read(0, &c, 1);
            if (n < 0 && errno == EINTR && !interrupted) continue;
            if (n <= 0) break;
            ok = true;
            if (c == '\n') break;
            line->push_back(c);
        }
        if (changed) tcsetattr(0, TCSANOW, &saved);
        return ok;
    }

    bool IsTerminal() const override { return true; }
    void SetTitle(const std::string& title) override { Write("\033]0;" + title + "\007"); }
    void Clear() override { Write("\033[H\033[2J\033[3J"); }
};

// A start-up mistake: nothing sensible to run.
[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "vinto-dos: %s\n%s", message.c_str(), USAGE);
    if (!placeToken.empty()) unlink(placeToken.c_str());
    std::exit(2);
}

struct DriveOption {
    int drive;
    std::string hostRoot;
    std::string currentDir;
};

// "L=HOSTROOT[=DOSCURDIR]"; the current directory, being DOS, begins with a backslash, so
// an "=" inside the host root does no harm.
DriveOption ParseDrive(const std::string& text) {
    if (text.size() < 3 || !std::isalpha(static_cast<unsigned char>(text[0])) || text[1] != '=') {
        Fail("bad drive: " + text);
    }
    DriveOption option;
    option.drive = std::tolower(static_cast<unsigned char>(text[0])) - 'a';
    std::string rest = text.substr(2);
    size_t cut = rest.rfind("=\\");
    option.hostRoot = cut == std::string::npos ? rest : rest.substr(0, cut);
    option.currentDir = cut == std::string::npos ? "" : rest.substr(cut + 1);
    if (option.hostRoot.empty()) Fail("bad drive: " + text);
    return option;
}

// The terminal's own locale, so that the line editor takes typed accents, Greek or CJK
// as the UTF-8 the host's names are in. Only the character type: numbers and dates keep
// the look DOS gives them. A locale that is not UTF-8 (or none at all) gives way to
// C.UTF-8, since the host's names are UTF-8 whatever the terminal was told.
void UseTerminalLocale() {
    if (std::setlocale(LC_CTYPE, "") && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
    std::setlocale(LC_CTYPE, "C.UTF-8");
}

std::string JoinWords(char** words, int count) {
    std::string out;
    for (int i = 0; i < count; i++) {
        if (i > 0) out += " ";
        out += words[i];
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    UseTerminalLocale();
    std::vector<DriveOption> drives;
    std::string startDir;
    std::string title;
    std::string command;
    bool haveCommand = false;
    std::string file;
    std::string tail;
    std::vector<std::string> after;
    std::string batchText;
    bool batchTaken = false;
    for (int i = 1; i + 1 < argc; i++) {
        if (std::string(argv[i]) == "--token") placeToken = argv[i + 1];
        if (std::string(argv[i]) == "/c" || std::string(argv[i]) == "/C") break;
    }
    for (int i = 1; i < argc; i++) {
        std::string word = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) Fail("missing value for " + word);
            return argv[++i];
        };
        if (word == "--drive") {
            drives.push_back(ParseDrive(value()));
        } else if (word.compare(0, 8, "--drive=") == 0) {
            drives.push_back(ParseDrive(word.substr(8)));
        } else if (word == "--cd") {
            startDir = value();
        } else if (word == "--title") {
            title = value();
        } else if (word == "--token") {
            placeToken = value();
        } else if (word == "--after") {
            after.push_back(value());
        } else if (word == "--batch-text") {
            batchText = value();
            batchTaken = true;
        } else if (word == "--help" || word == "-h") {
            std::fputs(USAGE, stdout);
            return 0;
        } else if (word == "/c" || word == "/C") {
            command = JoinWords(argv + i + 1, argc - i - 1);
            haveCommand = true;
            break;
        } else {
            file = word;
            tail = JoinWords(argv + i + 1, argc - i - 1);
            break;
        }
    }

    if (!drives.empty()) {
        for (int drive = 0; drive < dos::DRIVE_COUNT; drive++) dos::MapDrive(drive, "");
        for (const DriveOption& option : drives) {
            if (!dos::MapDrive(option.drive, option.hostRoot)) Fail("cannot map drive to " + option.hostRoot);
        }
        for (const DriveOption& option : drives) {
            if (option.currentDir.empty()) continue;
            dos::ChangeDir(std::string(1, static_cast<char>('A' + option.drive)) + ":" + option.currentDir);
        }
        if (!dos::IsDriveMapped(dos::CurrentDrive())) dos::SelectDrive(drives.front().drive);
    }

    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);

    bool terminal = isatty(0) && isatty(1);
    TerminalConsole terminalConsole;
    vdos::FdConsole plainConsole(0, 1);
    vdos::Session session;
    session.console = terminal ? static_cast<vdos::Console*>(&terminalConsole) : &plainConsole;
    session.interrupted = &interrupted;
    if (!title.empty()) session.console->SetTitle(title);

    if (!startDir.empty()) {
        bool ok = startDir.size() >= 2 && startDir[1] == ':' &&
                  dos::SelectDrive(std::tolower(static_cast<unsigned char>(startDir[0])) - 'a');
        if (!ok || dos::ChangeDir(startDir) != 0) vdos::WriteLine(session, "Invalid directory");
    }

    int place = placeToken.empty() ? -1 : vdos::HoldPlace(placeToken);
    bool turn = vdos::WaitForEarlier(after, &interrupted, [&session] {
        vdos::WriteLine(session, "Waiting for the DOS windows started before this one to end . . . (Ctrl+C: do not run this one)");
    });
    int status = 1;
    if (!turn) {
        vdos::WriteLine(session, "Cancelled");
    } else if (haveCommand) {
        status = vdos::RunCommandLine(session, command);
    } else if (!file.empty()) {
        if (batchTaken) session.takenBatch = &batchText;
        status = vdos::RunFile(session, file, tail);
    } else {
        status = vdos::RunPrompt(session);
    }
    vdos::LeavePlace(placeToken, place);
    return status;
}
