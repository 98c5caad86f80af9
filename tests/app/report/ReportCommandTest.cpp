// The level report raced end to end on a tiny set of levels of the shipped scene, put in place
// with --set, whose outcomes are known: an open road that the perfect player wins and the idle
// one loses at the finish, and a road with one brick wall where the idle player always dies.
// Then the options that are refused, and the report's arithmetic on races made up by hand.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/Application.h"
#include "app/report/RacePool.h"
#include "app/report/ReportBuilder.h"
#include "app/report/ReportCommand.h"
#include "app/report/ReportWriter.h"
#include "support/CaseName.h"
#include "support/ChildRun.h"
#include "support/ProgramRun.h"

namespace sizeway {
namespace {

using nlohmann::json;

// The text handed to --set, an assignment that puts two levels in place of the scene's own list.
// Their order matters: Open Road is level 1 (`levels[0]`) and One Wall is level 2, and tests pick
// them by number with --levels. The adjacent raw literals join into one line of JSON.
const char* const kTinyLevels =
    R"(LevelMaster.levels=[)"
    R"({"name": "Open Road", "complexRoadParts": ["#Short Start", "#Finish Line"]},)"
    R"({"name": "One Wall", "complexRoadParts": ["#Short Start", "#Brick Smash", "#Finish Line"]}])";

// The names that the old report, the comparisons and `Leftovers` share. A further output of the
// command has to be added here, or `Leftovers` would count it as a stray file.
const char* const kOutputs[] = {"report.json", "report.md", "report.html"};

// A file that cannot be opened gives an empty string, not an error, so two missing files compare
// equal. Comparisons that could pass that way check first that one side is not empty.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// An ofstream does not create directories, so the parents are made first. The temporary stream is
// closed at the end of its statement, which means the text is on file when this returns.
void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// Puts a made-up earlier report in `dir`: each file holds "old " and its name.
void PlaceOldReport(const std::filesystem::path& dir) {
    // The name in the text shows not just that a file was kept, but that it is still the file it
    // was.
    for (const char* file : kOutputs) WriteText(dir / file, std::string("old ") + file);
}

// The files in `dir` that are none of the three outputs (staged or temporary files left over).
std::vector<std::string> Leftovers(const std::filesystem::path& dir) {
    // Looks at the directory itself and not below it. The order of the names is the file system's,
    // which does no harm while the callers compare with an empty list; a missing directory throws.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (std::find(std::begin(kOutputs), std::end(kOutputs), name) == std::end(kOutputs)) {
            names.push_back(name);
        }
    }
    return names;
}

