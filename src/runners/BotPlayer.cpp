/*
 * Plays a runner by itself: a repeating routine looks at the road under the body, picks a target
 * scale for the current difficulty and glides there through the base ChangeScale. Reports of the
 * gap between the runners change that difficulty separately, and the next decision picks it up. A
 * second routine shows random hats and flags from CreateLevel until StartLevel stops it. Init has
 * to run first, since it copies the thresholds that the gap reports are measured against.
 */
#include "runners/BotPlayer.h"

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "core/base/Log.h"
#include "core/base/Random.h"
#include "core/object/Scene.h"
#include "core/reflect/Reflection.h"
#include "track/RoadPartKind.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(BotPlayer)

void BotPlayer::Describe(TypeBuilder<BotPlayer>& type) {
    type.Field("startBotLevel", &BotPlayer::startBotLevel);
    type.Field("gameSettings", &BotPlayer::gameSettings);
    type.Field("updateTime", &BotPlayer::updateTime);
    type.Field("scaleTime", &BotPlayer::scaleTime);
    type.Field("updateDifficultyInterval", &BotPlayer::updateDifficultyInterval);
    type.Field("flagsList", &BotPlayer::flagsList);
    type.Field("flagSprite", &BotPlayer::flagSprite);
    type.Field("updateFlagAndHatTime", &BotPlayer::updateFlagAndHatTime);
    type.Field("maxHatsChanged", &BotPlayer::maxHatsChanged);
    type.Operation("UpdateDistanceBetweenPlayerAndBot",
                   &BotPlayer::UpdateDistanceBetweenPlayerAndBot);
    type.Operation("SetHarder", &BotPlayer::SetHarder);
    type.Operation("SetEasier", &BotPlayer::SetEasier);
    type.Operation("ChangeBotSettings", &BotPlayer::ChangeBotSettings);
    type.Operation("GenHatAndFlag", &BotPlayer::GenHatAndFlag);
}

namespace {

// The difficulty lines of the log, each made once: the bot changes difficulty several times a
// race, and a line built afresh each time cost a heap allocation in the middle of the race.
std::string_view DifficultyLine(bool harder, BotLevel level) {
    const char* prefix = harder ? "Harder: new bot level: " : "Easier: new bot level: ";
    const int value = static_cast<int>(level);
    constexpr int kLevels = 4;
    if (value < 0 || value >= kLevels) {
        static std::string other;
        other = prefix + BotLevelName(level);
        return other;
    }
    // An empty string marks a line not yet made. A filled one is not changed again, so the
    // returned view stays valid, whereas `other` is overwritten by the next call with an outside
    // level.
    static std::string lines[2][kLevels];
    std::string& line = lines[harder ? 1 : 0][value];
    if (line.empty()) line = prefix + BotLevelName(level);
    return line;
}

}  // namespace

void BotPlayer::Init() {
    BasePlayer::Init();
    _currentBotLevel = startBotLevel;
    // Without settings the thresholds keep their defaults of 20 and -20, and the start level is
    // already set.
    if (!gameSettings) {
        Log::Write("BotPlayer on " + GetGameObject().Name() + ": the scene sets no gameSettings");
        return;
    }
    _distanceToEasierBot = gameSettings->distanceToEasierBot;
    _distanceToHarderBot = gameSettings->distanceToHarderBot;
}

void BotPlayer::CreateLevel() {
    BasePlayer::CreateLevel();
    flagAndHat_ = StartRoutine(UpdateFlagAndHat());
}

// The show is stopped by its own id before the race begins. The base call comes before the step
// loop because it builds a missing road, which the steps then read.
void BotPlayer::StartLevel() {
    StopRoutine(flagAndHat_);
    BasePlayer::StartLevel();
    StartRoutine(UpdateBot());
}

void BotPlayer::ClearLevel() {
    BasePlayer::ClearLevel();
    _prevChangeDifficulty = 0;
    _currentBotLevel = BotLevel::Easy;
}

void BotPlayer::LevelComplete() {
    BasePlayer::LevelComplete();
}

Routine BotPlayer::UpdateBot() {
    for (;;) {
        MakeStep();
        co_await WaitForSeconds(updateTime);
    }
}

void BotPlayer::MakeStep() {
    // This level ignores the road: each step draws a new target, not just one per road part.
    if (_currentBotLevel == BotLevel::Random) return SmoothChangeScale(Random::Value(), 0);
    if (!roadMaster || !characterMaster) return;
    const CurrentRoadData data = roadMaster->GetCurrentRoadData(characterMaster->GetCurrentZ());
    RoadPart* current = data.currentRoadPart.Get();
    // The first step uses the part underfoot as it is, even an Empty one, without looking ahead or
    // drawing a random share.
    if (isStart) {
        isStart = false;
        _currentRoadPart = current;
        if (current) {
            SmoothChangeScale(GetScaleFactor(current->botRoadSettings),
                              current->botRoadSettings.customScaleTime);
        }
        return;
    }
    if (_currentRoadPart == current) return;  // one decision per road part
    // Stored before the null test, so a stretch without a part is remembered too, and returning to
    // the same part afterwards counts as a new decision.
    _currentRoadPart = current;
    // Between parts (or off the road) there is nothing to aim for until the next part.
    if (!current) return;
    RoadPart* target =
        current->roadPartType == RoadPartType::Empty ? data.nextRoadPart.Get() : current;
    if (!target) return;
    const BotRoadSettings& settings = target->botRoadSettings;
    // The factor becomes an upper limit here: a factor of 0.8 with a share of 0.5 aims for 0.4.
    // The part's customScaleTime is not used.
    if (KindOf(target->roadPartType).botAim == BotAim::RandomShare) {
        const float share = Random::Value();
        return SmoothChangeScale(share * GetScaleFactor(settings), 0);
    }
    SmoothChangeScale(GetScaleFactor(settings), settings.customScaleTime);
}

