#pragma once

// Runs single races of a level report, headless, one scene per race. The scene description is
// read once; each race has it as loaded from that text with the designer overrides, starts
// the player's record at the task's level and the bot at the task's difficulty, and wakes it
// without a data directory or a preferences store, so nothing is saved (and nothing from an
// earlier race carries over). The automatic player taps the start button and races; after its
// outcome it taps nothing more, and the race goes on until the bot has finished or died too, or
// until the time allowed runs out (the bot is then "running").

#include <memory>
#include <string>
#include <vector>

#include "app/report/RaceTask.h"

namespace sizeway {

class BotPlayer;
class LevelMaster;
class SaveLoadMaster;
class Scene;

class RaceSimulator {
  public:
    /// Seconds a race may take from the start of the run to the player's outcome.
    static constexpr double kRaceSeconds = 180;
    /// Seconds the bot is given after the player's outcome.
    static constexpr double kBotSeconds = 90;

    /// Races the scene described by `sceneText` (named `source` in messages) with `overrides`.
    RaceSimulator(std::string sceneText, std::string source, std::vector<std::string> overrides)
        : sceneText_(std::move(sceneText)),
          source_(std::move(source)),
          overrides_(std::move(overrides)) {}

    /// Runs one race; a fault that keeps it from running is in the result's `error`.
    RaceResult Run(const RaceTask& task) const;

    /// The scene of a race as loaded, with the overrides applied but not yet woken: what every
    /// race starts from (a worker loads it once and races copies of it). Nothing and `error`
    /// set when it cannot be loaded.
    std::unique_ptr<Scene> Load(std::string& error) const;
    /// What a race sets in a loaded scene before it wakes: the player's record and the bot.
    struct Start {
        LevelMaster* levels = nullptr;
        SaveLoadMaster* save = nullptr;
        BotPlayer* bot = nullptr;
    };
    /// The start of `scene`, a scene as Load gives it: found once, it holds for every copy of
    /// that scene made by forking (a search of the whole scene costs a part of every race).
    static Start FindStart(Scene& scene);
    /// Runs one race on `scene`, a scene as Load gives it, which the race uses up.
    RaceResult Race(Scene& scene, const RaceTask& task) const;
    /// Runs one race on `scene` whose start FindStart has found.
    RaceResult Race(Scene& scene, const Start& start, const RaceTask& task) const;

  private:
    std::string sceneText_;
    std::string source_;
    std::vector<std::string> overrides_;
};

}  // namespace sizeway
