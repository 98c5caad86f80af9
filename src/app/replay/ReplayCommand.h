#pragma once

// `sizeway replay [--force] [--scene FILE] FILE|DIR...`: plays each replay headless
// (PlayReplay) and says per file, in one line, "reproduced" or the first frame whose state
// differs, with the recorded and the replayed state. A directory stands for the replay files in
// it, oldest first. A replay of another build or another scene is refused with both ids, unless
// --force. A file that cannot be read or is damaged is one line with its place.
// Exit status: 0 when every replay reproduced, 1 when one differed, 2 for a refused or faulty
// file or command line (docs/replays.md).

#include <iosfwd>
#include <string>
#include <vector>

#include "app/replay/ReplayPlayback.h"

namespace sizeway {

/// Runs the command with its arguments (after "replay"); returns the exit status. `makeWindow`
/// makes the desktop window that --window and --screenshot-at show the playback in (the
/// program's own, from above this folder); without it they are refused.
int RunReplayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     const WindowMaker& makeWindow = {});

}  // namespace sizeway
