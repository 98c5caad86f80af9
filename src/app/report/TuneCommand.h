#pragma once

// `sizeway tune`: for each level, races the population on the level as it is and, when its pass
// rate falls under the difficulty curve (LevelTuner.h), on the level made easier with the bot's
// gentle section, and writes the settings kept as a patch of the content's level table, with a
// report of each level before and after (docs/level-report.md).

#include <ostream>
#include <string>
#include <vector>

namespace sizeway {

/// Runs the command on the arguments after "tune"; the process's exit status.
int RunTuneCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace sizeway
