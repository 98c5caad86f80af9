/*
 * Writes coins, level and worn hat straight into the player's save record and announces changes
 * through two events, one general and one for the hat. Each setter stores its value before
 * raising, so listeners read the new state.
 */
#include "progression/PlayerData.h"

#include "core/reflect/Reflection.h"
#include "progression/RecordRefCodec.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(PlayerData)

void PlayerData::Describe(TypeBuilder<PlayerData>& type) {
    type.Field("playerSaveLoadData", &PlayerData::playerSaveLoadData);
    type.Field("onChanged", &PlayerData::onChanged);
    type.Field("onHatChanged", &PlayerData::onHatChanged);
    type.Operation("SetCoins", &PlayerData::SetCoins);
    type.Operation("SetLevel", &PlayerData::SetLevel);
    type.Operation("SetCurrentHat", &PlayerData::SetCurrentHat);
    type.Operation("Reset", &PlayerData::Reset);
}

void PlayerData::SetCoins(int coinsReceived) {
    // Raises no event, unlike the other setters.
    playerSaveLoadData->coins = coinsReceived;
}

void PlayerData::SetLevel(int newLevel) {
    playerSaveLoadData->level = newLevel;
    onChanged.Raise();
}

void PlayerData::SetCurrentHat(std::string hatName) {
    playerSaveLoadData->currentWearHat = std::move(hatName);
    onHatChanged.Raise();
}

void PlayerData::Reset() {
    playerSaveLoadData->coins = 0;
    playerSaveLoadData->level = 0;
    playerSaveLoadData->currentWearHat.clear();
    // The worn hat is cleared as well, but only onChanged announces it; onHatChanged is not
    // raised.
    onChanged.Raise();
}

}  // namespace sizeway
