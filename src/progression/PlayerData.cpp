#include "progression/PlayerData.h"

namespace sizeway {

void PlayerData::SetCoins(int coinsReceived) {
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
    onChanged.Raise();
}

}  // namespace sizeway
