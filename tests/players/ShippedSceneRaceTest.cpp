// Whole runs of the shipped game, headless, played by the automatic players through the same
// taps and drags as a person, checked against the summary, the save file, the analytics records
// and the log. They wait for the default scene to carry a complete game controller.

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "core/base/Log.h"
#include "core/load/SceneLoader.h"
#include "core/object/Scene.h"
#include "core/object/TypeInfo.h"
#include "flow/GameMaster.h"
#include "game/GameRegistry.h"

namespace sizeway {
namespace {

using nlohmann::json;

// Frames allowed per race before a run counts as stuck: a long level, its windows and a restart.
constexpr int kFramesPerRace = 120 * 60;

struct ShippedGame {
    bool complete = false;
    std::vector<std::string> levelNames;
    int randomWindow = 10;
};

// Looks at the shipped scene: a game controller with every reference set, and its level list.
ShippedGame LookAtShippedScene() {
    ShippedGame game;
    TypeRegistry types;
    RegisterAllTypes(types);
    SceneLoader loader(types);
    Scene scene;
    std::vector<std::string> errors;
    if (!loader.LoadFile(scene, DefaultScenePath(), errors, LoadMode::Check)) return game;
    const GameMaster* master = nullptr;
    for (Transform* root : scene.Roots()) {
        if (!master) master = root->GetGameObject().GetComponentInChildren<GameMaster>(true);
    }
    if (!master) return game;
    game.complete = master->analyticsAndStats && master->saveLoadMaster && master->levelMaster &&
                    master->guiMaster && master->tutorialMaster && master->statsMaster &&
                    master->inputMaster && master->cameraMaster && master->hatsMaster &&
                    master->timeMaster && master->settings && master->humanPlayer &&
                    master->botPlayer;
    if (!game.complete) return game;
    for (const Level& level : master->levelMaster->levels) game.levelNames.push_back(level.name);
    game.randomWindow = std::min<int>(master->levelMaster->cloneLevelsAmount,
                                      static_cast<int>(game.levelNames.size()));
    return game;
}

std::vector<json> ReadJsonLines(const std::filesystem::path& file) {
    std::vector<json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) lines.push_back(json::parse(line));
    }
    return lines;
}

class ShippedSceneRaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game = LookAtShippedScene();
        if (!game.complete) {
            GTEST_SKIP() << "the default scene is not complete yet: it has no GameMaster with "
                            "all its references set";
        }
        data = std::filesystem::temp_directory_path() /
               ("sizeway-shipped-" + std::to_string(::getpid()) + "-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(data);
    }
    void TearDown() override {
        if (!data.empty()) std::filesystem::remove_all(data);
    }

    /// Runs the shipped game with `player` for `races` races; returns the summary.
    json Play(const std::string& player, int races) {
        const auto summaryFile = data / ("summary-" + std::to_string(runs++) + ".json");
        std::filesystem::create_directories(data);
        Options options;
        options.headless = true;
        options.seed = 1;
        options.dataDir = (data / "game").string();
        options.player = player;
        options.races = races;
        options.summary = summaryFile.string();
        options.frames = races * kFramesPerRace;
        std::ostringstream out, err;
        EXPECT_EQ(RunApplication(options, out, err), 0) << err.str();
        std::ifstream in(summaryFile);
        json summary = in ? json::parse(in) : json::object();
        EXPECT_EQ(summary["races"].size(), static_cast<std::size_t>(races))
            << "the run ended before its races did";
        return summary;
    }

    static int Count(const json& summary, const std::string& outcome) {
        return static_cast<int>(
            std::count_if(summary["races"].begin(), summary["races"].end(),
                          [&](const json& race) { return race["outcome"] == outcome; }));
    }

    /// Every race after a win plays the next level, every other one the same level again.
    void ExpectLevelsInSequence(const json& summary, int firstLevel) {
        int expected = firstLevel;
        for (const json& race : summary["races"]) {
            ASSERT_EQ(race["level"], expected);
            const int index = expected - 1;
            const int listed = static_cast<int>(game.levelNames.size());
            if (index < listed) {
                EXPECT_EQ(race["name"], game.levelNames[static_cast<std::size_t>(index)]);
            } else {
                // Past the list the levels come from its last randomWindow entries.
                auto window = std::vector<std::string>(game.levelNames.end() - game.randomWindow,
                                                       game.levelNames.end());
                EXPECT_NE(std::find(window.begin(), window.end(), race["name"]), window.end())
                    << race["name"];
            }
            if (race["outcome"] == "won") ++expected;
        }
    }

    /// One race, one outcome, one report: a progression start per race, a completion per win and
    /// exactly one failure per race lost or died (a fall raises the death twice), and the log
    /// lines of the reports agree.
    void ExpectOneReportPerRace(const json& summary) const {
        const json& races = summary["races"];
        std::vector<std::string> starts, completes;
        int fails = 0;
        for (const json& event : ReadJsonLines(data / "game" / "analytics" / "progression.jsonl")) {
            if (event["name"] != "progression") continue;
            if (event["status"] == "start") starts.push_back(event["level"]);
            if (event["status"] == "complete") completes.push_back(event["level"]);
            if (event["status"] == "fail") ++fails;
        }
        ASSERT_EQ(starts.size(), races.size());
        for (std::size_t i = 0; i < races.size(); ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "Level_%04d", races[i]["level"].get<int>());
            EXPECT_EQ(starts[i], name);
        }
        const int failed = Count(summary, "lost") + Count(summary, "died");
        EXPECT_EQ(static_cast<int>(completes.size()), Count(summary, "won"));
        EXPECT_EQ(fails, failed) << "one failure report per failed race";
        EXPECT_EQ(static_cast<int>(completes.size()) + fails, static_cast<int>(races.size()))
            << "each race reports one outcome";
        const auto lines = [&](const std::string& prefix) {
            return static_cast<int>(
                std::count_if(log.Lines().begin(), log.Lines().end(),
                              [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
        };
        EXPECT_EQ(lines("SDK LEVEL FAILED"), failed);
    }

    json Save() const {
        std::ifstream in(data / "game" / "save.json");
        return in ? json::parse(in) : json::object();
    }

    ShippedGame game;
    std::filesystem::path data;
    int runs = 0;
    LogCapture log;
};

TEST_F(ShippedSceneRaceTest, ThePerfectPlayerWinsNearlyEveryRaceThroughTheLevelsInOrder) {
    const json summary = Play("perfect", 30);
    EXPECT_GE(Count(summary, "won"), 27) << summary.dump(1);
    ExpectLevelsInSequence(summary, 1);
    EXPECT_EQ(summary["savedLevel"], Count(summary, "won"));
}

TEST_F(ShippedSceneRaceTest, TheIdlePlayerWinsNoneAndItsSavedLevelStaysZero) {
    const json summary = Play("idle", 4);
    EXPECT_EQ(Count(summary, "won"), 0) << summary.dump(1);
    EXPECT_EQ(summary["savedLevel"], 0);
    for (const json& race : summary["races"]) EXPECT_EQ(race["level"], 1);
    const json save = Save();
    if (!save.empty()) {
        EXPECT_EQ(save["playerSaveLoadData"]["level"], 0);
    }
    // Every idle race ends in a fall, which raises the death twice: still one report each.
    EXPECT_EQ(Count(summary, "died"), 4);
    ExpectOneReportPerRace(summary);
}

TEST_F(ShippedSceneRaceTest, ARestartAfterADeathRacesTheSameLevelAgain) {
    const json summary = Play("idle", 2);
    ASSERT_EQ(summary["races"].size(), 2u);
    EXPECT_EQ(summary["races"][0]["outcome"], "died");
    EXPECT_EQ(summary["races"][1]["level"], summary["races"][0]["level"]);
    EXPECT_EQ(summary["races"][1]["name"], summary["races"][0]["name"]);
}

TEST_F(ShippedSceneRaceTest, TheSaveTheAnalyticsAndTheLogAgreeWithTheRaces) {
    const json summary = Play("perfect", 6);
    const json& races = summary["races"];
    const json save = Save();
    ASSERT_FALSE(save.empty()) << "a won race saves";
    EXPECT_EQ(save["playerSaveLoadData"]["level"], summary["savedLevel"]);
    EXPECT_EQ(save["playerSaveLoadData"]["currentWearHat"], summary["wornHat"]);
    if (races.back()["outcome"] == "won") {
        EXPECT_EQ(save["playerSaveLoadData"]["coins"], summary["coins"]);
    }

    ExpectOneReportPerRace(summary);

    const auto lines = [&](const std::string& prefix) {
        return static_cast<int>(
            std::count_if(log.Lines().begin(), log.Lines().end(),
                          [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
    };
    EXPECT_EQ(lines("SDK START LEVEL"), static_cast<int>(races.size()));
    EXPECT_EQ(lines("SDK LEVEL COMPLETE"), Count(summary, "won"));
    // Each runner that reaches its finish logs its completion: the player in a won race, the bot
    // in every race it finished, including those the player won by a short head.
    const int botFinishes =
        static_cast<int>(std::count_if(races.begin(), races.end(), [](const json& race) {
            return race["bot"]["outcome"] == "finished";
        }));
    EXPECT_EQ(lines("Base player level complete"), Count(summary, "won") + botFinishes);
}

TEST_F(ShippedSceneRaceTest, ASecondRunWithTheSameDataContinuesFromTheSavedLevel) {
    const json first = Play("perfect", 3);
    const int saved = first["savedLevel"];
    ASSERT_GT(saved, 0) << "the first run won a race";
    const json second = Play("perfect", 1);
    ASSERT_EQ(second["races"].size(), 1u);
    EXPECT_EQ(second["races"][0]["level"], saved + 1);
    if (saved < static_cast<int>(game.levelNames.size())) {
        EXPECT_EQ(second["races"][0]["name"], game.levelNames[static_cast<std::size_t>(saved)]);
    }
}

}  // namespace
}  // namespace sizeway
