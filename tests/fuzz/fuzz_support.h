// What every fuzz target shares: a private drive in a temporary directory, an environment
// put back before each input, and a check that stops the run at a broken rule.
#ifndef VINTO_TESTS_FUZZ_SUPPORT_H
#define VINTO_TESTS_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Makes the temporary directory once: "c" inside it is drive C: (VINTO_DRIVES), "config"
// the Windows directory (XDG_CONFIG_HOME), "bin" an empty PATH. Returns its path.
const std::string& Home();
// Host path of drive C:'s root.
std::string DriveRoot();

// Puts the environment back as Home() left it: an input may have set PATH or anything else.
void RestoreEnvironment();

// Empties drive C: every so many calls, so that what inputs make does not pile up.
void TidyDrive();

// The input as text without its NULs, at most `limit` bytes.
std::string TextOf(const uint8_t* data, size_t size, size_t limit = static_cast<size_t>(-1));

// Writes a whole file; false when it could not.
bool WriteFile(const std::string& path, const std::string& content);
std::string ReadFile(const std::string& path);

// A broken rule: says which, then stops the run as a crash, so the input is kept.
[[noreturn]] void Broken(const char* rule);

}  // namespace fuzz

#endif
