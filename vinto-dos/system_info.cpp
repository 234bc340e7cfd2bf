// What DOS tells about the machine: the volume of a drive, the date and the time (shown;
// the clock is the host's and is not set from here), and the prompt with its $ codes.
#include "vinto-dos/shell.h"

#include <sys/time.h>

#include <cctype>
#include <cstdio>
#include <ctime>

#include "platform/kernel/dos_layer.h"
#include "platform/kernel/dos_text.h"

namespace vdos {

// Shown by ver and put into the prompt by $V, so both read the same text.
const char VERSION_TEXT[] = "Vinto-DOS Version 1.0";

namespace {

// Indexed by tm_wday, where 0 is Sunday; the "% 7" in DateText keeps the index inside these seven
// entries.
const char* const WEEKDAYS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Takes milliseconds from the session's clock, or from the host when there is no session, and
// splits them: 1234567 gives 1234 seconds and (567 / 10) = 56 hundredths. The seconds become
// broken-down local time.
struct tm LocalTime(const Session* session, int* hundredths) {
    long long milliseconds = session ? session->clock() : QueryHostClock();
    time_t seconds = static_cast<time_t>(milliseconds / 1000);
    *hundredths = static_cast<int>((milliseconds % 1000) / 10);
    struct tm local;
    localtime_r(&seconds, &local);
    return local;
}

// "Mon 06-15-2026"
std::string DateText(const Session* session) {
    int hundredths = 0;
    struct tm local = LocalTime(session, &hundredths);
    char text[32];
    // tm_mon counts from 0 and tm_year from 1900, hence the +1 and +1900: tm_mon 5, tm_year 126
    // print as "06-...-2026".
    std::snprintf(text, sizeof text, "%s %02d-%02d-%04d", WEEKDAYS[local.tm_wday % 7], local.tm_mon + 1, local.tm_mday,
                  local.tm_year + 1900);
    return text;
}

// "13:05:09.25" for the prompt; with twelveHour " 1:05:09.25p" as the time command says it.
std::string TimeText(const Session* session, bool twelveHour) {
    int hundredths = 0;
    struct tm local = LocalTime(session, &hundredths);
    char text[32];
    if (twelveHour) {
        // Hour 0 shows as 12, and 13 shows as 1. The 'a' or 'p' suffix is chosen from the 24-hour
        // value, so 12:xx is 'p'.
        int hour = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
        std::snprintf(text, sizeof text, "%2d:%02d:%02d.%02d%c", hour, local.tm_min, local.tm_sec, hundredths,
                      local.tm_hour < 12 ? 'a' : 'p');
    } else {
        // %2d pads a single-digit hour with a blank, so 9 o'clock prints as " 9:...", not
        // "09:...".
        std::snprintf(text, sizeof text, "%2d:%02d:%02d.%02d", local.tm_hour, local.tm_min, local.tm_sec, hundredths);
    }
    return text;
}

// Shows the clock's value and asks for a new one, as DOS does; any answer but Enter, and
// any value given on the command line, is refused: the host keeps the clock.
void ShowClock(Session& session, const std::string& args, const std::string& current, const std::string& question,
               const char* what) {
    std::string given = args;
    // Any non-blank text after the command is refused at once, without showing the current value
    // or asking.
    size_t first = given.find_first_not_of(" \t");
    if (first != std::string::npos) {
        WriteLine(session, std::string("Cannot set the ") + what + ": the clock belongs to the host system");
        return;
    }
    WriteLine(session, current);
    std::string answer;
    // At the end of input nothing more is written. An empty or blank answer keeps the clock as it
    // is, with no message.
    if (!ReadAnswerLine(session, question, &answer)) return;
    if (answer.find_first_not_of(" \t") != std::string::npos) {
        WriteLine(session, std::string("Cannot set the ") + what + ": the clock belongs to the host system");
    }
}

}  // namespace

long long QueryHostClock() {
    struct timeval now;
    gettimeofday(&now, nullptr);
    // Seconds and microseconds are both brought to milliseconds: tv_usec 999999 adds 999.
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_usec / 1000;
}

void CommandDate(Session& session, const std::string& args) {
    ShowClock(session, args, "Current date is " + DateText(&session), "Enter new date (mm-dd-yy): ", "date");
}

void CommandTime(Session& session, const std::string& args) {
    ShowClock(session, args, "Current time is " + TimeText(&session, true), "Enter new time: ", "time");
}

void CommandVol(Session& session, const std::string& args) {
    std::vector<std::string> words = dos::SplitArguments(args, dos::Switches::SPLIT);
    for (const std::string& word : words) {
        // Switches are looked for before parameters are counted, so "vol c: /x" reports the
        // switch, not too many parameters.
        if (!word.empty() && word[0] == '/') {
            WriteLine(session, "Invalid switch - " + word);
            return;
        }
    }
    if (words.size() > 1) {
        WriteLine(session, "Too many parameters - " + words[1]);
        return;
    }
    int drive = dos::CurrentDrive();
    if (!words.empty()) {
        const std::string& name = words[0];
        // Only a letter followed by a colon is accepted, in either case: "D:" gives drive 3.
        if (name.size() != 2 || name[1] != ':' || !std::isalpha(static_cast<unsigned char>(name[0]))) {
            WriteLine(session, "Invalid drive");
            return;
        }
        drive = std::tolower(static_cast<unsigned char>(name[0])) - 'a';
    }
    // This check also covers the current drive when no name was given.
    if (!dos::IsDriveMapped(drive)) {
        WriteLine(session, "Invalid drive");
        return;
    }
    DiskInfo disk = session.disk(dos::DriveRoot(drive));
    char serial[32];
    // The serial is shown as two hexadecimal 16-bit halves: 0x1A2B3C4D prints as "1A2B-3C4D".
    std::snprintf(serial, sizeof serial, "%04lX-%04lX", (disk.serial >> 16) & 0xFFFF, disk.serial & 0xFFFF);
    WriteLine(session, " Volume in drive " + std::string(1, static_cast<char>('A' + drive)) + " has no label");
    WriteLine(session, std::string(" Volume Serial Number is ") + serial);
}

void CommandPrompt(Session&, const std::string& args) {
    // The blank or "=" that ends the word "prompt" is no text.
    std::string text = args.empty() ? args : args.substr(1);
    size_t first = text.find_first_not_of(" \t");
    // Leading blanks are dropped and text after them is kept as typed. "prompt" alone gives an
    // empty value, which removes the variable so the default prompt returns.
    SetVariable("PROMPT", first == std::string::npos ? "" : text.substr(first));
}

std::string ExpandPrompt(const std::string& text, const Session* session) {
    std::string out;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] != '$') {
            out += text[i];
            continue;
        }
        // A lone '$' at the end of the text is dropped and ends the loop.
        if (++i >= text.size()) break;
        int drive = dos::CurrentDrive();
        // Codes are matched without regard to case, so $p and $P both give the path.
        switch (std::tolower(static_cast<unsigned char>(text[i]))) {
        case 'p':
            out += DisplayPath(std::string(1, static_cast<char>('A' + drive)) + ":" + dos::DriveCurrentDir(drive));
            break;
        case 'n': out += static_cast<char>('A' + drive); break;
        case 'g': out += '>'; break;
        case 'l': out += '<'; break;
        case 'b': out += '|'; break;
        case 'q': out += '='; break;
        case '$': out += '$'; break;
        case 't': out += TimeText(session, false); break;
        case 'd': out += DateText(session); break;
        case 'v': out += VERSION_TEXT; break;
        case 'e': out += '\033'; break;
        case 'h':
            // Removes the last character already produced: "AB$H" gives "A", and a $H at the start
            // has no effect.
            if (!out.empty()) out.pop_back();
            break;
        case '_': out += '\n'; break;
        default: break;
        }
    }
    return out;
}

}  // namespace vdos
