// The shipped scene with one piece of content broken at a time: each fault the loader cannot see
// (every value is well formed) but the game could not be played with is refused with exit status
// 2 and a message naming the place in the file; the faults that are legal data are warnings and
// the game runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "core/base/Log.h"
#include "core/io/Storage.h"
#include "support/TempDirectory.h"

namespace sizeway {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Places in the shipped scene (tools/scene/ lays them out in this order).
const json::json_pointer kLevels("/objects/5/components/0/fields/levels");
// These pointers go by array index, and the expected messages in the cases repeat the same indexes
// as plain text. Inserting or moving a template or object in the shipped scene therefore means
// updating both.
const json::json_pointer kTwinSection("/templates/20/components/0/fields");
const json::json_pointer kFinishSection("/templates/21/components/0/fields");
const json::json_pointer kPlayerTrack("/objects/13/components/0/fields");
const json::json_pointer kBotTrack("/objects/14/components/0/fields");
const json::json_pointer kGameMaster("/objects/3/components/0/fields");
const json::json_pointer kSettings("/objects/4/components/0/fields");
const json::json_pointer kStartWindow("/objects/19/children/0/components/0/fields");
const json::json_pointer kSaveLoadMaster("/objects/9/components/0/fields");

// Finds a template by name instead of by index and returns the fields of its first component. The
// result is a reference into the scene, so assigning to it edits the document; it holds only while
// the templates array does not grow.
json& SectionOf(json& scene, const std::string& name) {
    for (json& templ : scene["templates"]) {
        if (templ["name"] == name) return templ["components"][0]["fields"];
    }
    // A renamed section ends the case with an exception naming it, instead of letting the case
    // edit the wrong place.
    throw std::runtime_error("no section " + name);
}

// One way to break the scene and what must come of it. The edit is made in place on a freshly
// parsed copy, so cases do not affect each other.
struct ContentCase {
    // Also the suffix of the test's name and of its temporary directory, so it must be unique and
    // hold only letters, digits and underscores.
    const char* name;
    std::function<void(json&)> breakIt;
    // 0 where the finding is a warning and the game still runs, kExitDataFault where the scene is
    // refused.
    int status;
    const char* message;  // expected within the reported findings
};

// Each case must lead to exactly one line of findings, so an edit may not upset a second check.
// Pointers count from 0 while the messages count levels from 1: kLevels / 1 is reported as level
// 2. Dividing a pointer by a number or a string appends an index or a key.
const ContentCase kCases[] = {
    {"LevelWithoutSections", [](json& s) { s[kLevels / 1 / "complexRoadParts"] = json::array(); },
     kExitDataFault,
     "/objects/5/components/0/fields/levels/1/complexRoadParts: level 2 \"Duck Down\" has no "
     "sections; its race would have no road and no finish"},
    {"NoLevels", [](json& s) { s[kLevels] = json::array(); }, kExitDataFault,
     "/objects/5/components/0/fields/levels: no levels; there would be nothing to race"},
    {"LevelWithoutAFinish", [](json& s) { s[kLevels / 0 / "complexRoadParts"].erase(4); },
     kExitDataFault, "/levels/0/complexRoadParts: level 1 \"First Steps\" never reaches a finish"},
    {"FinishSectionWithoutItsFlag", [](json& s) { s[kFinishSection].erase("finalLevelPoint"); },
     kExitDataFault,
     "/templates/21/components/0/fields/finalLevelPoint: section \"Finish Line\" holds a "
     "FinalLevelPoint road part but finalLevelPoint is not set"},
    {"LevelNamingAnObjectThatIsNoSection",
     [](json& s) { s[kLevels / 3 / "complexRoadParts" / 0] = "#Coin"; }, kExitDataFault,
     "/levels/3/complexRoadParts/0: level 4 \"Leap of Faith\": \"Coin\" has no ComplexRoadPart "
     "component, so it is not a section"},
    {"SectionWithoutRoadParts",
     [](json& s) { SectionOf(s, "Warm-up Straight")["roadParts"] = json::array(); }, kExitDataFault,
     "/templates/2/components/0/fields/roadParts: section \"Warm-up Straight\" has no road "
     "parts; it would add nothing to the track"},
    {"SectionListingAnotherSectionsPart",
     [](json& s) { s[kTwinSection / "roadParts" / 0] = "#Warm-up Straight/01 Empty"; },
     kExitDataFault,
     "/templates/20/components/0/fields/roadParts/0: section \"Twin Trouble\" lists the road "
     "part \"01 Empty\", which lies outside the section"},
    {"RoadPartWithoutLength",
     [](json& s) {
         // Sets the length to exactly 0, the edge of the range: the rule is "above 0", so zero
         // itself is already refused.
         json& templ = s["/templates/2/children/0/components/0/fields"_json_pointer];
         templ["roadLength"] = 0;
     },
     kExitDataFault,
     "/templates/2/children/0/components/0/fields/roadLength: section \"Warm-up Straight\", road "
     "part \"01 Empty\": the length must be above 0"},
    {"TwinCountsDoNotMatch", [](json& s) { s[kPlayerTrack / "roadType"] = "Bot"; }, kExitDataFault,
     "twin counts do not match: the levels of \"LevelMaster\" hold twin parts and are read by 0 "
     "player track(s) and 2 bot track(s)"},
    {"BotTrackReadingOtherLevels",
     [](json& s) {
         // A copy by value, not a reference: the rename must not touch the original, and push_back
         // may move the array's elements, which would leave a reference dangling.
         json copy = s["/objects/5"_json_pointer];
         copy["name"] = "Other Levels";
         s["objects"].push_back(copy);
         // Objects are referred to by name, which is why the copy was renamed first. The bot track
         // now reads the copy and the player track stays on the original, so the copy has 0 player
         // tracks and 1 bot track.
         s[kBotTrack / "levelMaster"] = "Other Levels";
     },
     kExitDataFault,
     "twin counts do not match: the levels of \"Other Levels\" hold twin parts and are read by 0 "
     "player track(s) and 1 bot track(s)"},
    {"GameMasterMissingReferences",
     [](json& s) {
         // Two references go missing at once to show that they are gathered into a single message,
         // "levelMaster, settings", and not reported on a line each.
         s[kGameMaster].erase("levelMaster");
         s[kGameMaster].erase("settings");
     },
     kExitDataFault,
     "/objects/3: GameMaster: the scene sets no levelMaster, settings; the game could not start"},
    {"WindowTheInterfaceOpensIsMissing", [](json& s) { s[kStartWindow / "name"] = "Start"; },
     kExitDataFault,
     "/objects/19/components/0/fields/windows: no window is named \"StartLevelWindow\", which the "
     "interface opens"},
    {"WindowWithoutTemplate", [](json& s) { s[kStartWindow].erase("windowTemplate"); },
     kExitDataFault,
     "/objects/19/children/0/components/0/fields/windowTemplate: window \"StartLevelWindow\" has "
     "no windowTemplate; it could not open"},
    {"SecondGameMaster",
     [](json& s) {
         // Copied by value for the same reason as the level master above. The copy lands at the
         // end of the array, and the expected index 23 is the number of objects the shipped scene
         // has before it is added.
         json copy = s["/objects/3"_json_pointer];
         copy["name"] = "Another Game";
         s["objects"].push_back(copy);
     },
     kExitDataFault,
     "/objects/23: a second GameMaster (the first is on \"GameMaster\"); a scene holds exactly "
     "one game"},
    // Values with which a race could not end: runners that stand still or run backwards, that
    // step over the finish between two physics steps, or that start where a float cannot hold
    // their step.
    {"RunnersStandStill", [](json& s) { s[kSettings / "boardSpeed"] = 0; }, kExitDataFault,
     "/objects/4/components/0/fields/boardSpeed: the forward speed boardSpeed × speedScaleRatio "
     "× (1 + scale) (0 × 2 × (1 + scale)) is 0 at scale 0, not a finite speed above 0; the "
     "runners would never reach the finish"},
    {"RunnersRunBackwards", [](json& s) { s[kSettings / "boardSpeed"] = -1; }, kExitDataFault,
     "(-1 × 2 × (1 + scale)) is -2 at scale 0, not a finite speed above 0"},
    {"RatioBelowZero", [](json& s) { s[kSettings / "speedScaleRatio"] = -0.5; }, kExitDataFault,
     "(2 × -0.5 × (1 + scale)) is -1 at scale 0, not a finite speed above 0"},
    {"RunnersStepOverTheFinish", [](json& s) { s[kSettings / "boardSpeed"] = 1e8; }, kExitDataFault,
     "/objects/4/components/0/fields/boardSpeed: the forward speed boardSpeed × speedScaleRatio "
     "× (1 + scale) (1e+08 × 2 × (1 + scale)) reaches 4e+08 units a second"},
    {"RunnersJustFastEnoughToStepOverTheFinish", [](json& s) { s[kSettings / "boardSpeed"] = 30; },
     kExitDataFault,
     "farther than the finish is long (14); it could pass the finish without touching it"},
    {"RoadStartsTooFarAway", [](json& s) { s[kPlayerTrack / "defaultStartPos"] = 1e8; },
     kExitDataFault,
     "/objects/13/components/0/fields/defaultStartPos: the road's start 1e+08 is so far from the "
     "origin that a float cannot hold a runner's step of 0.0666667 a frame there"},
    {"RunnerStartsTooFarAway",
     [](json& s) {
         // The braced list becomes a JSON array of three numbers. Neighbouring floats near 1e8 lie
         // 8 apart, so adding a step of 0.0666667 rounds back to the same position and the runner
         // would never move.
         s["/objects/15/children/0/position"_json_pointer] = {0, 0, 1e8};
     },
     kExitDataFault,
     "/objects/15/children/0: the runner's start z 1e+08 is so far from the origin that a float "
     "cannot hold a runner's step"},
    // A save's file name that is no plain name of its own: the save would replace the data
    // directory, the lock, or land outside the directory.
    {"SaveFileNameEmpty", [](json& s) { s[kSaveLoadMaster / "fileName"] = ""; }, kExitDataFault,
     "/objects/9/components/0/fields/fileName: SaveLoadMaster: the stored file name \"\" is "
     "empty; it must be \"/\" and a plain file name of its own, such as \"/save.json\""},
    {"SaveFileNameIsTheLock", [](json& s) { s[kSaveLoadMaster / "fileName"] = "/lock"; },
     kExitDataFault,
     "/objects/9/components/0/fields/fileName: SaveLoadMaster: the stored file name \"/lock\" "
     "takes the program's own \"lock\""},
    {"SaveFileNameOutsideTheDirectory",
     [](json& s) { s[kSaveLoadMaster / "fileName"] = "/../x.json"; }, kExitDataFault,
     "/objects/9/components/0/fields/fileName: SaveLoadMaster: the stored file name "
     "\"/../x.json\" holds a second \"/\", so it names a file in another folder"},
    {"TheOnlyGameMasterIsInactive", [](json& s) { s["/objects/3/active"_json_pointer] = false; },
     kExitDataFault,
     "/objects/3: the GameMaster on \"GameMaster\" is inactive (its object or a parent is not "
     "active); nothing would start the game, and a run would never end"},
    // Legal data: the connector does nothing, and the game runs.
    {"ButtonConnectorNamingNoButton",
     [](json& s) {
         // Renames only what the second connector looks for; the template's buttons stay as they
         // are, so the lookup finds nothing.
         s[kStartWindow / "windowBaseContext" / "buttonConnectors" / 1 / "buttonName"] =
             "HatButton";
     },
     0,
     "/objects/19/children/0/components/0/fields/windowBaseContext/buttonConnectors/1: warning: "
     "window \"StartLevelWindow\": its template \"StartLevelWindow Visual\" has no button named "
     "\"HatButton\"; the connector does nothing"},
    {"TextConnectorNamingNoText",
     [](json& s) {
         // Replaces the whole list, so the faulty connector is at index 0 whatever the shipped
         // window holds.
         s[kStartWindow / "windowBaseContext" / "textConnectors"] =
             json::parse(R"([{"textName": "Motto", "textValue": "Go!"}])");
     },
     0, "textConnectors/0: warning: window \"StartLevelWindow\": its template "},
    {"FinishFlagWithoutAFinishPart",
     [](json& s) {
         // The finish part is taken as the section's last child, so parts added before it do not
         // disturb this case.
         json& last = s["/templates/21/children"_json_pointer].back()["components"][0]["fields"];
         // Guards the assumption about the shipped scene. A failed ASSERT returns from this lambda
         // only: the failure is recorded, but the test body goes on with the scene unedited.
         ASSERT_EQ(last["roadPartType"], "FinalLevelPoint");
         // The flag stays set while the part is gone, the reverse of FinishSectionWithoutItsFlag,
         // which is refused where this only warns.
         last["roadPartType"] = "Empty";
     },
     0,
     "/templates/21/components/0/fields/finalLevelPoint: warning: section \"Finish Line\" has "
     "finalLevelPoint set but no FinalLevelPoint road part"},
    {"TwinPartWithoutVisualBody",
     [](json& s) {
         json& floor = s["/templates/20/children/1/components/0/fields"_json_pointer];
         // value() gives false when the key is absent, so a changed scene fails this assertion
         // instead of throwing.
         ASSERT_TRUE(floor.value("isTwinRoad", false));
         // A refusal is expected here, not a warning as in the cases just before.
         floor.erase("visualObj");
     },
     kExitDataFault,
     "/templates/20/children/1/components/0/fields/visualObj: section \"Twin Trouble\", road part "
     "\"02 BrickFloor\" is a twin part without a visualObj; the bot's copy could not be hidden"},
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// ContentCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const ContentCase& c, std::ostream* out) {
    *out << c.name;
}

// The leading :: is needed: inside sizeway, a plain testing:: finds the project's own namespace,
// where TempDirectory lives.
class MalformedContentTest : public ::testing::TestWithParam<ContentCase> {
  protected:
    // googletest sets the parameter before it constructs the fixture, so GetParam() can be used
    // here. A directory per case keeps cases apart when they run in parallel.
    testing::TempDirectory temp{std::string("content-") + GetParam().name};
};

// Breaks a copy of the shipped scene, runs the game on it, then runs only the scene check on the
// same file and requires the same status and the same text from both.
TEST_P(MalformedContentTest, IsReportedWithThePlace) {
    const ContentCase& c = GetParam();
    std::optional<std::string> shipped = ReadTextFile(DefaultScenePath());
    ASSERT_TRUE(shipped);
    json scene = json::parse(*shipped);
    c.breakIt(scene);
    const fs::path path = temp.Path() / "scene.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the application opens it.
    std::ofstream(path) << scene.dump(1);

    Options options;
    options.headless = true;
    // A bound on the run for the cases that only warn, where the game does start.
    options.frames = 3;
    options.seed = 1;
    options.scene = path.string();
    options.dataDir = (temp.Path() / "data").string();
    std::ostringstream out, err;
    LogCapture quiet;
    EXPECT_EQ(RunApplication(options, out, err), c.status);
    const std::string findings = err.str();
    EXPECT_NE(findings.find(path.string() + ": "), std::string::npos) << findings;
    // The message is a fragment, so a case can leave out the parts it does not care about. The cut
    // at 3000 characters only limits what a failure prints.
    EXPECT_NE(findings.find(c.message), std::string::npos) << findings.substr(0, 3000);
    // Counting line ends catches knock-on findings: a second report fails the case even when the
    // expected one is there.
    EXPECT_EQ(std::count(findings.begin(), findings.end(), '\n'), 1) << "one message: " << findings;
    // A refused scene is refused before anything in it wakes: nothing is saved.
    if (c.status != 0) {
        EXPECT_FALSE(fs::exists(temp.Path() / "data" / "save.json"));
    }

    // The scene check agrees.
    std::ostringstream checkOut, checkErr;
    // Clears the headless run's settings, so only the check is asked for.
    options = {};
    options.checkScene = path.string();
    EXPECT_EQ(RunApplication(options, checkOut, checkErr), c.status);
    // Compared in full, path included, which works because both runs read the same file.
    EXPECT_EQ(checkErr.str(), findings);
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedContentTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ContentCase>& info) {
                             return std::string(info.param.name);
                         });

