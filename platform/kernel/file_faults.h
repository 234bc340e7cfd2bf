// Faults a test can put into the file services, for a disk that fills up half way and a
// directory that cannot be written (tests run with every permission, so the host cannot
// be asked to refuse).
#ifndef VINTO_PLATFORM_KERNEL_FILE_FAULTS_H
#define VINTO_PLATFORM_KERNEL_FILE_FAULTS_H

#include <string>

namespace platform {

// Suffixes match regardless of case ("/VINTO.INI" stands for ".../Vinto.INI").
// Writes through a handle whose host path ends with nameSuffix stop after afterBytes bytes
// have gone through that handle: the write that crosses the mark writes what fits and
// returns the short count, every later write returns HFILE_ERROR. Stays until cleared.
void FailFileWrites(const std::string& nameSuffix, long afterBytes);
// _lcreat and DosCreateUniqueFile fail for a file whose host path ends with nameSuffix;
// nothing is created.
void FailFileCreates(const std::string& nameSuffix);
// Opening an existing file whose host path ends with nameSuffix fails as access denied
// (_lopen, OpenFile), as for a file without read permission or on a failing disk.
void FailFileOpens(const std::string& nameSuffix);
// Reads through a handle whose host path ends with nameSuffix stop after afterBytes bytes:
// the read that crosses the mark returns what fits, every later read returns HFILE_ERROR,
// as a disk that fails part way through a file.
void FailFileReads(const std::string& nameSuffix, long afterBytes);
void ClearFileFaults();

}  // namespace platform

#endif
