// The DOS path resolver and the wildcards: any text as a path stays on its drive and names
// no "." or ".." on the host; any pattern and name match and rename without harm.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/kernel/dos_layer.h"
#include "tests/fuzz/fuzz_support.h"
#include "vinto-dos/shell.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string root = fuzz::DriveRoot();
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t cut = text.find('\n');
    std::string path = text.substr(0, cut);
    std::string name = cut == std::string::npos ? "name.txt" : text.substr(cut + 1);

    dos::Resolved resolved = dos::Resolve(path);
    if (resolved.ok) {
        const std::string& host = resolved.hostPath;
        if (host.compare(0, root.size(), root) != 0 || (host.size() > root.size() && host[root.size()] != '/')) {
            fuzz::Broken("a path leaves its drive");
        }
        if (host.find('\0') != std::string::npos) fuzz::Broken("a host path holds a NUL");
        size_t start = root.size();
        while (start < host.size()) {
            size_t end = host.find('/', start + 1);
            if (end == std::string::npos) end = host.size();
            std::string part = host.substr(start + 1, end - start - 1);
            if (part == "." || part == "..") fuzz::Broken("a host path steps through . or ..");
            start = end;
        }
    }
    dos::Resolved found;
    dos::FindExisting(path, true, &found);
    dos::MatchWildcard(path, name);
    vdos::ApplyNamePattern(path, name);
    return 0;
}
