// The real window: each visible top-level window of the program is a borderless SDL window
// on which the renderer draws Windows 3.1's own caption and frame, so that the rectangle
// the program sees is the rectangle on the screen.
#ifndef VINTO_PLATFORM_SDL_SDL_BACKEND_H
#define VINTO_PLATFORM_SDL_SDL_BACKEND_H

#include <string>

#include "platform/backend.h"

namespace sdl {

// Starts SDL's video on the desktop's display and opens the system font. False, with the
// reason in `error`, when there is no display or no font. Called by CreateBackend.
platform::Backend* StartBackend(std::string* error);

}  // namespace sdl

#endif