// Runs the report command inside the test program and keeps what it wrote for the checks. Each
// test works below a directory of its own: `SetUp` picks the path, the test or the command creates
// it, and `TearDown` removes it with all it holds.
class ReportCommandTest : public ::testing::Test {
  protected:
    // Clears the directory but does not create it. A test that copies a file there itself must
    // create it first; `WriteText` does so on its own.
    void SetUp() override {
        // A test of a table is named "TEST/CASE": one directory of its own all the same, and of
        // this process's own, so suites run side by side never share one.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Left in, the slash would make the case name a directory below another one, and
        // `TearDown` would then remove just the inner one.
        std::replace(name.begin(), name.end(), '/', '-');
        dir = std::filesystem::temp_directory_path() /
              ("sizeway-report-" + name + "-" + std::to_string(::getpid()));
        // A killed run leaves its directory behind, and its process number can come round again.
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Returns the command's exit status. Both streams are emptied first, so `out` and `err` hold
    // the text of the latest call alone; a test that runs the command twice must check the first
    // text before the second call.
    int Report(std::vector<std::string> args) {
        out.str("");
        err.str("");
        return RunReportCommand(args, out, err);
    }

    /// The arguments of the tiny report (16 races) over `jobs` jobs, written to `where`.
    static std::vector<std::string> TinyArgs(const std::filesystem::path& where, int jobs) {
        // 2 levels x 2 players x 2 bot starts x 2 runs make the 16 races. The fixed seed makes two
        // calls comparable byte by byte. Callers append further options at the end, after the
        // value of --out.
        return {"--set",        kTinyLevels, "--players",   "perfect+idle",
                "--bot-levels", "Easy+Hard", "--runs",      "2",
                "--seed",       "7",         "--jobs",      std::to_string(jobs),
                "--quiet",      "--out",     where.string()};
    }

    /// The tiny report over `jobs` jobs, written under dir/NAME; its report.json.
    json Tiny(const std::string& name, int jobs) {
        // A function that returns a value cannot use ASSERT, so a bad status is noted and the run
        // goes on. Parsing without exceptions then gives a discarded value for a missing or broken
        // file, which a caller can test with `is_discarded`.
        const auto where = dir / name;
        EXPECT_EQ(Report(TinyArgs(where, jobs)), 0) << err.str();
        return json::parse(ReadText(where / "report.json"), nullptr, false);
    }

    // Set anew by `SetUp` for each test; removed with its contents at the end, so nothing that
    // must outlive the test belongs here.
    std::filesystem::path dir;
    std::ostringstream out, err;
};

// The figures follow from the roads: each player has 2 bot starts x 2 runs = 4 races on a level.
// Exact counts are checked where the road decides the outcome, and mere comparisons where the
// value depends on the game's tuning.
TEST_F(ReportCommandTest, ATinySceneGivesTheOutcomesItsRoadsDecide) {
    const json report = Tiny("one", 2);
    ASSERT_FALSE(report.is_discarded());
    EXPECT_EQ(report["races"], 16);
    ASSERT_EQ(report["levels"].size(), 2u);

    // The report lists levels in the order of the scene, so index 0 is level 1.
    const json& open = report["levels"][0];
    EXPECT_EQ(open["name"], "Open Road");
    EXPECT_EQ(open["parts"].size(), 2u) << "only plain road and the finish: " << open["parts"];
    const json& perfect = open["players"]["perfect"];
    EXPECT_EQ(perfect["races"], 4);
    EXPECT_EQ(perfect["won"], 4);
    EXPECT_EQ(perfect["winRate"], 1.0);
    EXPECT_EQ(perfect["finishTime"]["count"], 4);
    EXPECT_EQ(perfect["finishTime"]["spread"], 0.0) << "the same road, the same run";
    // The margin is the bot's finish time less the player's: positive when the player was there
    // first, negative for the idle player below.
    EXPECT_GT(perfect["margin"]["mean"].get<double>(), 0) << "the player leads the bot";
    EXPECT_EQ(perfect["bot"]["finished"], 4) << "the bot runs on to the finish after the win";
    const json& idle = open["players"]["idle"];
    EXPECT_EQ(idle["lost"], 4) << "the neutral scale is slower than the bot at any level";
    EXPECT_EQ(idle["lossRate"], 1.0);
    EXPECT_LT(idle["margin"]["mean"].get<double>(), 0);
    // On open road the shipped bot keeps one pace at Easy and at Hard.
    EXPECT_EQ(idle["byBotLevel"]["Hard"]["bot"]["finishTime"]["mean"].get<double>(),
              idle["byBotLevel"]["Easy"]["bot"]["finishTime"]["mean"].get<double>());

    // On this level the brick wall separates the players: idle runs into it, perfect gets through.
    const json& wall = report["levels"][1];
    EXPECT_EQ(wall["parts"]["BrickWall"], 1);
    const json& dead = wall["players"]["idle"];
    // Through the wall the bot at Hard stays taller, so faster, than at Easy.
    EXPECT_LT(dead["byBotLevel"]["Hard"]["bot"]["finishTime"]["mean"].get<double>(),
              dead["byBotLevel"]["Easy"]["bot"]["finishTime"]["mean"].get<double>());
    EXPECT_EQ(dead["died"], 4);
    EXPECT_EQ(dead["deathRate"], 1.0);
    ASSERT_EQ(dead["deaths"].size(), 1u) << "every death at the same place: " << dead["deaths"];
    EXPECT_EQ(dead["deaths"][0]["kind"], "BrickWall");
    EXPECT_EQ(dead["deaths"][0]["count"], 4);
    // The exact place of the wall is left open. It has to lie behind the first road part and
    // before the end of the level, so a change to the length of a part need not break the test.
    const double at = dead["deaths"][0]["at"].get<double>();
    EXPECT_GT(at, 24) << "past the short start";
    EXPECT_LT(at, wall["length"].get<double>());
    const json& smash = wall["players"]["perfect"];
    EXPECT_EQ(smash["died"], 0) << "the perfect player shrinks through the wall";
    // Both runs against the Easy bot are won. How the races against Hard end is not fixed here,
    // which is why the totals below read the number of wins from the level instead of naming it.
    EXPECT_EQ(smash["byBotLevel"]["Easy"]["won"], 2);

    // The figures of the whole report add the levels up.
    const json& figures = report["figures"]["perfect"];
    // 4 races on each of the two levels.
    EXPECT_EQ(figures["races"], 8);
    EXPECT_EQ(figures["won"], 4 + smash["won"].get<int>());
    // Eighths are exact in binary and need at most three decimals, so plain equality holds without
    // a tolerance.
    EXPECT_EQ(figures["winRate"], figures["won"].get<double>() / 8);
    // One rate per level in level order: 4 of 4 on the open road, then whatever the wall level
    // gave.
    EXPECT_EQ(figures["winRateByLevel"], json::array({1.0, smash["winRate"]}));
    EXPECT_EQ(report["figures"]["idle"]["winRate"], 0.0);
}

// Workers finish in an order that changes from run to run, so any trace of that order, or of the
// number of jobs, in an output would show as a difference between these files.
TEST_F(ReportCommandTest, TheReportIsTheSameWhateverTheNumberOfJobs) {
    Tiny("single", 1);
    Tiny("four", 4);
    for (const char* file : {"report.json", "report.md", "report.html"}) {
        const std::string single = ReadText(dir / "single" / file);
        // Without this, two runs that both wrote nothing would pass as equal.
        EXPECT_FALSE(single.empty()) << file;
        EXPECT_EQ(single, ReadText(dir / "four" / file)) << file;
    }
}

// A population adds its own races to the plan and its own section to the outputs, but must not
// change the figures of the named players.
TEST_F(ReportCommandTest, APopulationRacesBesideThePlayersAndIsReportedPerLevel) {
    std::vector<std::string> args = TinyArgs(dir / "population", 2);
    args.insert(args.end(), {"--population", "2"});
    ASSERT_EQ(Report(args), 0) << err.str();
    const json report = json::parse(ReadText(dir / "population" / "report.json"));
    // 2 members x 2 levels x 2 bot starts x 2 runs add 32 races to the 16, which makes 48.
    EXPECT_EQ(report["races"], 16 + 2 * 2 * 2 * 2) << "each member races as a player does";
    ASSERT_EQ(report["population"]["levels"].size(), 2u);
    // One level's share of those: 2 members x 2 bot starts x 2 runs.
    EXPECT_EQ(report["population"]["levels"][1]["races"], 8);
    EXPECT_EQ(report["levels"][1]["players"]["perfect"]["races"], 4) << "the players' own races";
    const std::string html = ReadText(dir / "population" / "report.html");
    EXPECT_NE(html.find("<svg id='funnel'"), std::string::npos);
    EXPECT_NE(ReadText(dir / "population" / "report.md").find("## Population"), std::string::npos);
}

TEST_F(ReportCommandTest, ThePageIsSelfContainedWithOneMarkPerLevelInEachChart) {
    Tiny("page", 2);
    const std::string html = ReadText(dir / "page" / "report.html");
    // `rfind` with position 0 can match at the very start alone, so this asks whether the page
    // begins with the doctype.
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    std::size_t addresses = 0, charts = 0;
    // Each loop moves one character past a match before it searches again; without that step it
    // would find the same match for ever.
    for (std::size_t at = 0; (at = html.find("http://", at)) != std::string::npos; ++at)
        ++addresses;
    for (std::size_t at = 0; (at = html.find("<svg ", at)) != std::string::npos; ++at) ++charts;
    EXPECT_EQ(charts, 3u);
    EXPECT_EQ(addresses, charts) << "nothing is fetched: the only address is the SVG namespace";
    EXPECT_EQ(html.find("https://"), std::string::npos);
    for (const char* series : {"perfect", "idle", "margin:perfect", "margin:idle", "road"}) {
        // The text stops right before the level number, so the number starts at the match plus the
        // length of this string.
        const std::string mark =
            std::string("class='mark' data-series='") + series + "' data-level='";
        std::vector<int> levels;
        for (std::size_t at = html.find(mark); at != std::string::npos;
             at = html.find(mark, at + 1)) {
            // `atoi` reads up to the closing quote, so the rest of the page after the number does
            // not matter.
            levels.push_back(std::atoi(html.c_str() + at + mark.size()));
        }
        // The comparison covers count and order: a missing mark, a double one, or level 2 drawn
        // before level 1 each fail for that series.
        EXPECT_EQ(levels, (std::vector<int>{1, 2})) << series;
    }
    // A browser opens the page without a console message.
    const char* const browsers[] = {"/usr/bin/chromium", "/usr/bin/chromium-browser"};
    // The first browser found is used and the loop ends there. On a machine with neither path this
    // part is skipped, and the checks on the text above have to do.
    for (const char* browser : browsers) {
        if (!std::filesystem::exists(browser)) continue;
        const auto log = dir / "browser.log";
        // The page is loaded from disk without a window. The resulting document goes to dom.html
        // and the browser's messages to the log; `timeout` turns a browser that hangs into a
        // failing status after 60 seconds.
        const std::string command = std::string("timeout 60 ") + browser +
                                    " --headless --no-sandbox --disable-gpu --enable-logging=stderr"
                                    " --v=0 --dump-dom file://" +
                                    (dir / "page" / "report.html").string() + " > " +
                                    (dir / "dom.html").string() + " 2> " + log.string();
        ASSERT_EQ(std::system(command.c_str()), 0) << ReadText(log);
        const std::string messages = ReadText(log);
        EXPECT_EQ(messages.find("CONSOLE"), std::string::npos) << messages;
        EXPECT_EQ(messages.find("Uncaught"), std::string::npos) << messages;
        // Double quotes, though the page is written with single ones: the browser writes the
        // parsed document out in its own form. Finding the chart here shows that the page was
        // really loaded.
        EXPECT_NE(ReadText(dir / "dom.html").find("id=\"deaths\""), std::string::npos);
        break;
    }
    const std::string markdown = ReadText(dir / "page" / "report.md");
    EXPECT_NE(markdown.find("| 2 | One Wall |"), std::string::npos) << markdown;
}

// Both outputs tell the same things in their own syntax, so each fact is looked for twice: with
// Markdown marks in report.md and with tags, or plain, in report.html.
TEST_F(ReportCommandTest, ThePageHoldsWhatTheMarkdownHoldsInPlainWords) {
    Tiny("page", 2);
    const std::string html = ReadText(dir / "page" / "report.html");
    const std::string markdown = ReadText(dir / "page" / "report.md");
    EXPECT_EQ(html.find('`'), std::string::npos) << "no Markdown syntax on the page";
    EXPECT_EQ(html.find("###"), std::string::npos);
    // Each level's table per player and bot start, and its list of deaths.
    for (const char* row : {"<td>perfect</td><td>Easy</td>", "<td>idle</td><td>Hard</td>"}) {
        // Each combination of player and bot start gets a row in each level's table, so with two
        // levels it turns up twice.
        std::size_t rows = 0;
        for (std::size_t at = html.find(row); at != std::string::npos; at = html.find(row, at + 1))
            ++rows;
        EXPECT_EQ(rows, 2u) << row << ": one row on each level";
    }
    // The player's name stands in backticks here and bare in the page's version of the same
    // sentence below.
    const std::size_t deaths = markdown.find("Player deaths (kind @ distance × races): `perfect`");
    ASSERT_NE(deaths, std::string::npos) << markdown;
    EXPECT_NE(html.find("<p>Player deaths (kind @ distance × races): perfect "), std::string::npos);
    // The idle player falls at the brick wall: the mark names it.
    EXPECT_NE(html.find("<circle class='death' data-kind='BrickWall'"), std::string::npos);
    EXPECT_NE(html.find("<text class='obstacle'"), std::string::npos);
    EXPECT_NE(html.find(">BrickWall</text>"), std::string::npos);
    // The bot's decisions in words, on both pages.
    for (const std::string* page : {&html, &markdown}) {
        // The pages are walked as pointers, since a braced list of strings would copy both texts.
        EXPECT_NE(page->find(" easier, "), std::string::npos);
        EXPECT_NE(page->find("races the bot made itself harder"), std::string::npos);
        EXPECT_EQ(page->find("Easier / Harder"), std::string::npos);
    }
}

// With --precision the races are planned in rounds, each looking at the results so far. Comparing
// one job with three shows that the plan of a round does not depend on how the earlier races were
// shared out.
TEST_F(ReportCommandTest, PrecisionRacesOnUntilEveryIntervalIsNarrowEnough) {
    // On open road every race ends alike: 0 or 100 % needs 6 races for ±20 points, reached by
    // doubling 2 runs twice.
    auto precise = [&](const std::string& name, int jobs) {
        // One level and one bot start leave two groups of races, one per player, each starting
        // with 2 runs.
        return Report({"--set", kTinyLevels, "--levels", "1", "--players", "perfect+idle",
                       "--bot-levels", "Easy", "--runs", "2", "--precision", "20", "--jobs",
                       std::to_string(jobs), "--quiet", "--out", (dir / name).string()});
    };
    ASSERT_EQ(precise("one", 1), 0) << err.str();
    ASSERT_EQ(precise("three", 3), 0) << err.str();
    const json report = json::parse(ReadText(dir / "one" / "report.json"));
    // 2 players x 8 runs. 4 of 4 reaches down to about 51 %, too wide for ±20 points, so both
    // groups double once more from 4 to 8.
    EXPECT_EQ(report["races"], 16);
    EXPECT_EQ(report["precision"], 20);
    const json& perfect = report["levels"][0]["players"]["perfect"];
    EXPECT_EQ(perfect["races"], 8);
    // ±20 points allow an interval 0.4 wide. 8 of 8 reaches down to about 0.68, so it is about
    // 0.32 wide.
    EXPECT_LE(1 - perfect["winInterval"][0].get<double>(), 0.4);
    // The warning about a share that stayed too wide ends in "asked"; its absence means the races
    // stopped because the goal was met and not because of the cap.
    EXPECT_EQ(report["levels"][0]["warnings"].dump().find("asked"), std::string::npos)
        << "precise enough: " << report["levels"][0]["warnings"];
    for (const char* file : kOutputs) {
        EXPECT_EQ(ReadText(dir / "one" / file), ReadText(dir / "three" / file)) << file;
    }
    // 400 is the most runs that --precision may reach for one group, named by
    // `ReportBuilder::kPrecisionRuns`.
    EXPECT_NE(ReadText(dir / "one" / "report.md").find("from 2 up to 400 runs"), std::string::npos);
}

// The same races are run twice, once without and once with --fail-on-warning, so the status and
// the message are the sole things that may differ.
TEST_F(ReportCommandTest, WarningsFailTheCommandOnlyWhenAskedTo) {
    // The idle player never passes the wall: no player reaches the finish.
    std::vector<std::string> args = {"--set",
                                     kTinyLevels,
                                     "--levels",
                                     "2",
                                     "--players",
                                     "idle",
                                     "--bot-levels",
                                     "Easy",
                                     "--runs",
                                     "1",
                                     "--quiet",
                                     "--out",
                                     (dir / "found").string()};
    ASSERT_EQ(Report(args), 0) << "a finding is not a fault: " << err.str();
    // --quiet silences the progress line, so any text here would be a complaint about the finding.
    EXPECT_EQ(err.str(), "");
    const std::string found = ReadText(dir / "found" / "report.json");
    // The last argument is the value of --out, so it has to be replaced before the new option is
    // added behind it.
    args.back() = (dir / "failed").string();
    args.push_back("--fail-on-warning");
    // Status 1 sets a report with warnings apart from a bad option, which gives `kExitDataFault`.
    EXPECT_EQ(Report(args), 1);
    EXPECT_EQ(err.str(),
              "sizeway report: the report has 1 warnings, and --fail-on-warning makes them fail\n");
    EXPECT_EQ(ReadText(dir / "failed" / "report.json"), found)
        << "the report is written all the same";
    // The shipped first level, perfectly raced, is as it should be.
    EXPECT_EQ(Report({"--levels", "1", "--players", "perfect", "--bot-levels", "Easy", "--runs",
                      "1", "--quiet", "--fail-on-warning", "--out", (dir / "clean").string()}),
              0)
        << err.str();
}

// The tiny report raced in three slices, each by a program of its own, and its parts joined.
class ShardedReport : public ReportCommandTest {
  protected:
    /// Races slice K of 3 of the tiny report with `seed` by the program, into dir/seed-SEED.
    void Shard(int k, const std::string& seed = "7") {
        // The slices of one seed share a directory and differ by file name; another seed gets a
        // directory of its own, so its part 2 does not overwrite the first.
        std::vector<std::string> args = TinyArgs(dir / ("seed-" + seed), 2);
        *(std::find(args.begin(), args.end(), "--seed") + 1) = seed;
        // The program takes the command's name as its first argument, which `RunReportCommand`
        // does not get.
        args.insert(args.begin(), "report");
        args.insert(args.end(), {"--shard", std::to_string(k) + "/3"});
        // A program of its own per slice shows that the part file alone carries what the merge
        // needs, with nothing left in memory from another slice.
        const testing::ProgramRun run = testing::RunProgram(SIZEWAY_PROGRAM, args);
        EXPECT_EQ(run.exitStatus, 0) << run.err;
    }
    /// The part K of 3 with `seed`.
    std::string Part(int k, const std::string& seed = "7") const {
        // The file name says which slice of how many it holds; it has to match what the command
        // writes for --shard K/3.
        return (dir / ("seed-" + seed) / ("report-part-" + std::to_string(k) + "-of-3.json"))
            .string();
    }
};

// The joined report must equal the one of a single run byte by byte, in all three outputs. The
// single run uses the seed that `Shard` takes by default; with another one the races would differ.
TEST_F(ShardedReport, TheMergedPartsAreTheReportOfOneRun) {
    Tiny("single", 2);
    for (int k = 1; k <= 3; ++k) Shard(k);
    EXPECT_FALSE(std::filesystem::exists(dir / "seed-7" / "report.json")) << "a slice is no report";
    const json part = json::parse(ReadText(Part(2)));
    // Races are dealt in turn: race i goes to part i % 3 + 1. Part 2 gets 5 races and part 1 gets
    // 6, as race 15 falls to it as well.
    EXPECT_EQ(part["results"].size(), 5u) << "races 1, 4, 7, 10 and 13 of 16";
    EXPECT_EQ(part["results"][1]["index"], 4);
    // In any order of the parts.
    ASSERT_EQ(Report({"merge", Part(3), Part(1), Part(2), "--out", (dir / "merged").string()}), 0)
        << err.str();
    EXPECT_NE(out.str().find("16 races from 3 parts"), std::string::npos) << out.str();
    for (const char* file : kOutputs) {
        const std::string single = ReadText(dir / "single" / file);
        EXPECT_FALSE(single.empty()) << file;
        EXPECT_EQ(ReadText(dir / "merged" / file), single) << file;
    }
}

// Each way in which a set of parts can fail to make one report has a message of its own, and none
// may leave an output behind.
TEST_F(ShardedReport, PartsThatDoNotMakeOneReportAreRefused) {
    for (int k = 1; k <= 3; ++k) Shard(k);
    // Same slice, other seed: a well-formed part whose races belong to another report.
    Shard(2, "8");
    const std::string otherSeed = Part(2, "8");
    // JSON cut off in the middle, as from a file copied halfway.
    WriteText(dir / "junk.json", "{\"part\": 1");
    // Race 0 is relabelled as race 1, which belongs to part 2, so the file is valid JSON but
    // breaks the dealing rule. The 10 is the length of the text replaced; if the writer spaced its
    // JSON differently, `find` would miss and `replace` would throw.
    WriteText(dir / "forged.json",
              std::string(ReadText(Part(1)))
                  .replace(ReadText(Part(1)).find("\"index\": 0"), 10, "\"index\": 1"));
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{Part(1), Part(2)}, "part 3 of 3 is missing"},
        {{Part(1), Part(2), Part(3), Part(2)}, "part 2 of 3 again"},
        {{Part(1), otherSeed, Part(3)}, "a part of another report than"},
        {{Part(1), Part(2), (dir / "junk.json").string()}, "junk.json: not a report part"},
        {{(dir / "forged.json").string(), Part(2), Part(3)}, "race 1 is not in part 1 of 3"},
        {{Part(1), (dir / "none.json").string()}, "none.json"},
        {{}, "sizeway report merge expects the parts to join"},
        {{Part(1), "--fast"}, "sizeway report merge: unknown option \"--fast\""},
    };
    // --out comes last, after the parts, so the same ending suits the case without any part as
    // well.
    for (const auto& [parts, message] : cases) {
        std::vector<std::string> args = {"merge"};
        args.insert(args.end(), parts.begin(), parts.end());
        args.insert(args.end(), {"--out", (dir / "never").string()});
        EXPECT_EQ(Report(args), kExitDataFault) << message;
        // `str()` returns a new string on each call, so one copy is kept: `begin` and `end` below
        // must come from the same one.
        const std::string said = err.str();
        EXPECT_NE(said.find(message), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_FALSE(std::filesystem::exists(dir / "never")) << message << ": nothing is written";
    }
}

