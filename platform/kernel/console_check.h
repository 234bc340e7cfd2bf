// Telling a text-mode host program (what a DOS program was: it needs the DOS window) from
// one that opens windows of its own, from its files alone, with no program run.
#ifndef VINTO_PLATFORM_CONSOLE_CHECK_H
#define VINTO_PLATFORM_CONSOLE_CHECK_H

#include <string>

namespace platform {

// True when the executable host file at hostPath is a console program. In this order:
// a desktop entry whose Exec names the program decides by its Terminal key; an ELF
// executable is a console program when none of the libraries it needs, with theirs, found
// as the dynamic loader finds them, is a display or toolkit library; a script is judged by
// its interpreter ("#!"), and is a console program when that cannot be judged. Anything
// else counts as a console program. The answer is kept per file (path, size, change
// time), so asking again for an unchanged file costs a few stats.
bool IsConsoleProgram(const std::string& hostPath);

// How many files IsConsoleProgram has read since the start (libraries, desktop entries and
// scripts included); a benchmark reports what the cache saves.
long ConsoleCheckFilesRead();

}  // namespace platform

#endif
