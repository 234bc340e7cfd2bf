// SDL's functions looked up in libSDL2 when the real window first needs them.
#include "platform/sdl/sdl_library.h"

#include "platform/shared_library.h"

#include <iterator>

namespace sdl {

namespace library {
#define VINTO_SDL_DEFINE(name) decltype(&::name) name = nullptr;
VINTO_SDL_FUNCTIONS(VINTO_SDL_DEFINE)
#undef VINTO_SDL_DEFINE
}  // namespace library

namespace {

// The runtime library's name, as its package installs it: the one the linker used to record.
constexpr const char* SDL_LIBRARY = "libSDL2-2.0.so.0";

#define VINTO_SDL_ENTRY(name) VINTO_LIBRARY_FUNCTION(library, name)
const platform::LibraryFunction FUNCTIONS[] = {VINTO_SDL_FUNCTIONS(VINTO_SDL_ENTRY)};
#undef VINTO_SDL_ENTRY

void* loaded = nullptr;

}  // namespace

bool LoadSdl(std::string* error) {
    if (!loaded) loaded = platform::OpenSharedLibrary(SDL_LIBRARY, "libSDL2", FUNCTIONS, std::size(FUNCTIONS), error);
    return loaded != nullptr;
}

bool SdlLoaded() { return loaded != nullptr; }

}  // namespace sdl