TEST_F(ReportCommandTest, ASceneGivenByItsFileIsReportedOn) {
    // `SetUp` leaves the directory uncreated, and `copy_file` does not make it.
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(DefaultScenePath(), dir / "mine.json");
    ASSERT_EQ(
        Report({"--scene", (dir / "mine.json").string(), "--levels", "2", "--runs", "1",
                "--players", "idle", "--bot-levels", "Normal", "--out", (dir / "r").string()}),
        0)
        << err.str();
    const json report = json::parse(ReadText(dir / "r" / "report.json"));
    // The report names the scene by the path it was given.
    EXPECT_EQ(report["scene"], (dir / "mine.json").string());
    ASSERT_EQ(report["levels"].size(), 1u);
    // A level keeps its number in the scene even when it is the only one in the report and so
    // stands at index 0.
    EXPECT_EQ(report["levels"][0]["number"], 2);
    EXPECT_EQ(report["levels"][0]["players"]["idle"]["died"], 1);
    // --quiet is left out here so that this line appears.
    EXPECT_NE(err.str().find("races 1 of 1"), std::string::npos) << "the progress line";
    EXPECT_NE(out.str().find("1 races over 1 jobs"), std::string::npos) << out.str();
}

TEST_F(ReportCommandTest, BadOptionsAreRefusedWithStatusTwo) {
    // The last cases are sums over the limit of 100000 races, with defaults filling what is not
    // given. 26 x 3 x 4 x 400 is 124800; with 100 members beside the 3 default players and 20
    // default runs, 26 x 3 x 103 x 20 is 160680. The 26 is the number of levels in the shipped
    // scene: changing it changes these texts.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--runs", "0"}, "report --runs expects a whole number of races (at least 1), got \"0\""},
        {{"--jobs", "many"}, "report --jobs expects a whole number of jobs (at least 1)"},
        {{"--seed", "-1"}, "report --seed expects a whole number, got \"-1\""},
        {{"--out"}, "report --out needs a value"},
        {{"--players", "perfect+script:x.txt"}, "report --players expects idle, perfect"},
        {{"--players", "idle+idle"}, "report --players names \"idle\" twice"},
        {{"--players", "novice:delay=soon"}, "novice: delay expects a number, 0 or more"},
        {{"--bot-levels", "Brutal"}, "report --bot-levels expects Random, Easy, Normal or Hard"},
        {{"--levels", "3-1"}, "report --levels expects N or FIRST-LAST (from 1), got \"3-1\""},
        {{"--levels", "40"}, "--levels 40-40: the scene has 26 levels"},
        {{"--scene", "/nonexistent/scene.json"}, "/nonexistent/scene.json"},
        {{"--set", "LevelMaster.nothing=1"}, "nothing"},
        {{"--fast"}, "report: unknown option \"--fast\""},
        {{"--bot-levels", "Easy+Easy"}, "report --bot-levels names \"Easy\" twice"},
        {{"--runs", "2147483647"}, "report --runs expects at most 1000 races, got \"2147483647\""},
        {{"--jobs", "100000"}, "report --jobs expects at most 256 jobs"},
        {{"--scene", ""}, "report --scene expects a file, got \"\""},
        {{"--runs", "1", "--runs", "2"}, "report --runs is given twice"},
        {{"--shard", "0/3"}, "report --shard expects K/N with 1 <= K <= N <= 10000, got \"0/3\""},
        {{"--shard", "4/3"}, "report --shard expects K/N"},
        {{"--shard", "2"}, "report --shard expects K/N"},
        {{"--shard", "1/2", "--precision", "5"}, "report --shard cannot be used with --precision"},
        {{"--shard", "1/2", "--fail-on-warning"}, "report --fail-on-warning belongs to the merge"},
        {{"--precision", "0"}, "report --precision expects a whole number of percentage points"},
        {{"--precision", "51"}, "report --precision expects at most 50 points, got \"51\""},
        {{"--precision", "5", "--players", "perfect+novice+idle+random"},
         "26 levels, 3 bot starts, 4 players and 400 runs (the most --precision races) make "
         "124800 races"},
        {{"--population", "0"},
         "report --population expects a whole number of members (at least 1)"},
        {{"--population", "101"}, "report --population expects at most 100 members, got \"101\""},
        {{"--population", "many"}, "report --population expects a whole number of members"},
        {{"--population", "2", "--population", "3"}, "report --population is given twice"},
        {{"--population", "100"},
         "26 levels, 3 bot starts, 3 players, 100 members and 20 runs make 160680 races"},
        {{"--runs", "1000", "--players", "perfect+novice+idle+random"},
         "26 levels, 3 bot starts, 4 players and 1000 runs make 312000 races; a report races at "
         "most 100000"},
    };
    for (const auto& [args, message] : cases) {
        std::vector<std::string> all = args;
        // A directory is named in each case, so that a report written despite the fault would be
        // seen.
        all.insert(all.end(), {"--out", (dir / "never").string()});
        // The case of --out without a value must stay as it is. With the ending added, the first
        // --out would take the second as its value.
        if (args.size() == 1 && args[0] == "--out") all = args;
        EXPECT_EQ(Report(all), kExitDataFault) << message;
        EXPECT_NE(err.str().find(message), std::string::npos) << err.str();
        EXPECT_FALSE(std::filesystem::exists(dir / "never")) << "nothing is written";
    }
    // Help is no fault: it gives status 0 and goes to `out`, not `err`.
    EXPECT_EQ(Report({"--help"}), 0);
    EXPECT_NE(out.str().find("--jobs N"), std::string::npos);
}

