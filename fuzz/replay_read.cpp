// A replay file (ReplayFormat), of either version, plain or packed: read it; when it reads, the
// file written from what was read reads again to the same replay, and so does the same replay
// written in version 1, so nothing read is lost or invented on the way, nor between versions.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/replay/ReplayFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using sizeway::Replay;
    using sizeway::ReplayFormat;
    Replay replay;
    std::string error;
    if (!ReplayFormat::Read(std::string_view(reinterpret_cast<const char*>(data), size), replay,
                            error)) {
        if (error.empty() || error.find('\n') != std::string::npos) {
            std::fprintf(stderr, "a refused replay says no single line: \"%s\"\n", error.c_str());
            std::abort();
        }
        return 0;
    }
    const std::string written = ReplayFormat::Write(replay);
    Replay again;
    if (!ReplayFormat::Read(written, again, error) || ReplayFormat::Write(again) != written) {
        std::fprintf(stderr, "a replay read does not read again as itself: %s\n", error.c_str());
        std::abort();
    }
    Replay first;
    if (!ReplayFormat::Read(ReplayFormat::Write(replay, 1), first, error) ||
        ReplayFormat::Write(first) != written) {
        std::fprintf(stderr, "a replay in version 1 does not read as itself: %s\n", error.c_str());
        std::abort();
    }
    return 0;
}
