// Stored counters at the far ends of their range, through whole runs of the shipped game: a
// saved level far past the list or at the top of int plays as the level sequence does past its
// last level (a drawn level whose race ends), the counters stop at the top instead of wrapping
// negative, and the next start continues from what was saved.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "core/base/Log.h"
#include "support/TempDirectory.h"

namespace sizeway {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kFramesPerRace = 120 * 60;

int Saturated(int64_t value) {
    return static_cast<int>(std::min<int64_t>(value, kMax));
}

struct Extreme {
    const char* what;
    int level;
    int coins;
    int sessions;
};

void PrintTo(const Extreme& c, std::ostream* os) {
    *os << c.what << " (level " << c.level << ", coins " << c.coins << ", launches " << c.sessions
        << ")";
}

class StoredValueExtremesTest : public ::testing::TestWithParam<Extreme> {
  protected:
    void SetUp() override {
        const Extreme& c = GetParam();
        fs::create_directories(data);
        std::ofstream(data / "save.json") << json{
            {"playerSaveLoadData",
             {{"coins", c.coins}, {"level", c.level}, {"currentWearHat", ""}}},
            {"hatSaveLoadData", json::array()}}.dump();
        std::ofstream(data / "prefs.json") << json{{"SessionCount", {{"i", c.sessions}}}}.dump();
    }

    /// One run of the shipped game with the perfect player; the summary.
    json Play(int races) {
        Options options;
        options.headless = true;
        options.seed = 1;
        options.dataDir = data.string();
        options.player = "perfect";
        options.races = races;
        options.summary = (temp / "summary.json").string();
        options.frames = races * kFramesPerRace;
        std::ostringstream out, err;
        EXPECT_EQ(RunApplication(options, out, err), 0) << err.str();
        std::ifstream in(temp / "summary.json");
        json summary = in ? json::parse(in, nullptr, false) : json::object();
        EXPECT_EQ(summary["races"].size(), static_cast<std::size_t>(races)) << "a race never ended";
        return summary;
    }
    json Stored(const std::string& file) const {
        std::ifstream in(data / file);
        return json::parse(in, nullptr, false);
    }

    testing::TempDirectory temp{"extremes"};
    const fs::path data = temp / "data";
    LogCapture quiet;
};

TEST_P(StoredValueExtremesTest, RacesEndAndCountersStopAtTheTop) {
    const Extreme& c = GetParam();
    int64_t level = c.level;  // the saved 0-based index, as it should be after each race
    int64_t coins = c.coins;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const json summary = Play(run == 0 ? 2 : 1);
        for (const json& race : summary["races"]) {
            EXPECT_EQ(race["level"], Saturated(level + 1)) << race.dump();
            EXPECT_FALSE(race["name"].get<std::string>().empty()) << "a level with a road";
            if (race["outcome"] != "won") continue;
            level = Saturated(level + 1);
            coins = Saturated(coins + race["levelCoins"].get<int64_t>());
        }
        EXPECT_EQ(summary["savedLevel"], level);
        EXPECT_GE(summary["coins"].get<int64_t>(), 0) << "never wrapped negative";
        const json save = Stored("save.json");
        EXPECT_EQ(save["playerSaveLoadData"]["level"], level);
        EXPECT_EQ(save["playerSaveLoadData"]["coins"], coins);
        const json prefs = Stored("prefs.json");
        EXPECT_EQ(prefs["SessionCount"]["i"], Saturated(int64_t{c.sessions} + run + 1));
    }
}

INSTANTIATE_TEST_SUITE_P(SavedValues, StoredValueExtremesTest,
                         ::testing::Values(Extreme{"FarPastTheList", 1000, 12, 7},
                                           Extreme{"OneBelowTheTop", kMax - 1, kMax - 1, kMax - 1},
                                           Extreme{"AtTheTop", kMax, kMax, kMax}),
                         [](const ::testing::TestParamInfo<Extreme>& info) {
                             return std::string(info.param.what);
                         });

}  // namespace
}  // namespace sizeway
