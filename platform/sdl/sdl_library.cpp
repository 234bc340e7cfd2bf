// SDL's functions looked up in libSDL2 when the real window first needs them.
#include "platform/sdl/sdl_library.h"

#include <dlfcn.h>

namespace sdl {

namespace library {
#define VINTO_SDL_DEFINE(name) decltype(&::name) name = nullptr;
VINTO_SDL_FUNCTIONS(VINTO_SDL_DEFINE)
#undef VINTO_SDL_DEFINE
}  // namespace library

namespace {

// The runtime library's name, as its package installs it: the one the linker used to record.
constexpr const char* SDL_LIBRARY = "libSDL2-2.0.so.0";

void* loaded = nullptr;

// Looks `name` up into `slot`; the first name not found goes to `missing`.
template <typename Function>
void Resolve(void* from, const char* name, Function* slot, const char** missing) {
    *slot = reinterpret_cast<Function>(dlsym(from, name));
    if (!*slot && !*missing) *missing = name;
}

}  // namespace

bool LoadSdl(std::string* error) {
    if (loaded) return true;
    void* opened = dlopen(SDL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!opened) {
        const char* reason = dlerror();
        *error = reason ? reason : std::string(SDL_LIBRARY) + " cannot be loaded";
        return false;
    }
    const char* missing = nullptr;
#define VINTO_SDL_RESOLVE(name) Resolve(opened, #name, &library::name, &missing);
    VINTO_SDL_FUNCTIONS(VINTO_SDL_RESOLVE)
#undef VINTO_SDL_RESOLVE
    if (missing) {
#define VINTO_SDL_FORGET(name) library::name = nullptr;
        VINTO_SDL_FUNCTIONS(VINTO_SDL_FORGET)
#undef VINTO_SDL_FORGET
        dlclose(opened);
        *error = std::string("libSDL2 has no ") + missing;
        return false;
    }
    loaded = opened;
    return true;
}

bool SdlLoaded() { return loaded != nullptr; }

}  // namespace sdl
