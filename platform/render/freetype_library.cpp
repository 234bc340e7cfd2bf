// FreeType's functions looked up in libfreetype when a glyph must first be made.
#include "platform/render/freetype_library.h"

#include <dlfcn.h>

#include <iterator>

#include "platform/render/font.h"
#include "platform/shared_library.h"

namespace render {

namespace freetype {
#define VINTO_FREETYPE_DEFINE(name) decltype(&::name) name = nullptr;
VINTO_FREETYPE_FUNCTIONS(VINTO_FREETYPE_DEFINE)
#undef VINTO_FREETYPE_DEFINE
}  // namespace freetype

namespace {

// The runtime library's name, as its package installs it.
constexpr const char* FREETYPE_LIBRARY = "libfreetype.so.6";

#define VINTO_FREETYPE_ENTRY(name) VINTO_LIBRARY_FUNCTION(freetype, name)
const platform::LibraryFunction FUNCTIONS[] = {VINTO_FREETYPE_FUNCTIONS(VINTO_FREETYPE_ENTRY)};
#undef VINTO_FREETYPE_ENTRY

void* loaded = nullptr;

}  // namespace

bool LoadFreeType(std::string* error) {
    if (!loaded) {
        loaded = platform::OpenSharedLibrary(FREETYPE_LIBRARY, "libfreetype", FUNCTIONS, std::size(FUNCTIONS), error);
    }
    return loaded != nullptr;
}

void UnloadFreeType() {
    if (!loaded) return;
    platform::CloseSharedLibrary(loaded, FUNCTIONS, std::size(FUNCTIONS));
    loaded = nullptr;
}

bool FreeTypeLoaded() { return loaded != nullptr; }

std::string FreeTypeFile() {
    Dl_info info;
    if (!loaded || !dladdr(reinterpret_cast<void*>(freetype::FT_Init_FreeType), &info) || !info.dli_fname) return "";
    return info.dli_fname;
}

}  // namespace render
