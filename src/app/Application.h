#pragma once

// The program: loads the scene with the platform's services and runs it on a front end.

#include <iosfwd>

#include "app/CommandLine.h"

namespace sizeway {

/// Exit status of a scene or command-line fault.
constexpr int kExitDataFault = 2;

/// Runs the program with parsed options; faults go to `err`. Returns the exit status.
int RunApplication(const Options& options, std::ostream& out, std::ostream& err);

/// Loads `path` without starting it and prints what it holds, or every fault with its place.
/// Returns 0 or kExitDataFault.
int CheckScene(const std::string& path, std::ostream& out, std::ostream& err);

/// The default scene description: $SIZEWAY_ASSETS/scene.json, else the source tree's assets.
std::string DefaultScenePath();

}  // namespace sizeway
