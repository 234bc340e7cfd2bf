// Reading a PIF file: the basic section every PIF begins with, which names the DOS program,
// its parameters, its start directory and the window title.
#include "platform/kernel/pif.h"

#include "platform/kernel/dos_text.h"

#include <cstddef>
#include <fstream>
#include <vector>

namespace pif {

namespace {

// The basic section: 0x171 bytes at the start of the file. Windows 3.x PIFs carry further
// sections after it, which the DOS window does not need.
constexpr size_t BASIC_SIZE = 0x171;
constexpr size_t TITLE_OFFSET = 0x02;      // blank-padded, not necessarily NUL-ended
constexpr size_t TITLE_SIZE = 30;
constexpr size_t PROGRAM_OFFSET = 0x24;    // NUL-ended; the next byte is the close-on-exit flag
constexpr size_t PROGRAM_SIZE = 63;
constexpr size_t DIRECTORY_OFFSET = 0x65;  // NUL-ended
constexpr size_t DIRECTORY_SIZE = 64;
constexpr size_t PARAMETERS_OFFSET = 0xA5;  // NUL-ended
constexpr size_t PARAMETERS_SIZE = 64;

std::string TrimBlanks(const std::string& text) { return dos::Trim(text, " "); }

// A NUL-ended field; false when the field holds no NUL, so a damaged file can never make
// a name run into the next field.
bool ReadTerminated(const std::vector<char>& data, size_t offset, size_t size,
                    std::string* out) {
    for (size_t i = 0; i < size; i++) {
        if (data[offset + i] == '\0') {
            *out = TrimBlanks(std::string(&data[offset], i));
            return true;
        }
    }
    return false;
}

}  // namespace

bool ReadPif(const std::string& hostPath, PifInfo* out) {
    std::ifstream file(hostPath, std::ios::binary);
    if (!file) return false;
    std::vector<char> data(BASIC_SIZE);
    file.read(data.data(), static_cast<std::streamsize>(BASIC_SIZE));
    if (static_cast<size_t>(file.gcount()) != BASIC_SIZE) return false;

    PifInfo info;
    if (!ReadTerminated(data, PROGRAM_OFFSET, PROGRAM_SIZE, &info.program)) return false;
    if (info.program.empty()) return false;
    if (!ReadTerminated(data, DIRECTORY_OFFSET, DIRECTORY_SIZE, &info.directory)) return false;
    if (!ReadTerminated(data, PARAMETERS_OFFSET, PARAMETERS_SIZE, &info.parameters)) return false;

    // The title is padded with blanks to its full width; a NUL, where one is, ends it early.
    std::string title(&data[TITLE_OFFSET], TITLE_SIZE);
    size_t end = title.find('\0');
    if (end != std::string::npos) title.resize(end);
    info.title = TrimBlanks(title);

    *out = info;
    return true;
}

}  // namespace pif
