#pragma once

// A run's scene before it plays: where the default description is, its check, and its start-up
// with the `--set` overrides. Every way of running the game (the program, the report, the
// replays) starts its scene here.

#include <iosfwd>
#include <string>
#include <vector>

namespace sizeway {

class Scene;
class TypeRegistry;

/// Exit status of a scene or command-line fault.
constexpr int kExitDataFault = 2;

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
