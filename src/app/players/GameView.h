#pragma once

// What an automatic player looks at: the window manager, the drag input and the player's runner.
// They are the game controller's references when the scene has one, else the first of each kind
// in the scene (a small scene built for a test). Looking is all a player does with them; it acts
// only through pointer events.

#include "core/object/Handle.h"
#include "core/object/Hierarchy.h"
#include "flow/GameMaster.h"
#include "runners/HumanPlayer.h"
#include "runners/InputMaster.h"
#include "ui/WindowsManager.h"

namespace sizeway {

class Scene;

struct GameView {
    Handle<GameMaster> gameMaster;
    Handle<WindowsManager> windows;
    Handle<InputMaster> input;
    Handle<HumanPlayer> human;

    /// Fills the references that are missing from `scene`; true when all three parts a player
    /// needs (windows, input, runner) are known afterwards.
    bool Find(Scene& scene);
    /// The window the manager holds open (opening, open or closing), or nullptr.
    WindowBase* CurrentWindow() const;
};

/// The first component of type T in `scene`'s objects, inactive ones included, in hierarchy
/// order; nullptr when there is none.
template <class T>
T* FindFirstInScene(const std::vector<Transform*>& roots) {
    return Hierarchy::FindFirst<T>(roots, true);
}

}  // namespace sizeway
