// The population of novices: its draw (the same members for a seed, skills within the
// distribution's bounds and spread as it says), the limits a skill gives, the funnel of players
// who quit after K losses in a row on a table of win rates made up by hand, and the population's
// figures and warnings in a report of made-up races.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "app/players/NovicePlayer.h"
#include "app/players/PlayerFactory.h"
#include "app/report/Population.h"
#include "app/report/PopulationReport.h"
#include "app/report/ReportBuilder.h"
#include "app/report/ReportWriter.h"

namespace sizeway {
namespace {

TEST(PopulationTest, ASeedDrawsTheSameMembersAndAnotherSeedOthers) {
    const auto first = Population::Draw(7, 40);
    const auto again = Population::Draw(7, 40);
    const auto other = Population::Draw(8, 40);
    ASSERT_EQ(first.size(), 40u);
    std::set<std::string> players;
    int differ = 0;
    for (std::size_t m = 0; m < first.size(); ++m) {
        EXPECT_EQ(first[m].player, again[m].player);
        EXPECT_EQ(first[m].skill, again[m].skill);
        differ += first[m].player != other[m].player;
        players.insert(first[m].player);
    }
    EXPECT_GT(differ, 30) << "another seed, other members";
    // Two members of one name would race the very same races.
    EXPECT_EQ(players.size(), first.size()) << "each member is a player of its own";
    EXPECT_EQ(Population::Draw(7, 10)[3].player, first[3].player) << "a member does not depend "
                                                                     "on the population's size";
}

TEST(PopulationTest, SkillsFollowTheTriangularDistributionWithinItsBounds) {
    const auto members = Population::Draw(1, Population::kMaxMembers);
    double sum = 0;
    int middle = 0, low = 0, high = 0;
    for (const Population::Member& member : members) {
        ASSERT_GE(member.skill, 0.0);
        ASSERT_LE(member.skill, 1.0);
        sum += member.skill;
        middle += member.skill >= 0.25 && member.skill <= 0.75;
        low += member.skill < 0.25;
        high += member.skill > 0.75;
    }
    // 100 draws: a mean within 4 standard errors (0.02 each) of 0.5; three in four of the
    // members in the middle half, one in eight at either end, allowing for the draw's spread.
    EXPECT_NEAR(sum / static_cast<double>(members.size()), 0.5, 0.08);
    EXPECT_GE(middle, 62);
    EXPECT_LE(low, 25);
    EXPECT_LE(high, 25);
    EXPECT_GE(low + high, 5) << "some members stand out at either end";
}

TEST(PopulationTest, ASkillGivesLimitsOnAStraightLineFromTheWeakestToTheStrongest) {
    struct Case {
        double skill;
        float delay, error, late;
    };
    const NoviceLimits plain;
    const Case cases[] = {
        {0, 0.5f, 0.08f, 0.25f}, {0.5, plain.delay, plain.error, plain.late},
        {1, 0.2f, 0.03f, 0.05f}, {-3, 0.5f, 0.08f, 0.25f},
        {7, 0.2f, 0.03f, 0.05f},
    };
    for (const Case& c : cases) {
        const NoviceLimits limits = Population::LimitsOf(c.skill);
        EXPECT_NEAR(limits.delay, c.delay, 1e-6) << c.skill;
        EXPECT_NEAR(limits.error, c.error, 1e-6) << c.skill;
        EXPECT_NEAR(limits.late, c.late, 1e-6) << c.skill;
        EXPECT_EQ(limits.speed, plain.speed) << "the rest is the plain novice's";
        // The member's name is a novice the report can race, with these limits.
        NoviceLimits parsed;
        std::string error;
        const std::string player = Population::PlayerOf(c.skill);
        ASSERT_EQ(player.rfind("novice:", 0), 0u) << player;
        ASSERT_TRUE(NovicePlayer::ParseLimits(player.substr(7), parsed, error)) << error;
        EXPECT_NEAR(parsed.delay, c.delay, 1e-3) << player;
        EXPECT_NEAR(parsed.error, c.error, 1e-4) << player;
        EXPECT_NEAR(parsed.late, c.late, 1e-3) << player;
        EXPECT_TRUE(MakeAutomaticPlayer(player, error)) << error;
    }
}

TEST(PopulationTest, APlayerClearsALevelUnlessItLosesKRacesInARowFirst) {
    struct Case {
        double winRate;
        int quitAfter;
        double clears;
    };
    const Case cases[] = {
        {0, 3, 0}, {1, 3, 1}, {0.5, 1, 0.5}, {0.5, 3, 0.875}, {0.2, 2, 0.36}, {0.9, 3, 0.999},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Population::ClearChance(c.winRate, c.quitAfter), c.clears, 1e-12)
            << c.winRate << " with " << c.quitAfter;
    }
}

TEST(PopulationTest, TheFunnelIsTheShareThatClearedEveryLevelBefore) {
    // Three members over four levels, quitting after two losses in a row: one who wins
    // everything, one stopped cold by level 2, and one who wins half its races everywhere.
    const std::vector<std::vector<double>> rates = {
        {1, 1, 1, 1},
        {1, 0, 1, 1},
        {0.5, 0.5, 0.5, 0.5},
    };
    const std::vector<double> playing = Population::Funnel(rates, 2);
    ASSERT_EQ(playing.size(), 4u);
    // The third clears a level with 1 - 0.5^2 = 0.75.
    const double expected[] = {1, (1 + 1 + 0.75) / 3, (1 + 0 + 0.5625) / 3, (1 + 0 + 0.421875) / 3};
    for (std::size_t l = 0; l < playing.size(); ++l) {
        EXPECT_NEAR(playing[l], expected[l], 1e-12) << "level " << l + 1;
    }
    EXPECT_TRUE(Population::Funnel({}, 3).empty());
    // Only a longer patience keeps more players: K = 1 quits at the first loss.
    EXPECT_NEAR(Population::Funnel(rates, 1)[1], (1 + 1 + 0.5) / 3, 1e-12);
}

// A report of made-up races: two levels, the perfect player and a population of three, each
// race won or lost as `wins` says for its player and level.
class MadeUpPopulation : public ::testing::Test {
  protected:
    nlohmann::ordered_json Report(const std::function<bool(const RaceTask&, int member)>& wins) {
        options.players = {"perfect"};
        options.botLevels = {"Easy"};
        options.runs = 4;
        options.population = 3;
        facts.clear();
        for (int number = 1; number <= 2; ++number) {
            LevelFacts level;
            level.number = number;
            level.name = "Made Up " + std::to_string(number);
            level.length = 100;
            facts.push_back(level);
        }
        const auto members = Population::Draw(options.seed, options.population);
        tasks = ReportBuilder::PlanRaces(options, facts);
        results.assign(tasks.size(), RaceResult{});
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            int member = -1;
            for (std::size_t m = 0; m < members.size(); ++m) {
                if (members[m].player == tasks[i].player) member = static_cast<int>(m);
            }
            results[i].player.outcome = wins(tasks[i], member) ? "won" : "lost";
            results[i].player.seconds = 20;
            results[i].bot.outcome = "finished";
            results[i].bot.seconds = 21;
        }
        return ReportBuilder::Build(options, "made-up.json", facts, tasks, results);
    }

