#pragma once

// Checks the game's content in a loaded scene before it starts: what the loader cannot see
// because each value is well formed on its own, but the game could not be played with it. A
// scene without exactly one GameMaster, a level without sections, a section without road parts, a
// level that never reaches a finish, runner speeds or start positions with which a race could not
// end, twin parts whose two tracks cannot pair them, a window the interface opens but the scene
// lacks: these are errors, and the program refuses the scene (exit status 2). A connector that
// names no element of its window is legal data (the connector then does nothing); it is reported
// as a warning and the game runs. docs/scene-format.md lists every check.

#include <string>
#include <vector>

namespace sizeway {

class Scene;
class ScenePlaces;

struct ContentFinding {
    enum class Severity { Error, Warning };
    Severity severity = Severity::Error;
    /// "file: /json/path: what is wrong" (warnings say "warning: " before what).
    std::string message;
};

/// Every finding about the content of `scene`, in the order of the scene. `places` tells where
/// the objects were described.
std::vector<ContentFinding> CheckContent(const Scene& scene, const ScenePlaces& places);

/// True when any finding is an error.
bool HasErrors(const std::vector<ContentFinding>& findings);

}  // namespace sizeway
