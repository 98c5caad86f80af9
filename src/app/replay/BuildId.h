#pragma once

// Which program this is, for the replays it writes and reads: the SHA-256 of every source file
// of the build (scripts/build-id.cmake), as 64 hexadecimal digits. A replay plays the same only
// on a program built from the same sources.

#include <string_view>

namespace sizeway {

/// The build id of this program.
std::string_view BuildId();

}  // namespace sizeway
