#include "app/report/RaceSimulator.h"

#include <memory>
#include <string_view>

#include "app/players/GameView.h"
#include "app/players/PlayerFactory.h"
#include "app/report/RaceWatch.h"
#include "app/run/GameTurn.h"
#include "app/run/RaceRecorder.h"
#include "core/audio/SceneAudio.h"
#include "core/base/Log.h"
#include "core/base/Random.h"
#include "core/load/SceneLoader.h"
#include "core/object/Scene.h"
#include "core/ui/InterfaceInput.h"
#include "flow/GameMaster.h"
#include "game/GameRegistry.h"
#include "platform/headless/HeadlessFrontEnd.h"
#include "progression/SaveLoadMaster.h"
#include "runners/BotPlayer.h"
#include "track/ComplexRoadMaster.h"
#include "track/LevelMaster.h"
#include "track/pool/ObjectPool.h"

namespace sizeway {

namespace {

constexpr float kFrame = 1.0f / 60.0f;

bool StartsWith(std::string_view line, std::string_view prefix) {
    return line.substr(0, prefix.size()) == prefix;
}

// The player's record starts at the task's level, and the bot at the task's difficulty.
bool PlaceStart(const RaceSimulator::Start& start, const RaceTask& task, std::string& error) {
    LevelMaster* levels = start.levels;
    if (!levels) {
        error = "the scene has no LevelMaster";
        return false;
    }
    if (task.level < 0 || task.level >= static_cast<int>(levels->levels.size())) {
        error = "the scene has no level " + std::to_string(task.level + 1);
        return false;
    }
    // A saved index at the last listed level would switch the sequence to drawing levels at
    // random (and race one of those instead); a copy of that level after it keeps the listed
    // level in play.
    if (task.level + 1 == static_cast<int>(levels->levels.size())) {
        levels->levels.push_back(levels->levels.back());
    }
    levels->startLevel = task.level;
    if (start.save) start.save->saveLoadData.playerSaveLoadData->level = task.level;
    if (levels->playerData) levels->playerData->playerSaveLoadData->level = task.level;
    if (!start.bot) {
        error = "the scene has no BotPlayer";
        return false;
    }
    const int* value = DescribeEnum(static_cast<BotLevel*>(nullptr)).ValueOf(task.botLevel);
    if (!value) {
        error = "the bot has no level \"" + task.botLevel + "\"";
        return false;
    }
    start.bot->startBotLevel = static_cast<BotLevel>(*value);
    return true;
}

// Plays the race until its outcome is known and the bot's race has ended too (or the time is
// up); `frame` is the frames played.
bool Play(Scene& scene, AutomaticPlayer& player, const RaceRecorder& recorder, RaceWatch& watch,
          long& frame, std::string& error) {
    InterfaceInput input(scene);
    const long raceFrames = static_cast<long>(RaceSimulator::kRaceSeconds / kFrame);
    const long botFrames = static_cast<long>(RaceSimulator::kBotSeconds / kFrame);
    long endedAt = -1;
    HeadlessFrontEnd frontEnd(kFrame);
    auto look = [&](Scene& played, InterfaceInput& events) {
        ++frame;
        watch.Look();
        if (!recorder.Races().empty()) {
            // The race is decided: no button starts the next one, and the run ends once the
            // bot's race has ended too.
            player.pressButtons = false;
            if (endedAt < 0) endedAt = frame;
            if (!recorder.BotRacing() || frame - endedAt > botFrames) played.RequestQuit();
        } else if (frame > raceFrames) {
            played.RequestQuit();
        }
        player.BeforeFrame(played, events);
    };
    return frontEnd.Open(error) &&
           PlayToEnd(frontEnd, scene, input, {raceFrames + botFrames, "", look}, error);
}

// The outcomes of both runners; "stuck" when no outcome came in time.
void ReadOutcome(const RaceRecorder& recorder, long frame, RaceResult& result) {
    if (recorder.Races().empty()) {
        result.player.outcome = "stuck";
        result.player.seconds = frame * static_cast<double>(kFrame);
        return;
    }
    const RaceRecord& race = recorder.Races().front();
    result.player.outcome = race.outcome;
    result.player.seconds = race.seconds;
    result.bot.outcome = race.bot.outcome;
    result.bot.seconds = race.bot.seconds;
    result.botStart = race.bot.startLevel;
    result.botEnd = race.bot.endLevel;
}

// The bot's decisions, as its log lines name them.
void CountDecisions(const LogCapture& log, RaceResult& result) {
    for (const std::string& line : log.Lines()) {
        if (StartsWith(line, "Harder: new bot level: ")) ++result.harder;
        if (StartsWith(line, "Easier: new bot level: ")) ++result.easier;
    }
}

}  // namespace

std::unique_ptr<Scene> RaceSimulator::Load(std::string& error) const {
    // No data directory and no preferences: the race saves nothing.
    auto scene = std::make_unique<Scene>();
    SceneLoader loader(AllTypes());
    std::vector<std::string> errors;
    if (!loader.LoadText(*scene, sceneText_, source_, errors, LoadMode::Check)) {
        error = errors.empty() ? source_ + ": cannot be loaded" : errors.front();
        return nullptr;
    }
    for (const std::string& assignment : overrides_) {
        if (!loader.ApplyOverride(*scene, assignment, error)) return nullptr;
    }
    return scene;
}

RaceResult RaceSimulator::Run(const RaceTask& task) const {
    std::string error;
    std::unique_ptr<Scene> scene = Load(error);
    if (!scene) {
        RaceResult result;
        result.error = error;
        return result;
    }
    return Race(*scene, task);
}

RaceSimulator::Start RaceSimulator::FindStart(Scene& scene) {
    return {FindFirstInScene<LevelMaster>(scene.Roots()),
            FindFirstInScene<SaveLoadMaster>(scene.Roots()),
            FindFirstInScene<BotPlayer>(scene.Roots())};
}

RaceResult RaceSimulator::Race(Scene& scene, const RaceTask& task) const {
    return Race(scene, FindStart(scene), task);
}

RaceResult RaceSimulator::Race(Scene& loaded, const Start& start, const RaceTask& task) const {
    RaceResult result;
    // Whatever the process ran before, the race starts from the same shared state and seed.
    // (Loading the scene draws nothing from them: its components wake only below.)
    ComplexRoadMaster::ClearSharedTwinRoadParts();
    ObjectPool::Clear();
    Random::Seed(task.seed);
    // The race's log lines are kept from the terminal; the bot's decisions are counted in them.
    LogCapture log;

    std::unique_ptr<AutomaticPlayer> player = MakeAutomaticPlayer(task.player, result.error);
    if (!player) return result;
    Scene& scene = loaded;
    if (!PlaceStart(start, task, result.error)) return result;
    // Nothing hears a report's races: its sounds are made in silence at their length instead of
    // synthesized, which ends every voice on the same frame.
    scene.Audio().SetUnheard(true);
    scene.EndBuild();

    RaceRecorder recorder(scene, 0);
    if (!recorder.Watching()) {
        result.error = "the scene has no game controller with a runner";
        return result;
    }
    RaceWatch watch(scene);
    long frame = 0;
    if (!Play(scene, *player, recorder, watch, frame, result.error)) return result;
    ReadOutcome(recorder, frame, result);
    watch.Fill(result);
    CountDecisions(log, result);
    return result;
}

}  // namespace sizeway