TEST_F(ReportCommandTest, AnOptionFaultIsOneLineWithoutTheUsage) {
    // One example per kind of fault: unknown, repeated, help mixed with other arguments, a missing
    // value, a bad value, a repeated option with values, and a stray word at the end.
    const std::vector<std::string> cases[] = {
        {"--fast"},        {"--quiet", "--quiet"},       {"-h", "--help"},     {"--seed"},
        {"--levels", "x"}, {"--out", "a", "--out", "b"}, {"--jobs", "2", "x"},
    };
    for (const std::vector<std::string>& args : cases) {
        EXPECT_EQ(Report(args), kExitDataFault) << args.front();
        const std::string said = err.str();
        // Exactly one line end: neither a second line nor a message without its end.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_EQ(said.rfind("sizeway report", 0), 0u) << said;
        EXPECT_EQ(said.find("usage"), std::string::npos) << said;
    }
}

// The output directory is tried before any race, so a long report does not fail at its very end
// over something known at the start.
TEST_F(ReportCommandTest, AnOutThatCannotHoldTheReportIsRefusedBeforeRacing) {
    WriteText(dir / "file", "a file");
    // A directory that bears the name of an output: the target itself can be written to, but this
    // one file cannot be put in place.
    std::filesystem::create_directories(dir / "taken" / "report.html");
    // The second message is the system's own wording for a path that leads through a file, hence
    // the capital letter, unlike the first.
    const std::pair<std::filesystem::path, const char*> cases[] = {
        {dir / "file", "file: not a directory"},
        {dir / "file" / "below", "file/below: Not a directory"},
        {dir / "taken", "taken: report.html is a directory"},
    };
    // The name `out` hides the fixture's stream inside this loop; `Report` still writes to the
    // member, and the checks read `err`.
    for (const auto& [out, message] : cases) {
        // No --quiet: a race run would show on the progress line.
        EXPECT_EQ(Report({"--set", kTinyLevels, "--runs", "1", "--out", out.string()}),
                  kExitDataFault)
            << out;
        EXPECT_NE(err.str().find(message), std::string::npos) << err.str();
        EXPECT_EQ(err.str().find("races "), std::string::npos) << "nothing is raced";
    }
    // The refusal must not have touched what stood in the way.
    EXPECT_EQ(ReadText(dir / "file"), "a file");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken" / "report.html"));
}

