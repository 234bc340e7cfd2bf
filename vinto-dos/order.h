// The order of the DOS windows of one command line: a window holds its own order file while
// it runs, and begins its task only once the windows started before it have ended.
#ifndef VINTO_DOS_ORDER_H
#define VINTO_DOS_ORDER_H

#include <csignal>
#include <functional>
#include <string>
#include <vector>

namespace vdos {

// Takes the window's place: holds the order file for as long as the process lives and
// marks it as begun, so a window after it waits until it ends (or dies). -1 when the file
// cannot be opened; the window then holds no place.
int HoldPlace(const std::string& token);

// Gives the place up at the end: the order file goes away, and those after it go on.
void LeavePlace(const std::string& token, int fd);

// Waits until every earlier window has ended: its order file is gone, or was begun and is
// no longer held by anyone. `waiting` is called once, before the first wait. False when
// the interrupt key was pressed meanwhile: the task must then not run at all.
bool WaitForEarlier(const std::vector<std::string>& after, volatile std::sig_atomic_t* interrupted,
                    const std::function<void()>& waiting);

}  // namespace vdos

#endif
