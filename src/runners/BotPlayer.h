#pragma once

// The computer's runner: a BasePlayer whose scale the bot chooses itself. Every updateTime it
// looks at the road part under its runner and, once per road part, moves its scale toward the
// value that part stores for the bot's difficulty (on plain road it prepares for the part that
// follows). The difficulty moves with the gap between the two runners. Before a race it cycles
// through random hats and flags for show.

#include <string>
#include <vector>

#include "core/reflect/ReflectionFwd.h"
#include "core/render/SpriteRenderer.h"
#include "runners/BasePlayer.h"
#include "runners/BotLevel.h"
#include "track/BotRoadSettings.h"
#include "track/RoadPart.h"
#include "track/Settings.h"

namespace sizeway {

class BotPlayer : public BasePlayer {
  public:
    SIZEWAY_DECLARE_COMPONENT(BotPlayer, BasePlayer)

    /// Level taken at boot.
    BotLevel startBotLevel = BotLevel::Easy;
    /// Source of the two gap thresholds; required.
    Handle<Settings> gameSettings;
    /// Scaled seconds between two steps.
    float updateTime = 0.3f;
    /// Duration of a smooth scale change, scaled seconds.
    float scaleTime = 0.3f;
    /// Current difficulty.
    BotLevel _currentBotLevel = BotLevel::Easy;
    /// The road part the last step acted on.
    Handle<RoadPart> _currentRoadPart;
    /// Copies of the Settings thresholds: bot ahead by more gets easier, behind by more harder.
    float _distanceToEasierBot = 20;
    float _distanceToHarderBot = -20;
    /// Width of a gap band for difficulty changes.
    int updateDifficultyInterval = 20;
    /// Band of the last difficulty decision.
    int _prevChangeDifficulty = 0;
    /// The next step is the first one since boot.
    bool isStart = true;
    /// Names of the flag sprites the bot can show; the last one is never chosen (unless alone).
    std::vector<std::string> flagsList;
    /// Where the bot's flag is shown.
    Handle<SpriteRenderer> flagSprite;
    /// Scaled seconds between two hat-and-flag changes.
    float updateFlagAndHatTime = 4;
    /// Number of hat-and-flag changes per cycle.
    int maxHatsChanged = 30;

    /// The base Init; the start level and the thresholds.
    void Init() override;
    /// The base CreateLevel; then the hat-and-flag cycle starts.
    void CreateLevel() override;
    /// Stops the hat-and-flag cycle; the base StartLevel; then the step loop starts.
    void StartLevel() override;
    /// The base ClearLevel; band memory 0 and level Easy (not startBotLevel).
    void ClearLevel() override;
    /// The base LevelComplete only.
    void LevelComplete() override;

    /// One look at the road: at most one scale decision per road part.
    void MakeStep();
    /// The factor of `roadSettings` for the current level (random beyond the three levels).
    float GetScaleFactor(const BotRoadSettings& roadSettings) const;
    /// Moves the scale to `newScale` (clamped): smoothly over scaleTime, or at once when
    /// `newScaleTime` is negative (0 means scaleTime, whose sign then decides).
    void SmoothChangeScale(float newScale, float newScaleTime);
    /// The gap bot minus player, reported every frame of a race: moves the difficulty.
    virtual void UpdateDistanceBetweenPlayerAndBot(float distance);
    /// One level up (Hard stays); logs the new level.
    void SetHarder();
    /// One level down from Normal or Hard; logs the new level.
    void SetEasier();
    /// Sets the current level.
    void ChangeBotSettings(BotLevel newBotLevel);
    /// A random hat on the bot's body and a random flag.
    void GenHatAndFlag();

    static void Describe(TypeBuilder<BotPlayer>& type);

  private:
    /// MakeStep every updateTime, until the runner's routines are stopped.
    Routine UpdateBot();
    /// Glides the scale toward `newScale` over scaleTime; ends one frame's step short of it.
    Routine StepScale(float newScale);
    /// GenHatAndFlag every updateFlagAndHatTime, at most maxHatsChanged times.
    Routine UpdateFlagAndHat();
    /// The band of a gap: whole units divided by updateDifficultyInterval, toward zero.
    int BandOf(float distance) const;

    RoutineId flagAndHat_;
};

}  // namespace sizeway