// The three outputs have to change together or not at all. The test lets report.json fit and
// report.md fail, the point at which writing the files one after another would leave a new JSON
// beside old pages.
TEST_F(ReportCommandTest, AFullDiskKeepsTheOldReportWhole) {
    // A level name long enough that report.md outgrows report.json, so a disk that takes
    // report.json is full before report.md is whole.
    const std::string name(40000, 'n');
    // Ends in --out without its value, so that each run can add its own directory.
    const std::vector<std::string> args = {
        "--set",
        "LevelMaster.levels=[{\"name\": \"" + name +
            "\", \"complexRoadParts\": [\"#Short Start\", \"#Finish Line\"]}]",
        "--players",
        "idle",
        "--bot-levels",
        "Easy",
        "--runs",
        "1",
        "--quiet",
        "--out"};
    std::vector<std::string> whole = args;
    whole.push_back((dir / "whole").string());
    ASSERT_EQ(Report(whole), 0) << err.str();
    // Measured on a run with room, with the same arguments, so the limit below falls between the
    // sizes of the two files.
    const auto jsonSize = std::filesystem::file_size(dir / "whole" / "report.json");
    // If report.md fitted under the limit too, the disk would never be full and the test would
    // prove nothing.
    ASSERT_GT(std::filesystem::file_size(dir / "whole" / "report.md"), jsonSize + 1);

    const auto full = dir / "full";
    PlaceOldReport(full);
    std::vector<std::string> onFullDisk = args;
    onFullDisk.push_back(full.string());
    // A file size limit makes every write past it fail, as a full disk would; it is set in a
    // child so that the test program keeps its own limits.
    const testing::ChildRun run = testing::RunInChild([&](std::string& said) {
        ::signal(SIGXFSZ, SIG_IGN);
        // SIGXFSZ is ignored above, since by default it ends the process; ignored, the write fails
        // with an error that the command can report. The limit leaves room for report.json and one
        // byte more. The hard limit is lowered too, and a process without privileges cannot raise
        // it again.
        const rlimit limit{jsonSize + 1, jsonSize + 1};
        // 3 is a status the checks below do not expect, so a limit that could not be set is not
        // mistaken for the command's own failure.
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
        const int status = Report(onFullDisk);
        // The child has its own copy of `err`, so what it wrote reaches the test program through
        // `said` alone.
        said = err.str();
        return status;
    });
    ASSERT_TRUE(run.started);
    // Tells an orderly end from a death by signal; the exit status means something in the first
    // case only.
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 1) << run.said;
    EXPECT_NE(run.said.find("report.md"), std::string::npos) << run.said;
    // "File too large" is the system's text for a write past the size limit.
    EXPECT_NE(run.said.find("File too large; the old report is kept"), std::string::npos)
        << run.said;
    // This includes report.json, although its new text did fit.
    for (const char* file : kOutputs) EXPECT_EQ(ReadText(full / file), std::string("old ") + file);
    EXPECT_EQ(Leftovers(full), std::vector<std::string>{});

    // With room again the same command replaces all three.
    EXPECT_EQ(Report(onFullDisk), 0) << err.str();
    for (const char* file : kOutputs) {
        EXPECT_EQ(ReadText(full / file), ReadText(dir / "whole" / file)) << file;
    }
    EXPECT_EQ(Leftovers(full), std::vector<std::string>{});
}

// A worker that dies midway, killed as from outside through the workers' test hook, at one job
// and at several: every worker of a round dies once it has sent `dieAfter` races.
struct LostWorker {
    // Handed to `PrintTo`, so a failing case shows its name instead of raw bytes.
    std::string name;
    int jobs;
    // Counted per worker, not for the pool. With 4 jobs and 3 here, 12 of 16 races arrive and 4
    // are lost; the round that repeats them gives each worker one race, too few to reach 3, so all
    // 16 are there in the end.
    int dieAfter;
    std::size_t missing;  // races that are still missing after they are run again
};

// GoogleTest finds this function through the type of its argument, so it has to stay in the
// namespace of `LostWorker`.
void PrintTo(const LostWorker& lost, std::ostream* out) {
    *out << lost.name;
}

// The two aliases below name this one fixture, so that each can have its own list of cases: one
// where the second round brings back what was lost, one where it does not.
class LostWorkerTest : public ReportCommandTest, public ::testing::WithParamInterface<LostWorker> {
  protected:
    /// The tiny report under dir/lost, made with the hook, over an old report there.
    int ReportWithDyingWorkers() {
        // The old report is put in place before the run, so a test can tell replaced files from
        // kept ones.
        PlaceOldReport(dir / "lost");
        ::setenv(RacePool::kDieAfterVariable, std::to_string(GetParam().dieAfter).c_str(), 1);
        // The hook is an environment variable, set just for this call and removed after it, so
        // that a later report in the same test runs with workers that live.
        const int status = Report(TinyArgs(dir / "lost", GetParam().jobs));
        ::unsetenv(RacePool::kDieAfterVariable);
        return status;
    }
    void TearDown() override {
        ::unsetenv(RacePool::kDieAfterVariable);
        // The variable is removed once more before this, for a run that left by an exception: left
        // set, it would kill the workers of the tests that follow.
        ReportCommandTest::TearDown();
    }
};

