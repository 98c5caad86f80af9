#pragma once

// The program: loads the scene with the platform's services and runs it on a front end.

#include <iosfwd>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace sizeway {

class Scene;
class TypeRegistry;

/// Exit status of a scene or command-line fault.
constexpr int kExitDataFault = 2;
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

/// Loads `path` without starting it and prints what it holds, or every fault with its place.
/// Returns 0 or kExitDataFault.
int CheckScene(const std::string& path, std::ostream& out, std::ostream& err);

/// A run's start-up of its scene: loads the description at `path` into `scene` (which already has
/// its services), applies the `--set` overrides, checks the game's content and only then wakes
/// the scene. Faults and warnings go to `err`. Returns 0, or kExitDataFault when the scene is
/// refused (nothing in it has woken then).
int LoadGameScene(Scene& scene, const TypeRegistry& types, const std::string& path,
                  const std::vector<std::string>& overrides, std::ostream& err);

/// The default scene description: $SIZEWAY_ASSETS/scene.json, else the source tree's assets.
std::string DefaultScenePath();

}  // namespace sizeway
