// The shipped content holds its balance targets (docs/balance.md shows them at 20 runs): the
// level report of the shipped scene at a few runs per level and player, seed 1, with the bot
// starting at Easy, as the game starts it on every level. The novice's curve from one level to
// the next is judged at the 20 runs of balance.md itself.
// Under the sanitizers a race is many times slower, so there one run each is raced, without the
// novice, whose figures need more than one run to mean anything.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/report/ReportCommand.h"
#include "support/TempDirectory.h"

#if defined(__SANITIZE_ADDRESS__)
#define SIZEWAY_SLOW_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define SIZEWAY_SLOW_BUILD 1
#endif
#endif

namespace sizeway {
namespace {

using nlohmann::json;

#ifdef SIZEWAY_SLOW_BUILD
constexpr int kRuns = 1;
constexpr bool kNoviceChecked = false;
constexpr const char* kPlayers = "perfect+idle";
#else
constexpr int kRuns = 8;
constexpr bool kNoviceChecked = true;
constexpr const char* kPlayers = "perfect+novice+idle";
#endif

double Mean(const json& values, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += values[i].get<double>();
    return sum / static_cast<double>(to - from);
}

// The report of the shipped scene, seed 1, the bot starting at Easy; null (and a failure) when
// the command fails.
json EasyReport(int runs, const char* players) {
    const testing::TempDirectory temp("balance");
    const auto dir = temp / "report";
    std::ostringstream out, err;
    if (RunReportCommand({"--runs", std::to_string(runs), "--seed", "1", "--jobs", "4", "--players",
                          players, "--bot-levels", "Easy", "--quiet", "--out", dir.string()},
                         out, err) != 0) {
        ADD_FAILURE() << err.str();
        return json();
    }
    std::ifstream in(dir / "report.json");
    return json::parse(in);
}

TEST(BalanceTest, TheShippedContentHoldsItsTargets) {
    const json report = EasyReport(kRuns, kPlayers);
    ASSERT_FALSE(report.is_null());
    const json& perfect = report["figures"]["perfect"];
    const json& idle = report["figures"]["idle"];
    SCOPED_TRACE(report["figures"].dump());

    EXPECT_GE(perfect["winRate"].get<double>(), 0.85);
    EXPECT_LE(perfect["winRate"].get<double>(), 0.97);
    EXPECT_GE(perfect["bot"]["finishRate"].get<double>(), 0.70) << "the bot reaches the finish";
    EXPECT_GE(perfect["marginMedianOverLevels"].get<double>(), 0.5) << "a close race";
    EXPECT_LE(perfect["marginMedianOverLevels"].get<double>(), 4.0);
    EXPECT_GE(perfect["bot"]["easierRate"].get<double>(), 0.05) << "\"Easier\" fires";
    EXPECT_EQ(idle["winRate"].get<double>(), 0.0);
    const json& times = perfect["finishTimeByLevel"];
    ASSERT_EQ(times.size(), report["levels"].size());
    for (std::size_t i = 0; i < times.size(); ++i) {
        ASSERT_TRUE(times[i].is_number()) << "level " << i + 1 << ": perfect never finished";
        EXPECT_GE(times[i].get<double>(), 20.0) << "level " << i + 1;
        EXPECT_LE(times[i].get<double>(), 45.0) << "level " << i + 1;
    }

    if (!kNoviceChecked) return;
    // At a few runs a level's share moves by a race or two; the groups are checked by their
    // mean, the first level with a race's slack.
    const json& wins = report["figures"]["novice"]["winRateByLevel"];
    ASSERT_GE(wins.size(), 25u);
    EXPECT_GE(wins[0].get<double>(), 0.75) << "novice, level 1";
    EXPECT_GE(Mean(wins, 1, 10), 0.55) << "novice, levels 2-10";
    EXPECT_LE(Mean(wins, 1, 10), 0.90) << "novice, levels 2-10";
    EXPECT_GT(Mean(wins, 1, 5), Mean(wins, 5, 10)) << "novice, levels 2-10 fall";
    EXPECT_GE(Mean(wins, 10, 25), 0.30) << "novice, levels 11-25";
    EXPECT_LE(Mean(wins, 10, 25), 0.70) << "novice, levels 11-25";
}

// A wall: a level whose novice wins fall by more than 25 points from the level before, where a
// player who was winning starts to lose far more often and stops playing. One race is 5 points of
// a level's share at 20 runs; at the few runs above a single level's share moves too far to judge
// the step from one level to the next.
TEST(BalanceTest, TheNoviceCurveHasNoWall) {
    if (!kNoviceChecked) return;
    const json report = EasyReport(20, "novice");
    ASSERT_FALSE(report.is_null());
    const json& wins = report["figures"]["novice"]["winRateByLevel"];
    SCOPED_TRACE(wins.dump());
    ASSERT_GE(wins.size(), 25u);
    const auto fall = [&](std::size_t i) {
        return wins[i - 1].get<double>() - wins[i].get<double>();
    };
    std::size_t worst = 1;
    for (std::size_t i = 2; i < wins.size(); ++i)
        if (fall(i) > fall(worst)) worst = i;
    // The shares are whole races of 20, so the slack only absorbs the rounding of the difference.
    EXPECT_LE(fall(worst), 0.25 + 1e-9)
        << "novice, level " << worst + 1 << " after level " << worst;
}

}  // namespace
}  // namespace sizeway
