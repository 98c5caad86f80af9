#pragma once

// `sizeway report`: simulates every level of a scene with several automatic players against
// each starting difficulty of the bot and writes report.json, report.md and report.html
// (docs/level-report.md).

#include <iosfwd>
#include <string>
#include <vector>

namespace sizeway {

/// Runs the report command with the arguments after "report". Returns 0, 1 when the report
/// cannot be written, or 2 for a fault in the options or the scene (nothing is raced then).
int RunReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace sizeway
