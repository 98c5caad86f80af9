#pragma once

// The program: loads the scene with the platform's services and runs it on a front end.

#include <iosfwd>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/run/SceneStart.h"

namespace sizeway {

/// Exit status of a run that ended with the player's progress not stored (its last save failed).
constexpr int kExitProgressNotSaved = 3;

/// Runs the program with parsed options; faults go to `err`. Returns the exit status.
int RunApplication(const Options& options, std::ostream& out, std::ostream& err);

/// For a program that ends as soon as RunApplication returns: each later headless run leaves its
/// scene and services in memory, for the end of the process to drop, instead of tearing them down
/// (for the shipped scene, milliseconds that no one waits for). Everything a run writes is
/// written before it returns, so the files are the same. Without effect in a build that checks
/// for leaks (the sanitizers), which tears down as always; tests, running many games in one
/// process, leave it off.
void LeaveRunsToTheExit();

}  // namespace sizeway
