// The tuner: its search on a made-up knob whose setting moves the pass rate monotonically, the
// curve it aims at, the patch of the content's level table, and the command end to end on one
// level of the shipped scene, with its option faults (one line, status 2).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/Application.h"
#include "app/report/ContentPatch.h"
#include "app/report/LevelTuner.h"
#include "app/report/TuneCommand.h"
#include "support/TempDirectory.h"

namespace sizeway {
namespace {

// A knob of `count` settings where setting k is passed in `step` × k of the races; the perfect
// player and the bot as the bounds ask, but for the settings in `outOfBounds`.
struct MadeUpKnob {
    // The pass rate gained per setting: at 0.1, setting 3 passes 0.3 of its races and setting 9,
    // the last of ten, passes 0.9.
    double step = 0.1;
    // Settings whose perfect player drops from 0.95 to 0.5, which is enough for the bounds to
    // refuse them whatever their pass rate.
    std::vector<std::size_t> outOfBounds;
    // Every setting asked for, in order and with repeats, so a setting raced twice shows in the
    // size.
    std::vector<std::size_t> raced;

    TuneTrial operator()(std::size_t setting) {
        raced.push_back(setting);
        TuneTrial trial;
        trial.pass = step * static_cast<double>(setting);
        trial.perfect = 0.95;
        trial.botFinish = 0.8;
        trial.perfectTime = 30;
        for (std::size_t bad : outOfBounds) {
            if (bad == setting) trial.perfect = 0.5;
        }
        return trial;
    }
};

// The search starts at setting 0, the level as it is, and stops at the first setting that is
// within the bounds and passes at least `least`. With a least of 0.45 the rates run 0, 0.1, 0.2,
// 0.3, 0.4, 0.5, so setting 5 is kept after six races.
TEST(LevelTunerTest, AMonotoneKnobIsRacedUpToTheFirstSettingThatReachesTheLeast) {
    struct Case {
        const char* name;
        double least;
        std::vector<std::size_t> outOfBounds;
        std::size_t kept;
        std::size_t raced;
    };
    // With setting 5 refused, the search goes on to 6 and needs a seventh race. When nothing
    // reaches the least, all ten are raced and the last one within the bounds is kept; when every
    // other setting is refused, setting 0 is the fallback.
    const Case cases[] = {
        {"the target lies between two settings", 0.45, {}, 5, 6},
        {"the target is a setting", 0.3, {}, 3, 4},
        {"the level is good as it is", 0, {}, 0, 1},
        {"a setting out of bounds is passed over", 0.45, {5}, 6, 7},
        {"nothing reaches it: the easiest setting", 2.0, {}, 9, 10},
        {"nothing within the bounds: as it is", 0.45, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 0, 10},
    };
    for (const Case& c : cases) {
        MadeUpKnob knob;
        knob.outOfBounds = c.outOfBounds;
        // The lambda holds the knob by reference. Passed by value, the knob would be copied and
        // its `raced` list here would stay empty.
        const LevelTuner::Choice choice = LevelTuner::Search(
            10, [&](std::size_t setting) { return knob(setting); }, c.least);
        EXPECT_EQ(choice.setting, c.kept) << c.name;
        EXPECT_EQ(choice.raced, c.raced) << c.name;
        EXPECT_EQ(knob.raced.size(), c.raced) << c.name << ": each setting raced once";
        // The trial handed back must belong to the setting kept, not to the last one raced: in the
        // last case ten settings are raced, but the pass rate must be that of setting 0.
        EXPECT_DOUBLE_EQ(choice.trial.pass, 0.1 * static_cast<double>(c.kept)) << c.name;
        EXPECT_DOUBLE_EQ(choice.shipped.pass, 0) << c.name;
    }
}

// Holds compares a trial with fixed targets, and with the shipped trial where that is already
// below a target. The values of a trial are, in order, the pass rate, the perfect player's rate,
// the bot's finish rate and the perfect player's time.
TEST(LevelTunerTest, TheBoundsAreTheTargetsOrTheLevelAsItIsWhenThatIsBelowThem) {
    TuneTrial shipped{0.2, 1.0, 1.0, 30};
    struct Case {
        const char* name;
        TuneTrial trial;
        bool holds;
    };
    // Each refused case changes one value of the accepted first one, so one bound alone decides
    // it. A time of 0 stands for a perfect player who never finishes, and fails as too short a
    // race does.
    const Case cases[] = {
        {"all within", {0.5, 0.9, 0.8, 30}, true},
        {"the perfect player loses", {0.5, 0.8, 0.8, 30}, false},
        {"the bot falls", {0.5, 0.9, 0.6, 30}, false},
        {"too long a race", {0.5, 0.9, 0.8, 46}, false},
        {"too short a race", {0.5, 0.9, 0.8, 19}, false},
        {"the perfect player never finishes", {0.5, 0.9, 0.8, 0}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(LevelTuner::Holds(c.trial, shipped), c.holds) << c.name;
    // A level whose bot already falls may keep falling: only a worse setting is refused.
    shipped.botFinish = 0.3;
    // Equal to the shipped 0.3 is still accepted, although the same bot rate would be refused
    // beside a shipped 1.0; 0.2 is below both and is refused.
    EXPECT_TRUE(LevelTuner::Holds({0.5, 0.9, 0.3, 30}, shipped));
    EXPECT_FALSE(LevelTuner::Holds({0.5, 0.9, 0.2, 30}, shipped));
}

TEST(LevelTunerTest, TheCurveFallsFromLevelOneToLevelTwentyAndAWallIsNeverAccepted) {
    EXPECT_DOUBLE_EQ(LevelTuner::Aim(1), 0.95);
    EXPECT_DOUBLE_EQ(LevelTuner::Aim(20), 0.525);
    EXPECT_DOUBLE_EQ(LevelTuner::Aim(26), 0.525) << "it holds after level 20";
    EXPECT_GE(LevelTuner::Aim(1), 0.90);
    // Each level must aim strictly lower than the one before, by at most 0.05. An even fall from
    // 0.95 to 0.525 over 19 steps would be about 0.022 a level, so the limit leaves room for an
    // uneven curve but not for a jump.
    for (int level = 2; level <= 20; ++level) {
        EXPECT_LT(LevelTuner::Aim(level), LevelTuner::Aim(level - 1)) << level;
        EXPECT_LE(LevelTuner::Aim(level - 1) - LevelTuner::Aim(level), 0.05) << "smoothly";
    }
    // The second argument is the pass rate of the level before. At 0 only the curve counts; at 0.9
    // the largest step counts, since 0.9 less at most 0.25 is 0.65 or more, above the curve's
    // 0.525.
    EXPECT_DOUBLE_EQ(LevelTuner::Least(20, 0), 0.525 - LevelTuner::kBelowCurve);
    EXPECT_DOUBLE_EQ(LevelTuner::Least(20, 0.9), 0.9 - LevelTuner::kLargestStep)
        << "after an easy level the next may not fall by more than a step";
    EXPECT_LE(LevelTuner::kLargestStep, 0.25);
}

// Seven lines with rows at indexes 2, 3 and 4. The gaps after the names differ in width, so a
// patch that laid the rows out afresh would show.
const char* const kTable =
    "# the levels\n"
    "LEVELS = [\n"
    "    (\"First\",   [\"A\", \"B\"]),\n"
    "    (\"Second\",  [\"A\", \"C\"]),\n"
    "    (\"Third\",   [\"B\"]),\n"
    "]\n"
    "HATS = []\n";

TEST(ContentPatchTest, TheChangedRowsAreOneHunkWithTheirSpacingKept) {
    std::string diff, error;
    ASSERT_TRUE(ContentPatch::Diff("tools/content.py", kTable,
                                   {{"First", {"Gentle", "A", "B"}}, {"Third", {"B", "Gentle"}}},
                                   diff, error))
        << error;
    EXPECT_EQ(diff,
              "--- a/tools/content.py\n"
              "+++ b/tools/content.py\n"
              "@@ -1,7 +1,7 @@\n"
              " # the levels\n"
              " LEVELS = [\n"
              "-    (\"First\",   [\"A\", \"B\"]),\n"
              "+    (\"First\",   [\"Gentle\", \"A\", \"B\"]),\n"
              "     (\"Second\",  [\"A\", \"C\"]),\n"
              "-    (\"Third\",   [\"B\"]),\n"
              "+    (\"Third\",   [\"B\", \"Gentle\"]),\n"
              " ]\n"
              " HATS = []\n");
}

TEST(ContentPatchTest, NoChangeIsAnEmptyPatchAndALevelWithoutARowIsAFault) {
    // The text starts as "old" to show that a patch without changes clears it instead of leaving
    // it alone.
    std::string diff = "old", error;
    ASSERT_TRUE(ContentPatch::Diff("c.py", kTable, {{"Second", {"A", "C"}}}, diff, error));
    EXPECT_EQ(diff, "");
    EXPECT_FALSE(ContentPatch::Diff("c.py", kTable, {{"Fourth", {"A"}}}, diff, error));
    EXPECT_EQ(error, "c.py: no row of the level table names the level \"Fourth\"");
    std::istringstream in(kTable);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The index counts from 0 over all lines, the comment and the opening line included; -1 means
    // that no row has the name.
    EXPECT_EQ(ContentPatch::FindRow(lines, "Third"), 4);
    EXPECT_EQ(ContentPatch::FindRow(lines, "Thir"), -1) << "a whole name only";
}

// The shipped scene's level table, as the content lists it, for the patch.
std::string ShippedTable() {
    // All 26 levels need a row, in the scene's order, because the command refuses a table that
    // lacks one. Spin Cycle is the ninth, the level tuned below.
    std::string table = "LEVELS = [\n";
    for (const char* name :
         {"First Steps",     "Duck Down",     "Mind the Gap",  "Leap of Faith", "Bricklayer",
          "Crumbling Floor", "Balance",       "Colonnade",     "Spin Cycle",    "Hammer Time",
          "Gatekeeper",      "Mixed Bag",     "Tight Squeeze", "Gauntlet Run",  "Back and Forth",
          "Double Trouble",  "Shape Shifter", "Iron Will",     "Quick Change",  "Long Haul",
          "Narrow Escape",   "Twin Peaks",    "No Mercy",      "Marathon",      "Endurance",
          "Grand Finale"}) {
        table += std::string("    (\"") + name + "\", [\"Short Start\"]),\n";
    }
    return table + "]\n";
}

class TuneCommandTest : public ::testing::Test {
  protected:
    // Both streams are emptied first, so after a call they hold the output of that call alone,
    // even in a loop.
    int Tune(std::vector<std::string> args) {
        out.str("");
        err.str("");
        return RunTuneCommand(args, out, err);
    }

    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the command reads it.
    void SetUp() override { std::ofstream(temp / "content.py") << ShippedTable(); }

    testing::TempDirectory temp{"tune"};
    std::ostringstream out, err;
};

TEST_F(TuneCommandTest, OneLevelIsRacedAndItsRowPatchedOnlyWhenItChanges) {
    const auto dir = temp / "out";
    ASSERT_EQ(Tune({"--levels", "9", "--population", "2", "--runs", "1", "--jobs", "4", "--quiet",
                    "--content", (temp / "content.py").string(), "--out", dir.string()}),
              0)
        << err.str();
    std::ifstream in(dir / "tune.json");
    const nlohmann::json tune = nlohmann::json::parse(in);
    ASSERT_EQ(tune["levels"].size(), 1u);
    const auto& level = tune["levels"][0];
    EXPECT_EQ(level["number"], 9);
    EXPECT_EQ(level["name"], "Spin Cycle");
    EXPECT_GE(level["settingsRaced"].get<int>(), 1);
    EXPECT_EQ(level["before"]["stillPlaying"], 1.0) << "the first level tuned is everyone's";
    std::ifstream patchFile(dir / "content.patch");
    // Inserting an empty file's buffer sets the failbit of this stream, but str() still gives the
    // empty text that the unchanged case expects.
    std::stringstream patch;
    patch << patchFile.rdbuf();
    // Either outcome is valid, so the test checks that the report and the patch agree: a changed
    // level has an added row and passes no less than before, an unchanged one has an empty patch.
    if (level["changed"].get<bool>()) {
        EXPECT_NE(patch.str().find("+    (\"Spin Cycle\", [\""), std::string::npos) << patch.str();
        EXPECT_GE(level["after"]["pass"].get<double>(), level["before"]["pass"].get<double>());
    } else {
        EXPECT_EQ(patch.str(), "");
    }
    std::ifstream md(dir / "tune.md");
    std::stringstream text;
    text << md.rdbuf();
    EXPECT_NE(text.str().find("| 9 | Spin Cycle |"), std::string::npos) << text.str();
}

TEST_F(TuneCommandTest, BadOptionsAreOneLineAndStatusTwoBeforeAnyRace) {
    const std::string content = (temp / "content.py").string();
    // Only the first level has a row here, so Duck Down is the first one found missing.
    std::ofstream(temp / "short.py") << "LEVELS = [\n    (\"First Steps\", [\"A\"]),\n]\n";
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--runs", "0"}, "tune --runs expects a number of races from 1 to 100, got \"0\""},
        {{"--population", "101"}, "tune --population expects a number of members from 1 to 100"},
        {{"--levels", "3-1"}, "tune --levels expects N or FIRST-LAST (from 1), got \"3-1\""},
        {{"--levels", "30"}, "tune: --levels 30-30: the scene has 26 levels"},
        {{"--seed", "x"}, "tune --seed expects a whole number, got \"x\""},
        {{"--quiet", "--quiet"}, "tune --quiet is given twice"},
        {{"--fast"}, "tune: unknown option \"--fast\""},
        {{"--gentle", "Nowhere"}, "tune: --gentle \"Nowhere\": "},
        {{"--content", "/nonexistent/content.py"}, "/nonexistent/content.py"},
        {{"--scene", "/nonexistent/scene.json"}, "/nonexistent/scene.json"},
        {{"--content", (temp / "short.py").string()},
         "no row of the level table names the level \"Duck Down\""},
    };
    for (const auto& [args, message] : cases) {
        std::vector<std::string> all = args;
        // Cases that bring no table of their own get the complete one, so the fault under test is
        // the only one.
        if (args[0] != "--content") all.insert(all.end(), {"--content", content});
        all.insert(all.end(), {"--out", (temp / "never").string()});
        EXPECT_EQ(Tune(all), kExitDataFault) << message;
        const std::string said = err.str();
        EXPECT_NE(said.find(message), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        // Searching backwards from position 0 can match only at the start, so this checks the
        // prefix.
        EXPECT_EQ(said.rfind("sizeway tune", 0), 0u) << said;
        EXPECT_FALSE(std::filesystem::exists(temp / "never")) << message << ": nothing written";
    }
    EXPECT_EQ(Tune({"--help"}), 0);
    EXPECT_NE(out.str().find("--gentle NAME"), std::string::npos);
}

}  // namespace
}  // namespace sizeway
