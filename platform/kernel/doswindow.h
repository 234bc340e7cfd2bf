// Opening a DOS window: a terminal emulator of the host running vinto-dos, the DOS command
// interpreter that comes with Vinto, on the same drives and directories as the program.
#ifndef VINTO_PLATFORM_DOSWINDOW_H
#define VINTO_PLATFORM_DOSWINDOW_H

#include <string>
#include <vector>

#include "platform/backend.h"

namespace platform {

// How a window keeps its place among the windows of its line: it holds `token` while it
// runs and begins its task once every file in `after` is gone or no longer held.
struct DosWindowOrder {
    std::string token;
    std::vector<std::string> after;
};

// What OpenDosWindow starts for a request: the terminal (platform/terminal.h) told to run
// vinto-dos with the drive map, the current directory, the title, the order, a batch
// file's content when it was taken, then the command, file and tail. The terminal starts in
// the host directory of the request's current directory. False, with start unchanged, when
// no terminal or no vinto-dos is found.
bool MakeDosWindowStart(const DosWindowStart& request, ProgramStart* start,
                        const DosWindowOrder& order = DosWindowOrder());

// Opens the DOS window, detached. Returns HINSTANCE_ERROR or more when it started,
// EXEC_NO_TERMINAL when the host has no terminal program, EXEC_FILE_NOT_FOUND when there is
// no vinto-dos, else the starter's error code.
UINT OpenDosWindow(const DosWindowStart& request);

}  // namespace platform

#endif
