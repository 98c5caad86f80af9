#pragma once

// Sets a loaded, not yet built scene of the shipped game to start at one level, so a benchmark
// can race any level from a fresh game.

#include "app/players/GameView.h"
#include "core/object/Scene.h"
#include "progression/SaveLoadMaster.h"
#include "track/LevelMaster.h"

namespace sizeway::bench {

/// Makes `level` (1 = the first listed) the level the game starts at, in the level list and in
/// the saved progress; false when the scene has no level list or no such level.
inline bool PlaceStart(Scene& scene, int level) {
    auto* levels = FindFirstInScene<LevelMaster>(scene.Roots());
    if (!levels || level < 1 || level > static_cast<int>(levels->levels.size())) return false;
    const int index = level - 1;
    // The last listed level is otherwise only drawn at random; a copy after it keeps it in play.
    if (level == static_cast<int>(levels->levels.size())) {
        levels->levels.push_back(levels->levels.back());
    }
    levels->startLevel = index;
    if (auto* save = FindFirstInScene<SaveLoadMaster>(scene.Roots())) {
        save->saveLoadData.playerSaveLoadData->level = index;
    }
    if (levels->playerData) levels->playerData->playerSaveLoadData->level = index;
    return true;
}

}  // namespace sizeway::bench