using LostWorkersRacesRunAgain = LostWorkerTest;
using RacesLostTwiceFailTheReport = LostWorkerTest;

// Losing workers may show in the messages but not in the report: the repeated races have to land
// in their places with the same results.
TEST_P(LostWorkersRacesRunAgain, AndTheReportIsTheOneOfWorkersThatLived) {
    // Raced without the hook, for comparison, with the same number of jobs.
    Tiny("clean", GetParam().jobs);
    ASSERT_EQ(ReportWithDyingWorkers(), 0) << err.str();
    EXPECT_NE(err.str().find("a worker stopped (killed by signal 9); its "), std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("races were run again"), std::string::npos) << err.str();
    for (const char* file : kOutputs) {
        EXPECT_EQ(ReadText(dir / "lost" / file), ReadText(dir / "clean" / file)) << file;
    }
}

// Lost races are run again once. If workers die in that round too, the command gives up with
// status 1 and leaves the old report as it was instead of writing one with gaps.
TEST_P(RacesLostTwiceFailTheReport, NamingHowManyAreMissing) {
    EXPECT_EQ(ReportWithDyingWorkers(), 1);
    const std::string missing = std::to_string(GetParam().missing) + " of 16 races did not run";
    EXPECT_NE(err.str().find(missing), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("killed by signal 9"), std::string::npos) << err.str();
    for (const char* file : kOutputs) {
        EXPECT_EQ(ReadText(dir / "lost" / file), std::string("old ") + file);
    }
    EXPECT_EQ(Leftovers(dir / "lost"), std::vector<std::string>{});
}

// 16 races. One job: its only worker, then the one that runs the rest again. Four jobs: four
// races each, then the lost races one (or three) each.
INSTANTIATE_TEST_SUITE_P(TinyReport, LostWorkersRacesRunAgain,
                         ::testing::Values(LostWorker{"OneJobLosesItsLastFour", 1, 12, 0},
                                           LostWorker{"FourJobsLoseOneEach", 4, 3, 0}),
                         testing::CaseName{});
// What is missing is 16 less what two rounds deliver. One job and 5: 5 arrive, 11 are left, 5 more
// arrive, 6 are missing. Four jobs and 1: 4 and 4 arrive, 8 are missing. With 0 nothing arrives at
// all.
INSTANTIATE_TEST_SUITE_P(TinyReport, RacesLostTwiceFailTheReport,
                         ::testing::Values(LostWorker{"OneJobLosesElevenThenSix", 1, 5, 6},
                                           LostWorker{"FourJobsLoseTwelveThenEight", 4, 1, 8},
                                           LostWorker{"EveryWorkerDiesAtOnce", 2, 0, 16}),
                         testing::CaseName{});

// The arithmetic on races made up by hand: one level, one player, one bot level, four runs.
TEST(ReportBuilderTest, RatesTimesMarginsAndDeathGroupsAreCountedFromTheRaces) {
    // One group of four races, small enough to work out each figure by hand. The results are
    // filled in the order of the planned tasks, as `Build` pairs the two by their place.
    ReportOptions options;
    options.players = {"perfect"};
    options.botLevels = {"Easy"};
    options.runs = 4;
    LevelFacts level;
    level.number = 1;
    level.name = "Made Up";
    level.length = 100;
    const std::vector<RaceTask> tasks = ReportBuilder::PlanRaces(options, {level});
    ASSERT_EQ(tasks.size(), 4u);
    std::vector<RaceResult> results(4);
    // Race by race: a win over a bot that finishes, a win over one that dies, a loss, and a death.
    const char* outcomes[] = {"won", "won", "lost", "died"};
    const double seconds[] = {20, 22, 30, 12.5};
    const char* bots[] = {"finished", "died", "finished", "finished"};
    const double botSeconds[] = {21, 8, 28, 31};
    for (int i = 0; i < 4; ++i) {
        results[i].player.outcome = outcomes[i];
        results[i].player.seconds = seconds[i];
        results[i].bot.outcome = bots[i];
        results[i].bot.seconds = botSeconds[i];
        // Two steps down, both in the third race, so that the number of decisions and the number
        // of races that had any come out differently below.
        results[i].easier = i == 2 ? 2 : 0;
    }
    results[3].player.deathKind = "Narrow";
    results[3].player.deathAt = 40.7;
    results[1].bot.deathKind = "BigHole";
    results[1].bot.deathAt = 40.2;
    const auto report = ReportBuilder::Build(options, "made-up.json", {level}, tasks, results);
    const auto& p = report["levels"][0]["players"]["perfect"];
    EXPECT_EQ(p["winRate"], 0.5);
    EXPECT_EQ(p["lossRate"], 0.25);
    EXPECT_EQ(p["deathRate"], 0.25);
    // The won and lost races count, at 20, 22 and 30 s. The death at 12.5 s is no finish and stays
    // out.
    EXPECT_EQ(p["finishTime"]["count"], 3);
    EXPECT_EQ(p["finishTime"]["mean"], 24.0);
    EXPECT_EQ(p["finishTime"]["median"], 22.0);
    // Deviations of -4, -2 and 6 from the mean give 56 / 3 and its root 4.320: the sum is divided
    // by the number of races, not by one less.
    EXPECT_NEAR(p["finishTime"]["spread"].get<double>(), 4.320, 1e-3);
    // 40.7 is reported as 40: a place is cut down to its whole road unit, so deaths within the
    // same unit form one group.
    EXPECT_EQ(p["deaths"].dump(), R"([{"kind":"Narrow","at":40,"count":1}])");
    EXPECT_EQ(p["bot"]["finishRate"], 0.75);
    // (21 + 28 + 31) / 3, rounded to three decimals; the bot that died at 8 s is left out.
    EXPECT_EQ(p["bot"]["finishTime"]["mean"], 26.667);
    EXPECT_EQ(p["bot"]["deaths"].dump(), R"([{"kind":"BigHole","at":40,"count":1}])");
    EXPECT_EQ(p["bot"]["easier"], 2);
    // The rate counts races, not decisions: one race of four had any, although the bot made two.
    EXPECT_EQ(p["bot"]["easierRate"], 0.25);
    // Both finished in races 1 and 3: the bot 1 s behind, then 2 s ahead.
    EXPECT_EQ(p["margin"]["count"], 2);
    // (21 - 20) and (28 - 30) average to -0.5. Races where either side died have no margin.
    EXPECT_EQ(p["margin"]["mean"], -0.5);
    EXPECT_EQ(report["levels"][0]["warnings"].dump(), "[]");

    // A level nobody finishes, that is too short for its fastest player, and whose bot never
    // finishes is warned about.
    for (RaceResult& result : results) {
        // The seconds stay as they were; with outcomes of "died" they no longer count as finish
        // times.
        result.player.outcome = "died";
        result.bot.outcome = "died";
    }
    const auto bad = ReportBuilder::Build(options, "made-up.json", {level}, tasks, results);
    const std::string warnings = bad["levels"][0]["warnings"].dump();
    EXPECT_NE(warnings.find("no player reached the finish"), std::string::npos) << warnings;
    EXPECT_NE(warnings.find("the bot starting at Easy never finishes"), std::string::npos);
    results[0].player.outcome = "won";
    // One win in 9 s is enough: the fastest finish is measured against 15 s, not the mean.
    results[0].player.seconds = 9;
    const auto quick = ReportBuilder::Build(options, "made-up.json", {level}, tasks, results);
    EXPECT_NE(quick["levels"][0]["warnings"].dump().find("shorter than 15 s"), std::string::npos);
}

