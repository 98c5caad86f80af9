// People's races in the level report: the figures per level worked out by hand on made-up races
// and on two kept browser replays, the section in the three outputs, and a --replays that holds
// nothing refused in one line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/report/ReplayFigures.h"
#include "app/report/ReportCommand.h"
#include "app/report/ReportWriter.h"
#include "core/base/Log.h"
#include "support/TempDirectory.h"

namespace sizeway {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using Race = ReplayFigures::Race;

// The browser replays kept in the source tree, beside its assets, with the scene they were
// played on.
fs::path Kept() {
    return fs::path(DefaultScenePath()).parent_path().parent_path() / "tests/data/replays";
}

// A report of two levels in which the novice player wins 3/4 of level 1 and 1/5 of level 2.
Json NoviceReport() {
    return Json::parse(R"({"players": ["perfect", "novice:reaction=0.3"], "levels": [
        {"number": 1, "players": {"perfect": {"winRate": 1.0},
                                  "novice:reaction=0.3": {"winRate": 0.75}}},
        {"number": 2, "players": {"perfect": {"winRate": 1.0},
                                  "novice:reaction=0.3": {"winRate": 0.2}}}]})");
}

std::vector<LevelFacts> TwoLevels() {
    LevelFacts first, second;
    first.number = 1;
    first.name = "Open Road";
    first.length = 200;
    second.number = 2;
    second.name = "Walls";
    second.length = 100;
    return {first, second};
}

TEST(ReplayFiguresTest, EachLevelsFiguresAreTheOnesWorkedOutByHand) {
    ReplayFigures::People people;
    people.races = {
        {1, "won", 30, "", -1},
        {1, "died", 12, "BrickWall", 55.5},
        {1, "died", 14, "BrickWall", 55.9},
        {1, "died", -1, "", -1},
        {1, "won", 40, "", -1},
        {2, "lost", 20, "", -1},
        {2, "died", 5, "road", 99.9},
        {7, "won", 25, "", -1},
    };
    people.skipped = {"bad.replay: byte 0: x"};
    people.replays = 3;
    people.reproduced = 2;
    const Json section = ReplayFigures::Build("people", people, TwoLevels(), NoviceReport());
    EXPECT_EQ(section["races"], 8);
    EXPECT_EQ(section["replays"], 3);
    EXPECT_EQ(section["reproduced"], 2);
    EXPECT_EQ(section["predictor"], "novice:reaction=0.3");
    ASSERT_EQ(section["levels"].size(), 3u);

    const Json& first = section["levels"][0];
    EXPECT_EQ(first["name"], "Open Road");
    EXPECT_EQ(first["attempts"], 5);
    EXPECT_EQ(first["won"], 2);
    EXPECT_EQ(first["died"], 3);
    EXPECT_DOUBLE_EQ(first["winRate"].get<double>(), 0.4);
    EXPECT_DOUBLE_EQ(first["attemptsPerWin"].get<double>(), 2.5);
    // The times the playback reached: 30, 12, 14, 40.
    EXPECT_EQ(first["raceTime"]["count"], 4);
    EXPECT_DOUBLE_EQ(first["raceTime"]["mean"].get<double>(), 24);
    EXPECT_DOUBLE_EQ(first["raceTime"]["median"].get<double>(), 22);
    // Both walls at road unit 55, one death not placed; 55.5 of 200 is the sixth of 20 cells.
    ASSERT_EQ(first["deaths"].size(), 1u);
    EXPECT_EQ(first["deaths"][0], Json::parse(R"({"kind": "BrickWall", "at": 55, "count": 2})"));
    EXPECT_EQ(first["unplacedDeaths"], 1);
    std::vector<int> strip(20, 0);
    strip[5] = 2;
    EXPECT_EQ(first["strip"], Json(strip));
    EXPECT_DOUBLE_EQ(first["predictedWinRate"].get<double>(), 0.75);
    EXPECT_DOUBLE_EQ(first["gap"].get<double>(), -0.35);

    const Json& second = section["levels"][1];
    EXPECT_EQ(second["attempts"], 2);
    EXPECT_TRUE(second["attemptsPerWin"].is_null()) << "no win: no attempts per win";
    EXPECT_EQ(second["strip"][19], 1) << "a death at the finish is in the last cell";
    EXPECT_DOUBLE_EQ(second["gap"].get<double>(), -0.2);

    // A level the report did not race: no facts, no prediction, no strip.
    const Json& other = section["levels"][2];
    EXPECT_EQ(other["number"], 7);
    EXPECT_TRUE(other["predictedWinRate"].is_null());
    EXPECT_TRUE(other["strip"].empty());
    EXPECT_DOUBLE_EQ(section["meanGap"].get<double>(), -0.275);

    const std::string markdown = ReplayFigures::Markdown(section);
    EXPECT_NE(markdown.find("| 1 Open Road | 5 | 2 | 40 % (12–77) | 2.5 | 24.0 | 75 % | -35 | "
                            "BrickWall at 55 (2), 1 not placed |"),
              std::string::npos)
        << markdown;
    EXPECT_NE(markdown.find("-28 points on the mean"), std::string::npos) << markdown;
    EXPECT_NE(markdown.find("- a replay left out: bad.replay: byte 0: x"), std::string::npos);
    const std::string html = ReplayFigures::Html(section);
    EXPECT_NE(html.find("<svg class='strip' data-level='1'"), std::string::npos);
    EXPECT_NE(html.find("<svg class='strip' data-level='2'"), std::string::npos);
    EXPECT_EQ(html.find("data-level='7'"), std::string::npos);
    EXPECT_EQ(html.find("| "), std::string::npos) << "no Markdown in the page";
}

