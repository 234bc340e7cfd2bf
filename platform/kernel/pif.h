// Reading a PIF file: which DOS program it starts, with what, where, under which title.
#ifndef VINTO_PLATFORM_PIF_H
#define VINTO_PLATFORM_PIF_H

#include <string>

namespace pif {

struct PifInfo {
    std::string program;     // DOS path of the program, as the PIF holds it
    std::string parameters;  // may be empty
    std::string directory;   // start directory, may be empty
    std::string title;       // window title, may be empty
};

// Reads the PIF at a host path. False for a file that cannot be read or is malformed;
// never reads past what the file holds.
bool ReadPif(const std::string& hostPath, PifInfo* out);

}  // namespace pif

#endif