// A race with an error is left out of the counts and rates but named in the report, so that the
// figures rest on real races and the gap stays visible.
TEST(ReportBuilderTest, ARaceThatCouldNotRunCountsInNoFigure) {
    ReportOptions options;
    options.players = {"perfect"};
    options.botLevels = {"Easy"};
    options.runs = 4;
    LevelFacts level;
    level.number = 1;
    level.name = "Made Up";
    level.length = 100;
    const std::vector<RaceTask> tasks = ReportBuilder::PlanRaces(options, {level});
    std::vector<RaceResult> results(4);
    for (RaceResult& result : results) {
        result.player.outcome = "won";
        result.player.seconds = 20;
        result.bot.outcome = "finished";
        result.bot.seconds = 22;
    }
    const auto whole = ReportBuilder::Build(options, "made-up.json", {level}, tasks, results);
    EXPECT_FALSE(whole.contains("notRun")) << "a whole report reads as it always did";
    EXPECT_NE(ReportWriter::Markdown(whole).find("## Warnings\n\nNone.\n"), std::string::npos);

    // A fresh result clears the win of this race; the error text then marks it as not run.
    results[2] = RaceResult{};
    results[2].error = "the scene has no level 1";
    const auto report = ReportBuilder::Build(options, "made-up.json", {level}, tasks, results);
    const auto& p = report["levels"][0]["players"]["perfect"];
    EXPECT_EQ(p["races"], 3);
    // With the failed race in the count the win rate would be 0.75 instead of 1.0.
    EXPECT_EQ(p["won"], 3);
    // A race without an outcome could slip in as a runner that was stuck, or as a bot still
    // running; both counts have to stay at 0.
    EXPECT_EQ(p["stuck"], 0);
    EXPECT_EQ(p["winRate"], 1.0);
    EXPECT_EQ(p["bot"]["running"], 0);
    EXPECT_EQ(p["bot"]["finishRate"], 1.0);
    EXPECT_EQ(p["byBotLevel"]["Easy"]["races"], 3);
    EXPECT_EQ(report["figures"]["perfect"]["races"], 3);
    // Here the failed race does count: this is the size of the plan, and `notRun` says how many of
    // it are missing.
    EXPECT_EQ(report["races"], 4) << "the races planned";
    EXPECT_EQ(report["notRun"], 1);
    EXPECT_EQ(report["errors"].dump(), R"(["the scene has no level 1"])");
    const std::string total = "1 of 4 races could not run";
    const std::string markdown = ReportWriter::Markdown(report);
    // With a race missing, the section of warnings may not say that there are none, though the
    // level itself has nothing to warn of.
    EXPECT_EQ(markdown.find("None."), std::string::npos) << markdown;
    EXPECT_NE(markdown.find("- " + total), std::string::npos) << markdown;
    EXPECT_NE(markdown.find("- a race could not run: the scene has no level 1"), std::string::npos);
    EXPECT_NE(ReportWriter::Html(report).find("<li>" + total), std::string::npos);
}

TEST(ReportBuilderTest, WilsonIntervalsHoldAtTheEdgesAndInTheMiddle) {
    struct Case {
        // `part` successes among `whole` races; `low` and `high` are the ends of the expected 95 %
        // interval as shares from 0 to 1.
        int part, whole;
        double low, high;
    };
    // At 0 and at every race the interval still has a width: one race in n says little.
    const Case cases[] = {
        {0, 0, 0, 1},
        {10, 20, 0.2993, 0.7007},
        {0, 20, 0, 0.1611},
        {20, 20, 0.8389, 1},
        {2, 4, 0.1500, 0.8500},
        {1, 1, 0.2065, 1},
        {193, 385, 0.4516, 0.5510},
    };
    for (const Case& c : cases) {
        // With z = 1.96, n of n has its lower end at n / (n + z²): 20 of 20 gives 20 / 23.84 =
        // 0.8389, and 1 of 1 gives 0.2065. No races at all must give the full range from 0 to 1
        // and not a division by zero.
        const ReportBuilder::Interval interval = ReportBuilder::Wilson(c.part, c.whole);
        // The table holds four decimals, hence the tolerance.
        EXPECT_NEAR(interval.low, c.low, 1e-4) << c.part << " of " << c.whole;
        EXPECT_NEAR(interval.high, c.high, 1e-4) << c.part << " of " << c.whole;
    }
}

// Races made up by hand for one player over a few levels, the bot starting at Easy: each
// level's player outcomes (`w` won, `l` lost, `d` died) with the race's seconds and whether the
// bot finished.
class MadeUpReport : public ::testing::Test {
  protected:
    struct Race {
        char outcome;
        double seconds;
        bool botFinished;
    };

    // Turns the letters into the plan and the results that `Build` and `PlanMore` work on. It may
    // be called again within a test: facts, tasks and results are replaced, but
    // `options.precision` keeps its value.
    void Levels(const std::vector<std::vector<Race>>& races) {
        options.players = {player};
        options.botLevels = {"Easy"};
        // The number of runs is taken from the first level, so there must be at least one level,
        // and each must have as many races as the first. Otherwise results and planned tasks would
        // no longer match.
        options.runs = static_cast<int>(races.front().size());
        facts.clear();
        for (std::size_t i = 0; i < races.size(); ++i) {
            LevelFacts level;
            level.number = static_cast<int>(i) + 1;
            level.name = "Made Up " + std::to_string(i + 1);
            level.length = 100;
            facts.push_back(level);
        }
        // With one player and one bot start the plan runs level by level and, within a level, run
        // by run, which is the order in which the results are added below.
        tasks = ReportBuilder::PlanRaces(options, facts);
        results.clear();
        for (const std::vector<Race>& level : races) {
            for (const Race& race : level) {
                RaceResult result;
                // Any letter other than `w` and `l` counts as a death.
                result.player.outcome = race.outcome == 'w'   ? "won"
                                        : race.outcome == 'l' ? "lost"
                                                              : "died";
                result.player.seconds = race.seconds;
                result.bot.outcome = race.botFinished ? "finished" : "died";
                // One second after the player, so a race that both finish has a margin of +1.
                result.bot.seconds = race.seconds + 1;
                results.push_back(result);
            }
        }
    }

    nlohmann::ordered_json Build() const {
        return ReportBuilder::Build(options, "made-up.json", facts, tasks, results);
    }

    // Copied into the options by `Levels`, so a change takes effect at the next call of it.
    std::string player = "novice";
    ReportOptions options;
    std::vector<LevelFacts> facts;
    std::vector<RaceTask> tasks;
    std::vector<RaceResult> results;
};

// Two wins, a loss and a death. With one level and one bot start, the same interval must appear at
// each place that shows the win rate.
TEST_F(MadeUpReport, EveryShareCarriesItsInterval) {
    Levels({{{'w', 20, true}, {'w', 22, false}, {'l', 30, true}, {'d', 12, true}}});
    const auto report = Build();
    const auto& p = report["levels"][0]["players"]["novice"];
    EXPECT_EQ(p["winInterval"].dump(), "[0.15,0.85]");
    EXPECT_EQ(p["lossInterval"], p["deathInterval"]) << "one race each";
    EXPECT_EQ(p["bot"]["finishInterval"].dump(), "[0.3006,0.9544]") << "3 of 4";
    EXPECT_EQ(p["byBotLevel"]["Easy"]["winInterval"], p["winInterval"]);
    EXPECT_EQ(report["figures"]["novice"]["winInterval"], p["winInterval"]);
    const std::string markdown = ReportWriter::Markdown(report);
    EXPECT_NE(markdown.find("| 50 % (15–85) |"), std::string::npos) << markdown;
    // The mean and spread of 20, 22 and 30 s, shown with one decimal.
    EXPECT_NE(markdown.find("| 24.0 ± 4.3 |"), std::string::npos) << "a time with its spread";
}

