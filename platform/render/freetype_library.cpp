// FreeType's functions looked up in libfreetype when a glyph must first be made.
#include "platform/render/freetype_library.h"

#include <dlfcn.h>

#include "platform/render/font.h"

namespace render {

namespace freetype {
#define VINTO_FREETYPE_DEFINE(name) decltype(&::name) name = nullptr;
VINTO_FREETYPE_FUNCTIONS(VINTO_FREETYPE_DEFINE)
#undef VINTO_FREETYPE_DEFINE
}  // namespace freetype

namespace {

// The runtime library's name, as its package installs it.
constexpr const char* FREETYPE_LIBRARY = "libfreetype.so.6";

void* loaded = nullptr;

void Forget() {
#define VINTO_FREETYPE_FORGET(name) freetype::name = nullptr;
    VINTO_FREETYPE_FUNCTIONS(VINTO_FREETYPE_FORGET)
#undef VINTO_FREETYPE_FORGET
}

}  // namespace

bool LoadFreeType(std::string* error) {
    if (loaded) return true;
    void* opened = dlopen(FREETYPE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!opened) {
        const char* reason = dlerror();
        *error = reason ? reason : std::string(FREETYPE_LIBRARY) + " cannot be loaded";
        return false;
    }
    const char* missing = nullptr;
#define VINTO_FREETYPE_RESOLVE(name)                                                  \
    freetype::name = reinterpret_cast<decltype(&::name)>(dlsym(opened, #name));       \
    if (!freetype::name && !missing) missing = #name;
    VINTO_FREETYPE_FUNCTIONS(VINTO_FREETYPE_RESOLVE)
#undef VINTO_FREETYPE_RESOLVE
    if (missing) {
        Forget();
        dlclose(opened);
        *error = std::string("libfreetype has no ") + missing;
        return false;
    }
    loaded = opened;
    return true;
}

void UnloadFreeType() {
    if (!loaded) return;
    Forget();
    dlclose(loaded);
    loaded = nullptr;
}

bool FreeTypeLoaded() { return loaded != nullptr; }

std::string FreeTypeFile() {
    Dl_info info;
    if (!loaded || !dladdr(reinterpret_cast<void*>(freetype::FT_Init_FreeType), &info) || !info.dli_fname) return "";
    return info.dli_fname;
}

}  // namespace render