TEST(ReplayFiguresTest, WithoutANovicePlayerThereIsNoPrediction) {
    Json report = NoviceReport();
    report["players"] = Json::array({"perfect"});
    ReplayFigures::People people;
    people.races = {{1, "won", 30, "", -1}};
    people.replays = people.reproduced = 1;
    const Json section = ReplayFigures::Build("people", people, TwoLevels(), report);
    EXPECT_TRUE(section["predictor"].is_null());
    EXPECT_TRUE(section["meanGap"].is_null());
    EXPECT_TRUE(section["levels"][0]["gap"].is_null());
    EXPECT_NE(ReplayFigures::Markdown(section).find("no predicted win rate"), std::string::npos);
}

class ReplayReportTest : public ::testing::Test {
  protected:
    int Report(std::vector<std::string> args) {
        out.str("");
        err.str("");
        return RunReportCommand(args, out, err);
    }
    testing::TempDirectory temp{"replay-report"};
    LogCapture log;
    std::ostringstream out, err;
};

TEST_F(ReplayReportTest, AReplaysPathThatHoldsNoReplayIsOneLineWithStatusTwo) {
    fs::create_directories(temp / "empty");
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const std::string empty = (temp / "empty").string();
    const Case cases[] = {
        {{"--replays", empty}, "sizeway report: --replays " + empty + ": holds no replay files\n"},
        {{"--replays", ""}, "sizeway report --replays expects a directory, got \"\"\n"},
        {{"--replays", empty, "--shard", "1/2"},
         "sizeway report --replays belongs to a whole report, not to --shard\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(),
                    {"--levels", "1", "--runs", "1", "--quiet", "--out", (temp / "out").string()});
        EXPECT_EQ(Report(args), kExitDataFault) << c.says;
        EXPECT_EQ(err.str(), c.says);
        EXPECT_FALSE(fs::exists(temp / "out" / "report.json"));
    }
}

