// The signals that end a desktop session (SIGTERM at logout or from a service manager,
// SIGHUP when the terminal goes, SIGINT from Ctrl+C) are only noted when they come; the
// program's loop sees them and ends the session as it ends a logout.
#ifndef VINTO_PLATFORM_SDL_SIGNALS_H
#define VINTO_PLATFORM_SDL_SIGNALS_H

#include <SDL.h>

namespace sdl {

// Starts noting the three signals. Returns the descriptor that becomes readable when one
// came, or -1 when they cannot be watched (they then end the program as any other would).
int WatchEndSignals();

// Whether one of them came since the last call.
bool TakeEndSignal();

// For a loop that sleeps in SDL_WaitEvent: from now on a signal also puts an event of the
// returned type into SDL's queue, which wakes it. 0 when that cannot be done.
Uint32 EndSignalEvents();

}  // namespace sdl

#endif
