/*
 * Fills a table of function slots from a library opened with dlopen. Either every slot gets its
 * address, or, at the first name not found, CloseSharedLibrary nulls all of them, including those
 * already filled, and closes the handle.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

namespace platform {

void* OpenSharedLibrary(const char* file, const char* label, const LibraryFunction* functions, size_t count,
                        std::string* error) {
    // RTLD_NOW resolves the library's references at once, so a missing dependency fails here
    // rather than at a later call.
    void* opened = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!opened) {
        const char* reason = dlerror();
        *error = reason ? reason : std::string(file) + " cannot be loaded";
        return nullptr;
    }
    for (size_t i = 0; i < count; ++i) {
        *functions[i].slot = dlsym(opened, functions[i].name);
        if (*functions[i].slot) continue;
        *error = std::string(label) + " has no " + functions[i].name;
        CloseSharedLibrary(opened, functions, count);
        return nullptr;
    }
    return opened;
}

void CloseSharedLibrary(void* handle, const LibraryFunction* functions, size_t count) {
    for (size_t i = 0; i < count; ++i) *functions[i].slot = nullptr;
    // A null handle only clears the slots.
    if (handle) dlclose(handle);
}

}  // namespace platform