// A scene without a game has nothing that starts a race or ends the run: refused by the check and
// by a run, before anything wakes.
TEST(GamelessSceneTest, IsRefusedWithThePlace) {
    // No objects at all, an object without a GameMaster, and a GameMaster that exists only in a
    // template, which does not count as one in the scene.
    const char* const scenes[] = {
        "{}",
        R"({"objects": [{"name": "x"}]})",
        R"({"templates": [{"name": "Game", "components": [{"type": "GameMaster"}]}],
            "objects": [{"name": "x"}]})",
    };
    testing::TempDirectory temp("content-gameless");
    for (const char* text : scenes) {
        const fs::path path = temp.Path() / "scene.json";
        std::ofstream(path) << text;
        // The whole output, not a fragment: the place is given as /objects even for "{}", which
        // has no such key.
        const std::string expected = path.string() +
                                     ": /objects: no scene object has a GameMaster; nothing would "
                                     "start the game, and a run would never end\n";
        Options options;
        options.checkScene = path.string();
        std::ostringstream out, err;
        EXPECT_EQ(RunApplication(options, out, err), kExitDataFault) << text;
        EXPECT_EQ(err.str(), expected) << text;

        // Without this reset checkScene would still be set for the second half, which is meant to
        // be a real run.
        options = {};
        options.headless = true;
        options.frames = 3;
        options.scene = path.string();
        options.dataDir = (temp.Path() / "data").string();
        std::ostringstream runOut, runErr;
        LogCapture quiet;
        EXPECT_EQ(RunApplication(options, runOut, runErr), kExitDataFault) << text;
        EXPECT_EQ(runErr.str(), expected) << text;
    }
}

