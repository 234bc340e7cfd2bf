// Which backend the services reach the screen, input and clock through.
#include "platform/backend.h"

#include <cassert>

namespace platform {

namespace {
Backend* installed = nullptr;
}

Backend& CurrentBackend() {
    if (!installed) installed = CreateBackend();
    assert(installed);
    return *installed;
}

void InstallBackend(Backend* backend) { installed = backend; }

void RecordCall(const char* call, const std::string& detail, LONG result) {
    Backend& backend = CurrentBackend();
    backend.RecordCall({call, detail, result, backend.Ticks()});
}

}  // namespace platform
