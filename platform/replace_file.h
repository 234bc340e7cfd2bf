// A small file the program keeps for itself (an index, a cache) written whole or not at all.
#ifndef VINTO_PLATFORM_REPLACE_FILE_H
#define VINTO_PLATFORM_REPLACE_FILE_H

#include <string>

namespace platform {

// Writes `bytes` beside `file` under a temporary name and renames it into place, so that a
// reader never sees half of it; the missing levels of its folder are made (mode 0700). False,
// with nothing left behind, when any step fails.
bool ReplaceFile(const std::string& file, const std::string& bytes);

}  // namespace platform

#endif
