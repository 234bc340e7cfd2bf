// The environment as DOS programs see it, and the Windows directory where Vinto keeps its
// settings and batch file.
#include "platform/win16.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/kernel/dos_layer.h"
#include "platform/kernel/dos_text.h"

extern char** environ;

namespace {

// The block handed out last; rebuilt on each call.
std::vector<char> environmentBlock;

// The host's search list in DOS form: each directory through the drive that holds it;
// directories no drive holds, and relative ones, cannot be reached from DOS and go.
std::string DosSearchList(const std::string& hostList) {
    std::string list;
    for (const std::string& directory : dos::SplitAt(hostList, ":")) {
        const std::string dosDirectory = codepage::AnsiPath(dos::HostToDos(directory));
        if (dosDirectory.empty()) continue;
        if (!list.empty()) list += ';';
        list += dosDirectory;
    }
    return list;
}

}  // namespace

// Names stay as the host spells them; only PATH changes, into DOS form. The text is in the
// program's code page, words it cannot hold by their alias. The block stays valid until
// the next call.
LPSTR GetDOSEnvironment(void) {
    environmentBlock.clear();
    for (char** entry = environ; entry && *entry; ++entry) {
        std::string text = *entry;
        if (text.empty() || text[0] == '=') continue;
        if (text.compare(0, 5, "PATH=") == 0) {
            text = "PATH=" + DosSearchList(text.substr(5));
        } else {
            // The name stays whole whatever its value holds, so that it is still found.
            const size_t equals = text.find('=');
            text = codepage::AnsiText(text.substr(0, equals)) +
                   (equals == std::string::npos ? "" : "=" + codepage::AnsiText(text.substr(equals + 1)));
        }
        environmentBlock.insert(environmentBlock.end(), text.begin(), text.end());
        environmentBlock.push_back('\0');
    }
    environmentBlock.push_back('\0');
    return environmentBlock.data();
}

// Returns the full length of the directory's name (0 when no drive holds it) and copies
// at most uSize-1 characters of it.
UINT GetWindowsDirectory(LPSTR lpBuffer, UINT uSize) {
    const std::string directory = codepage::AnsiPath(dos::WindowsDirectoryDos());
    if (lpBuffer && uSize > 0) {
        const size_t count = directory.size() < uSize ? directory.size() : uSize - 1u;
        std::memcpy(lpBuffer, directory.data(), count);
        lpBuffer[count] = '\0';
    }
    return static_cast<UINT>(directory.size());
}