TEST_F(MadeUpReport, WallsInTheCurveAndOverlongRacesAreWarnedAbout) {
    // The lists are named for their share of wins, with four races each, so one race is worth 25
    // points.
    const std::vector<Race> threeWins = {
        {'w', 20, true}, {'w', 20, true}, {'w', 20, true}, {'l', 20, true}};
    const std::vector<Race> oneWin = {
        {'w', 20, true}, {'l', 20, true}, {'l', 20, true}, {'l', 20, true}};
    const std::vector<Race> twoWins = {
        {'w', 20, true}, {'w', 20, true}, {'l', 20, true}, {'l', 20, true}};
    const std::vector<Race> noWin = {
        {'l', 20, true}, {'l', 20, true}, {'l', 20, true}, {'d', 20, true}};
    const std::vector<Race> slow = {
        {'w', 20, true}, {'w', 46, true}, {'w', 20, true}, {'l', 20, true}};
    const std::vector<Race> botFalls = {
        {'w', 20, false}, {'w', 20, false}, {'w', 20, false}, {'l', 20, false}};
    struct Case {
        const char* name;
        std::vector<std::vector<Race>> levels;
        // The expected text must be the whole warning, as the check compares for equality.
        const char* warning;  // of the last level; nullptr: none
    };
    // Pairs on either side of a rule: a fall from 75 to 25 % is a wall, one from 75 to 50 % is
    // not. In "nobody wins" the fall is 25 points as well, and three losing races do reach the
    // finish, so the level gets the warning about wins and no other.
    const Case cases[] = {
        {"a fall of 50 points",
         {threeWins, oneWin},
         "a wall for novice: it wins 25 % of its races "
         "after 75 % on the level before"},
        {"a fall of 25 points", {threeWins, twoWins}, nullptr},
        {"a rise", {oneWin, threeWins}, nullptr},
        {"nobody wins", {oneWin, noWin}, "no player wins it"},
        {"a race of 46 s", {threeWins, slow}, "a race longer than 45 s: novice took 46 s"},
        {"the bot falls every time",
         {threeWins, botFalls},
         "the bot starting at Easy never finishes"},
    };
    for (const Case& c : cases) {
        Levels(c.levels);
        const auto report = Build();
        // The last level is the one under test; those before it set up the comparison.
        const auto& warnings = report["levels"].back()["warnings"];
        if (!c.warning) {
            EXPECT_EQ(warnings.dump(), "[]") << c.name;
            EXPECT_EQ(ReportBuilder::WarningCount(report), 0u) << c.name;
            continue;
        }
        ASSERT_EQ(warnings.size(), 1u) << c.name << ": " << warnings;
        EXPECT_EQ(warnings[0], c.warning) << c.name;
        // The count covers the whole report, so this also shows that the level before has no
        // warning.
        EXPECT_EQ(ReportBuilder::WarningCount(report), 1u) << c.name;
        EXPECT_NE(ReportWriter::Markdown(report).find(c.warning), std::string::npos) << c.name;
    }
    // Only a novice's fall is a wall: the perfect player's curve is not the players' curve.
    player = "perfect";
    // The levels have to be built again, as the new player reaches the plan through `Levels`.
    Levels({threeWins, oneWin});
    EXPECT_EQ(Build()["levels"][1]["warnings"].dump(), "[]");
    // Options after the colon do not make it another kind of player.
    player = "novice:delay=0.2";
    Levels({threeWins, oneWin});
    EXPECT_EQ(Build()["levels"][1]["warnings"].size(), 1u) << "a novice with options";
}

// Follows the planning of further rounds: which groups get more races, how many, and with which
// run numbers and seeds.
TEST_F(MadeUpReport, PrecisionRacesMoreOnlyWhereAnIntervalIsTooWide) {
    const std::vector<Race> win(20, Race{'w', 20, true});
    std::vector<Race> even = win;
    // Every second race is lost, which makes 10 of 20: the share with the widest interval.
    for (std::size_t i = 0; i < even.size(); i += 2) even[i].outcome = 'l';
    Levels({win, even});
    // No precision has been asked for yet, so the number of runs stays as given, however wide the
    // intervals are.
    EXPECT_TRUE(ReportBuilder::PlanMore(options, tasks, results).empty()) << "fixed runs";

    options.precision = 5;
    // 20 of 20 is 84-100 %, 10 of 20 is 30-70 %: both race twice as many runs.
    std::vector<RaceTask> more = ReportBuilder::PlanMore(options, tasks, results);
    // 20 more for each of the two levels, which doubles both from 20 to 40.
    ASSERT_EQ(more.size(), 40u);
    EXPECT_EQ(more.front().level, 0);
    // Run numbers go on where the first round ended, so new races get new seeds instead of
    // repeating old ones.
    EXPECT_EQ(more.front().run, 20);
    EXPECT_EQ(more[19].run, 39);
    EXPECT_EQ(more[20].level, 1);
    // The seed follows from the run number alone, not from the round: run 39 has the seed it would
    // have had in a plan of 40 runs from the start.
    EXPECT_EQ(more.back().seed, ReportBuilder::RaceSeed(1, 1, "Easy", "novice", 39));

    // At 40 runs every win is within 5 points (91-100 %); the even level goes on.
    std::vector<Race> even40(40, Race{'w', 20, true});
    for (std::size_t i = 0; i < even40.size(); i += 2) even40[i].outcome = 'l';
    // 40 of 40 reaches down to 40 / 43.84 = 91 %, a half width of about 4.4 points, so that level
    // is done; 20 of 40 is still about ±15.
    Levels({std::vector<Race>(40, Race{'w', 20, true}), even40});
    options.precision = 5;
    more = ReportBuilder::PlanMore(options, tasks, results);
    // All 40 belong to the even level, as runs 40 to 79.
    ASSERT_EQ(more.size(), 40u);
    EXPECT_EQ(more.front().level, 1);
    EXPECT_EQ(more.front().run, 40);
    std::vector<Race> capped(ReportBuilder::kPrecisionRuns, Race{'w', 20, true});
    for (std::size_t i = 0; i < capped.size(); i += 2) capped[i].outcome = 'l';
    Levels({capped});
    // ±1 is out of reach for an even share: 200 of 400 is still about ±5 points. At the cap the
    // planning ends all the same, and the report says what was missed.
    options.precision = 1;
    EXPECT_TRUE(ReportBuilder::PlanMore(options, tasks, results).empty()) << "at the cap";
    const auto report = Build();
    EXPECT_EQ(report["precision"], 1);
    EXPECT_EQ(report["levels"][0]["warnings"].dump(),
              R"(["against the bot starting at Easy, a share is ±5 points after 400 races, )"
              R"(wider than ±1 asked"])");
}

// The seed depends on the race's place in the plan and not on when or where it is run, which is
// what lets jobs, slices and repeated races give the same results.
TEST(ReportBuilderTest, EachRaceHasItsOwnSeedFromItsPlaceInThePlan) {
    const uint32_t a = ReportBuilder::RaceSeed(1, 0, "Easy", "perfect", 0);
    EXPECT_EQ(a, ReportBuilder::RaceSeed(1, 0, "Easy", "perfect", 0));
    // Each of these differs from `a` in a single argument: the report's seed, level, bot start,
    // player and run, in that order. An argument that the seed ignored would show up as an equal
    // value.
    for (uint32_t other : {ReportBuilder::RaceSeed(2, 0, "Easy", "perfect", 0),
                           ReportBuilder::RaceSeed(1, 1, "Easy", "perfect", 0),
                           ReportBuilder::RaceSeed(1, 0, "Hard", "perfect", 0),
                           ReportBuilder::RaceSeed(1, 0, "Easy", "novice", 0),
                           ReportBuilder::RaceSeed(1, 0, "Easy", "perfect", 1)}) {
        EXPECT_NE(a, other);
    }
}

}  // namespace
}  // namespace sizeway
