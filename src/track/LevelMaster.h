#pragma once

// Chooses the level in play and its number. The designer's list is played in order; once no
// listed level follows the current one, levels are drawn from a shuffled bag made of a
// ten-level window of the list (by default its last ten), never the same level twice in a row
// when a single reshuffle can avoid it. The 0-based index goes into the player's record after
// every win; the window, the bag and the last drawn name live only in memory.

#include <string>
#include <vector>

#include "core/base/Random.h"
#include "core/base/Saturating.h"
#include "core/reflect/ReflectionFwd.h"
#include "progression/PlayerData.h"
#include "track/Level.h"
#include "track/LevelMode.h"
#include "track/NewLevelEvent.h"

namespace sizeway {

class LevelMaster : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(LevelMaster, Component)

    /// Levels in the random window, whatever cloneLevelsAmount says.
    static constexpr int kRandomWindowSize = 10;

    /// Holds the saved level index; optional.
    Handle<PlayerData> playerData;
    /// Current mode; only ever changes from Order to Random.
    LevelMode levelMode = LevelMode::Order;
    /// 0-based count of the level in play; keeps counting past the list in Random mode.
    int currentLevel = 0;
    /// First index when no playerData is assigned.
    int startLevel = 0;
    /// The ordered list.
    std::vector<Level> levels;
    /// Where the random window starts, counted back from the end of levels.
    int cloneLevelsAmount = 10;
    /// The random window, built on first need and kept.
    std::vector<Level> randomLevels;
    /// The shuffled bag still to be drawn.
    std::vector<Level> currentLevelsPool;
    /// Without playerData: false starts in Random mode.
    bool loopLevels = true;
    /// Raised with the new index when the ordered sequence advances.
    NewLevelEvent onNewLevel;
    /// Name of the last level drawn from the bag.
    std::string prevLevelName;
    /// The level in play in Random mode.
    Level currentRandomLevel;

    /// Chooses the starting index and mode; the argument is not read.
    virtual void Init(int initLevel);
    /// The level in play.
    const Level& GetCurrentLevel() const;
    /// currentLevel + 1: the level number shown and reported (held at the largest int).
    int GetCurrentLevelNumber() const { return SaturatingAdd(currentLevel, 1); }
    /// Advances to the next level and stores the new index.
    virtual void CurrentLevelCompleted();
    /// Switches to Random when the list has no level after currentLevel.
    void TrySwitchMove();
    /// Draws the next level from the bag.
    Level GetRandomLevel();
    /// Raises onNewLevel with currentLevel.
    void NewLevel() { onNewLevel.Raise(currentLevel); }
    /// Fisher-Yates from the end on the global random source.
    template <class T>
    static void ShuffleList(std::vector<T>& list);

    static void Describe(TypeBuilder<LevelMaster>& type);

  private:
    void FillRandomWindow();
};

template <class T>
void LevelMaster::ShuffleList(std::vector<T>& list) {
    for (int n = static_cast<int>(list.size()); n > 1; --n) {
        const int k = Random::Range(0, n);
        std::swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n - 1)]);
    }
}

}  // namespace sizeway
