#pragma once

// The player's progress as the rest of the game sees it: coin total, level counter, worn hat.
// Every setter writes its field before it raises its channel, so a listener (saving) sees the
// new value. Coins raise nothing: they reach storage with the next save of any other cause.

#include <string>

#include "core/object/EventChannel.h"
#include "core/reflect/ReflectionFwd.h"
#include "progression/PlayerSaveLoadData.h"
#include "progression/RecordRef.h"

namespace sizeway {

class PlayerData : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(PlayerData, Component)

    /// The live player record: the scene's starting record until the save is linked, then the
    /// save root's.
    RecordRef<PlayerSaveLoadData> playerSaveLoadData;
    /// Raised when the level counter changes and on reset.
    EventChannel<> onChanged;
    /// Raised when the worn hat changes.
    EventChannel<> onHatChanged;

    /// Sets the coin total; raises nothing.
    void SetCoins(int coinsReceived);
    int GetCoins() const { return playerSaveLoadData->coins; }
    /// Sets the level counter, then raises onChanged.
    void SetLevel(int newLevel);
    int GetLevel() const { return playerSaveLoadData->level; }
    /// Sets the worn hat (also to the one already worn), then raises onHatChanged.
    void SetCurrentHat(std::string hatName);
    const std::string& GetCurrentHat() const { return playerSaveLoadData->currentWearHat; }
    /// Zero coins, level 0, no hat; then raises onChanged once.
    void Reset();

    static void Describe(TypeBuilder<PlayerData>& type);
};

}  // namespace sizeway
