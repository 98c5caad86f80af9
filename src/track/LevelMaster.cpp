#include "track/LevelMaster.h"

#include <algorithm>

#include "core/base/Log.h"
#include "core/base/Saturating.h"
#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(LevelMaster)

void LevelMaster::Describe(TypeBuilder<LevelMaster>& type) {
    type.Field("playerData", &LevelMaster::playerData);
    type.Field("levelMode", &LevelMaster::levelMode);
    type.Field("currentLevel", &LevelMaster::currentLevel);
    type.Field("startLevel", &LevelMaster::startLevel);
    type.Field("levels", &LevelMaster::levels);
    type.Field("cloneLevelsAmount", &LevelMaster::cloneLevelsAmount);
    type.Field("loopLevels", &LevelMaster::loopLevels);
    type.Field("onNewLevel", &LevelMaster::onNewLevel);
    type.Operation("Init", &LevelMaster::Init);
    type.Operation("CurrentLevelCompleted", &LevelMaster::CurrentLevelCompleted);
}

void LevelMaster::Init(int initLevel) {
    (void)initLevel;
    if (playerData) {
        currentLevel = playerData->GetLevel();
    } else if (startLevel < static_cast<int>(levels.size())) {
        if (loopLevels)
            currentLevel = startLevel;
        else
            levelMode = LevelMode::Random;
    }
    // A damaged save may carry a negative index; no listed level sits there.
    if (currentLevel < 0) {
        Log::Write("LevelMaster: level index " + std::to_string(currentLevel) +
                   " is not a level; starting at the first level");
        currentLevel = 0;
    }
    TrySwitchMove();
    if (levelMode == LevelMode::Random) currentRandomLevel = GetRandomLevel();
}

const Level& LevelMaster::GetCurrentLevel() const {
    if (levelMode == LevelMode::Random) return currentRandomLevel;
    // Order mode keeps currentLevel + 1 < levels.size(); an empty list has no level to give.
    static const Level kNoLevel;
    if (currentLevel < 0 || currentLevel >= static_cast<int>(levels.size())) return kNoLevel;
    return levels[static_cast<std::size_t>(currentLevel)];
}

void LevelMaster::CurrentLevelCompleted() {
    TrySwitchMove();
    if (levelMode == LevelMode::Random) {
        currentRandomLevel = GetRandomLevel();
        // At the largest index the counter stays; the levels keep coming from the bag.
        currentLevel = SaturatingAdd(currentLevel, 1);
    } else {
        ++currentLevel;  // Order mode: a listed level follows, so this stays small
        NewLevel();
    }
    if (playerData) playerData->SetLevel(currentLevel);
}

void LevelMaster::TrySwitchMove() {
    // Wide arithmetic: a saved index at the top of int must still count as past the list.
    if (static_cast<long long>(currentLevel) + 1 >= static_cast<long long>(levels.size())) {
        levelMode = LevelMode::Random;
    }
}

Level LevelMaster::GetRandomLevel() {
    if (randomLevels.empty()) FillRandomWindow();
    if (currentLevelsPool.empty()) {
        currentLevelsPool = randomLevels;
        ShuffleList(currentLevelsPool);
    }
    if (currentLevelsPool.empty()) return Level{};
    if (prevLevelName == currentLevelsPool.front().name) ShuffleList(currentLevelsPool);
    Level drawn = std::move(currentLevelsPool.front());
    currentLevelsPool.erase(currentLevelsPool.begin());
    prevLevelName = drawn.name;
    return drawn;
}

void LevelMaster::FillRandomWindow() {
    // Ten consecutive levels from levels.size() - cloneLevelsAmount. The scene data keeps that
    // window inside the list; if it does not, only the listed levels of the window are taken.
    const int count = static_cast<int>(levels.size());
    const int first = std::max(0, count - cloneLevelsAmount);
    const int last = std::min(count, first + kRandomWindowSize);
    randomLevels.assign(levels.begin() + first, levels.begin() + std::max(first, last));
}

}  // namespace sizeway
