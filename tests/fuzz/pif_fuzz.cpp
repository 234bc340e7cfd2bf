// The PIF reader on any file: it reads only what the file holds and never fails but by
// saying so.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/kernel/pif.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::Home() + "/c/input.pif";
    if (!fuzz::WriteFile(path, std::string(reinterpret_cast<const char*>(data), size))) return 0;
    pif::PifInfo info;
    if (pif::ReadPif(path, &info)) {
        for (const std::string* field : {&info.program, &info.parameters, &info.directory, &info.title}) {
            if (field->find('\0') != std::string::npos) fuzz::Broken("a PIF field holds a NUL");
        }
    }
    return 0;
}