// Two races played by touch in the page, both on level 2 (214 road units): still.replay holds the
// finger at the press point, so the runner keeps half its scale and dies at the first big wide
// gate, 76 units in, 208 frames (13.4 s) into its run; sway.replay sways it and loses at the
// finish, 798 frames (36.8 s) into its run. Each race began a moment after its run.
TEST_F(ReplayReportTest, TwoKeptBrowserRacesGiveTheFiguresWorkedOutByHand) {
    fs::create_directories(temp / "people");
    for (const char* name : {"still.replay", "sway.replay"})
        fs::copy_file(Kept() / name, temp / "people" / name);
    // An automatic player's run beside them is no person's race.
    Options bot;
    std::string error;
    ASSERT_TRUE(ParseCommandLine({"--headless", "--no-sync", "--data-dir", (temp / "bot").string(),
                                  "--scene", (Kept() / "scene.json").string(), "--player",
                                  "random", "--races", "1", "--seed", "3"},
                                 bot, error));
    ASSERT_EQ(RunApplication(bot, out, err), 0) << err.str();
    for (const auto& entry : fs::directory_iterator(temp / "bot" / "replays"))
        fs::copy_file(entry.path(), temp / "people" / entry.path().filename());
    ASSERT_EQ(Report({"--scene", (Kept() / "scene.json").string(), "--levels", "1-2",
                      "--players", "novice", "--bot-levels", "Normal", "--runs",
                      "1", "--quiet", "--replays", (temp / "people").string(), "--out",
                      (temp / "out").string()}),
              0)
        << err.str();
    std::ifstream in(temp / "out" / "report.json");
    const Json report = Json::parse(in);
    const Json& section = report["replays"];
    EXPECT_EQ(section["replays"], 2);
    EXPECT_EQ(section["reproduced"], 2) << "forced on this build, they still play to the end";
    EXPECT_EQ(section["races"], 2);
    EXPECT_EQ(section["automatic"], 1);
    ASSERT_EQ(section["levels"].size(), 1u);
    const Json& level = section["levels"][0];
    EXPECT_EQ(level["number"], 2);
    EXPECT_EQ(level["attempts"], 2);
    EXPECT_EQ(level["won"], 0);
    EXPECT_EQ(level["lost"], 1);
    EXPECT_EQ(level["died"], 1);
    EXPECT_EQ(level["winRate"], 0.0);
    EXPECT_TRUE(level["attemptsPerWin"].is_null());
    EXPECT_EQ(level["deaths"], Json::parse(R"([{"kind": "BigWideGates", "at": 76, "count": 1}])"));
    EXPECT_EQ(level["unplacedDeaths"], 0);
    // 76 of 214 units is in the eighth of the 20 cells.
    std::vector<int> strip(20, 0);
    strip[7] = 1;
    EXPECT_EQ(level["strip"], Json(strip));
    const double mean = level["raceTime"]["mean"].get<double>();
    EXPECT_EQ(level["raceTime"]["count"], 2);
    EXPECT_GT(mean, (12.4 + 36.0) / 2);
    EXPECT_LT(mean, (13.44 + 36.8) / 2);
    const double predicted = level["predictedWinRate"].get<double>();
    EXPECT_DOUBLE_EQ(level["gap"].get<double>(), -predicted);
    EXPECT_DOUBLE_EQ(section["meanGap"].get<double>(), -predicted);

    std::ifstream markdown(temp / "out" / "report.md"), html(temp / "out" / "report.html");
    std::stringstream md, page;
    md << markdown.rdbuf();
    page << html.rdbuf();
    EXPECT_NE(md.str().find("## People's races"), std::string::npos);
    EXPECT_NE(md.str().find("| 2 Duck Down | 2 | 0 | 0 % (0–66) | – |"), std::string::npos)
        << md.str();
    EXPECT_NE(md.str().find("BigWideGates at 76 (1)"), std::string::npos);
    EXPECT_NE(page.str().find("<svg class='strip' data-level='2'"), std::string::npos);
}

}  // namespace
}  // namespace sizeway