float BotPlayer::GetScaleFactor(const BotRoadSettings& roadSettings) const {
    switch (_currentBotLevel) {
        case BotLevel::Easy:
            return roadSettings.easyLevelScaleFactor;
        case BotLevel::Normal:
            return roadSettings.normalLevelScaleFactor;
        case BotLevel::Hard:
            return roadSettings.hardLevelScaleFactor;
        default:
            return Random::Value();
    }
}

void BotPlayer::SmoothChangeScale(float newScale, float newScaleTime) {
    if (_currentScale == newScale) return;
    newScale = math::Clamp01(newScale);
    // The part's time only chooses smooth or immediate; a smooth change always lasts scaleTime.
    const float time = newScaleTime == 0 ? scaleTime : newScaleTime;
    // With scaleTime 0.3, a newScaleTime of 0 or 2 glides over 0.3 seconds, while -1 applies the
    // scale at once.
    if (time > 0) {
        StartRoutine(StepScale(newScale));
        return;
    }
    ChangeScale(newScale);
}

Routine BotPlayer::StepScale(float newScale) {
    // Fixed for the whole glide, which makes it linear: from 0.5 to 0.9 over 0.3 seconds, the
    // scale is 0.7 after 0.15.
    const float start = _currentScale;
    float elapsed = 0;
    while (elapsed < scaleTime) {
        ChangeScale(math::Lerp(start, newScale, elapsed / scaleTime));
        elapsed += GetScene().GetTime().DeltaTime();
        co_await EndOfFrame();
    }
}

// With an interval of 20, a gap of 45 is band 2 and -45 is band -2; everything between -20 and 20
// is band 0.
int BotPlayer::BandOf(float distance) const {
    // A gap that is not a number has no band; it would convert to no int at all.
    if (updateDifficultyInterval == 0 || std::isnan(distance)) return 0;
    // Gaps beyond the int range land in the outermost band rather than overflowing.
    constexpr float kLimit = static_cast<float>(std::numeric_limits<int>::max() / 2);
    // The limit is half the int range because the int maximum itself rounds up as a float and
    // would no longer fit.
    const int whole = static_cast<int>(math::Clamp(distance, -kLimit, kLimit));
    return whole / updateDifficultyInterval;
}

void BotPlayer::UpdateDistanceBetweenPlayerAndBot(float distance) {
    const float easier = _distanceToEasierBot;
    const float harder = _distanceToHarderBot;
    if (harder < distance && distance < easier) return;  // close enough
    const int band = BandOf(distance);
    // Reports come every frame, so a level moves only when the band changes: 25 makes the bot
    // easier once, 30 does nothing, 45 makes it easier again. A close gap returns earlier and
    // leaves the remembered band alone.
    if (band == _prevChangeDifficulty) return;
    if (distance > easier)
        SetEasier();
    else if (distance < harder)
        SetHarder();
    _prevChangeDifficulty = band;
}

void BotPlayer::SetHarder() {
    // Adding 1 relies on the enum's order, and it takes Random to Easy. SetEasier leaves Random
    // and Easy as they are. Both log even when the level stays.
    if (_currentBotLevel != BotLevel::Hard) {
        _currentBotLevel = static_cast<BotLevel>(static_cast<int>(_currentBotLevel) + 1);
    }
    Log::Write(DifficultyLine(true, _currentBotLevel));
}

void BotPlayer::SetEasier() {
    if (_currentBotLevel == BotLevel::Normal || _currentBotLevel == BotLevel::Hard) {
        _currentBotLevel = static_cast<BotLevel>(static_cast<int>(_currentBotLevel) - 1);
    }
    Log::Write(DifficultyLine(false, _currentBotLevel));
}

void BotPlayer::ChangeBotSettings(BotLevel newBotLevel) {
    _currentBotLevel = newBotLevel;
}

// Changes first and waits afterwards, so a hat appears at once; the defaults last 30 × 4 = 120
// seconds unless StartLevel ends them.
Routine BotPlayer::UpdateFlagAndHat() {
    for (int count = 0; count < maxHatsChanged; ++count) {
        GenHatAndFlag();
        co_await WaitForSeconds(updateFlagAndHatTime);
    }
}

void BotPlayer::GenHatAndFlag() {
    // The hat does not depend on the flags: it changes even when there is no flag to show.
    if (characterMaster) characterMaster->CreateRandomHat();
    if (flagsList.empty() || !flagSprite) return;
    // Range's upper end is exclusive and one short of the count: the last flag is never shown.
    const int last = static_cast<int>(flagsList.size()) - 1;
    flagSprite->sprite = flagsList[Random::Range(0, last)];
}

}  // namespace sizeway