    ReportOptions options;
    std::vector<LevelFacts> facts;
    std::vector<RaceTask> tasks;
    std::vector<RaceResult> results;
};

TEST_F(MadeUpPopulation, EachLevelHasItsPassRateRacesPerPassAndShareStillPlaying) {
    // On level 1 every member wins every race; on level 2 member 0 wins its first race only
    // and the others none.
    const auto report = Report([](const RaceTask& task, int member) {
        if (member < 0) return true;
        return task.level == 0 || (member == 0 && task.run == 0);
    });
    EXPECT_EQ(tasks.size(), 2u * 4 + 2u * 3 * 4) << "the population races after the players";
    ASSERT_TRUE(report.contains("population"));
    const auto& population = report["population"];
    EXPECT_EQ(population["quitAfterLosses"], Population::kQuitAfterLosses);
    ASSERT_EQ(population["members"].size(), 3u);
    const auto& one = population["levels"][0];
    const auto& two = population["levels"][1];
    EXPECT_EQ(one["races"], 12);
    EXPECT_EQ(one["passRate"], 1.0);
    EXPECT_EQ(one["attemptsPerPass"], 1.0);
    EXPECT_EQ(one["membersPassing"], 3);
    EXPECT_EQ(one["stillPlaying"], 1.0);
    EXPECT_EQ(two["won"], 1);
    EXPECT_EQ(two["passRate"], 0.0833);
    EXPECT_EQ(two["passInterval"].dump(), "[0.0149,0.3539]");
    EXPECT_EQ(two["attemptsPerPass"], 12.0);
    EXPECT_EQ(two["membersPassing"], 1);
    EXPECT_EQ(two["stillPlaying"], 1.0) << "all cleared level 1";
    // The perfect player's figures are its own: the members' races are not in them.
    EXPECT_EQ(report["levels"][1]["players"]["perfect"]["races"], 4);
    EXPECT_EQ(report["levels"][1]["warnings"].dump(),
              "[\"a wall for the population: it passes 8 % of its races after 100 % on the "
              "level before\"]");
    const std::string markdown = ReportWriter::Markdown(report);
    EXPECT_NE(markdown.find("| 2 | Made Up 2 | 8 % (1–35) | 12.0 | 1 of 3 | 100 % |"),
              std::string::npos)
        << markdown;
    const std::string html = ReportWriter::Html(report);
    EXPECT_NE(html.find("<svg id='funnel'"), std::string::npos);
}

TEST_F(MadeUpPopulation, ALevelNoMemberPassesIsWarnedAboutThoughThePlayersWin) {
    const auto report =
        Report([](const RaceTask& task, int member) { return member < 0 || task.level == 0; });
    const auto& warnings = report["levels"][1]["warnings"];
    ASSERT_EQ(warnings.size(), 2u) << warnings;
    EXPECT_EQ(warnings[1], "no member of the population passes it");
    EXPECT_EQ(report["population"]["levels"][1]["attemptsPerPass"], nullptr);
    EXPECT_NE(ReportWriter::Markdown(report).find("| 2 | Made Up 2 | 0 % (0–24) | – | 0 of 3 |"),
              std::string::npos);
    // Members that clear nothing leave nobody for the next level.
    const auto none = Report([](const RaceTask&, int member) { return member < 0; });
    EXPECT_EQ(none["population"]["levels"][1]["stillPlaying"], 0.0);
}

TEST_F(MadeUpPopulation, AReportWithoutAPopulationHasNoPartOfIt) {
    options.population = 0;
    options.players = {"perfect"};
    LevelFacts level;
    level.number = 1;
    level.name = "Alone";
    const std::vector<RaceTask> planned = ReportBuilder::PlanRaces(options, {level});
    EXPECT_EQ(planned.size(), static_cast<std::size_t>(options.runs * 3));
    std::vector<RaceResult> made(planned.size());
    for (RaceResult& result : made) result.player.outcome = "won";
    EXPECT_FALSE(
        ReportBuilder::Build(options, "x.json", {level}, planned, made).contains("population"));
}

}  // namespace
}  // namespace sizeway
