// The save text parser and linking.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "robustness/FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sizeway::fuzzing::FuzzSaveText(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
