// A shared library opened when first needed rather than linked, and the functions the
// program calls in it, looked up by name: all of them, or none.
#ifndef VINTO_PLATFORM_SHARED_LIBRARY_H
#define VINTO_PLATFORM_SHARED_LIBRARY_H

#include <cstddef>
#include <string>

namespace platform {

// One function to look up: its name and where its address goes.
struct LibraryFunction {
    const char* name;
    void** slot;
};

// Opens `file` (RTLD_NOW | RTLD_LOCAL) and fills each function's slot. On failure every slot
// is null again and `error` has one line: the loader's reason, or "<label> has no <name>".
// Returns the library's handle, null on failure.
void* OpenSharedLibrary(const char* file, const char* label, const LibraryFunction* functions, size_t count,
                        std::string* error);

// Closes what OpenSharedLibrary opened; every slot is null again.
void CloseSharedLibrary(void* handle, const LibraryFunction* functions, size_t count);

}  // namespace platform

// A table of LibraryFunction for an X-macro list of function-pointer variables in `space`.
#define VINTO_LIBRARY_FUNCTION(space, name) {#name, reinterpret_cast<void**>(&space::name)},

#endif
