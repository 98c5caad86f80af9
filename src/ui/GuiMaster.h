#pragma once

// The in-race interface and its windows. Stand-in: holds only the operations the game
// controller uses; the interface's own behaviour comes with the interface subsystem.

#include "core/Reflection.h"
#include "flow/Level.h"
#include "track/CollectableItem.h"

namespace sizeway {

class GuiMaster : public Component {
  public:
    SIZEWAY_COMPONENT(GuiMaster, Component)

    virtual void Init() {}
    virtual void SetLevelNum(int levelNum) { (void)levelNum; }
    virtual void OpenLevelStartWindow(const Level& level) { (void)level; }
    /// Opens the start window after `delay` seconds of scaled time.
    virtual void OpenLevelStartWindowDelayed(const Level& level, float delay) {
        (void)level;
        (void)delay;
    }
    /// Switches the drag input on.
    virtual void PrepareLevel() {}
    virtual void StartGame() {}
    virtual void EndGame() {}
    virtual void Clear() {}
    /// Takes the level's coins back.
    virtual void PlayerLose() {}
    virtual void OpenLevelCompleteWindow(int levelNumber) { (void)levelNumber; }
    virtual void CollectableItemCollected(CollectableItem* collectableItem) {
        (void)collectableItem;
    }
};

}  // namespace sizeway