// The same checks run after the overrides, so a value set on the command line is held to them.
TEST(OverriddenContentTest, EndlessRaceValuesAreRefused) {
    // Two stages can refuse a value. 1e8 fits a float field's bound of 1e+09, so it is set and the
    // content check refuses it; 1e30 is over the bound and fails as an override, with a message
    // starting "--set". 1e999 is too large even for a double, and its message shows the number as
    // typed.
    const std::pair<const char*, const char*> cases[] = {
        {"Settings.boardSpeed=0", "is 0 at scale 0, not a finite speed above 0"},
        {"Settings.boardSpeed=-1", "is -2 at scale 0, not a finite speed above 0"},
        {"Settings.boardSpeed=1e8", "it could pass the finish without touching it"},
        {"PlayerTrack.defaultStartPos=1e8", "the road's start 1e+08 is so far from the origin"},
        // Beyond the bound of a float field: products of such values leave the float range.
        {"Settings.boardSpeed=1e30",
         "--set Settings.boardSpeed: the number 1e+30 is out of range: a float field holds at "
         "most 1e+09 either way"},
        {"Drag Area.maxYPercentageForNormalize=3e38",
         "--set Drag Area.maxYPercentageForNormalize: the number 3e+38 is out of range"},
        {"GameMaster.active=false",
         "/objects/3: the GameMaster on \"GameMaster\" is inactive (its object or a parent is not "
         "active); nothing would start the game, and a run would never end"},
        {"Settings.boardSpeed=1e999",
         "--set Settings.boardSpeed: the number 1e999 is out of range"},
    };
    testing::TempDirectory temp("content-overrides");
    for (const auto& [assignment, message] : cases) {
        Options options;
        options.headless = true;
        options.frames = 3;
        // One assignment per run, so each message can be traced to its value. No scene path is
        // set, so the application uses its own choice of scene.
        options.overrides = {assignment};
        options.dataDir = (temp.Path() / "data").string();
        std::ostringstream out, err;
        LogCapture quiet;
        EXPECT_EQ(RunApplication(options, out, err), kExitDataFault) << assignment;
        const std::string findings = err.str();
        EXPECT_NE(findings.find(message), std::string::npos) << assignment << ": " << findings;
        EXPECT_EQ(std::count(findings.begin(), findings.end(), '\n'), 1) << findings;
    }
}

// The baseline for the cases above: as the unbroken scene reports nothing, the single finding in
// each case comes from its own edit.
TEST(ShippedContentTest, HasNothingToReport) {
    Options options;
    options.checkScene = DefaultScenePath();
    std::ostringstream out, err;
    EXPECT_EQ(RunApplication(options, out, err), 0);
    // Status 0 alone would let warnings through, so the output must be empty as well.
    EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace sizeway
