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
#include "core/Log.h"
#include "core/Storage.h"
#include "support/TempDirectory.h"

namespace sizeway {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Places in the shipped scene (tools/scene/ lays them out in this order).
const json::json_pointer kLevels("/objects/5/components/0/fields/levels");
const json::json_pointer kTwinSection("/templates/20/components/0/fields");
const json::json_pointer kFinishSection("/templates/21/components/0/fields");
const json::json_pointer kPlayerTrack("/objects/13/components/0/fields");
const json::json_pointer kBotTrack("/objects/14/components/0/fields");
const json::json_pointer kGameMaster("/objects/3/components/0/fields");
const json::json_pointer kStartWindow("/objects/19/children/0/components/0/fields");

json& SectionOf(json& scene, const std::string& name) {
    for (json& templ : scene["templates"]) {
        if (templ["name"] == name) return templ["components"][0]["fields"];
    }
    throw std::runtime_error("no section " + name);
}

struct ContentCase {
    const char* name;
    std::function<void(json&)> breakIt;
    int status;
    const char* message;  // expected within the reported findings
};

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
         json copy = s["/objects/5"_json_pointer];
         copy["name"] = "Other Levels";
         s["objects"].push_back(copy);
         s[kBotTrack / "levelMaster"] = "Other Levels";
     },
     kExitDataFault,
     "twin counts do not match: the levels of \"Other Levels\" hold twin parts and are read by 0 "
     "player track(s) and 1 bot track(s)"},
    {"GameMasterMissingReferences",
     [](json& s) {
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
    // Legal data: the connector does nothing, and the game runs.
    {"ButtonConnectorNamingNoButton",
     [](json& s) {
         s[kStartWindow / "windowBaseContext" / "buttonConnectors" / 1 / "buttonName"] =
             "HatButton";
     },
     0,
     "/objects/19/children/0/components/0/fields/windowBaseContext/buttonConnectors/1: warning: "
     "window \"StartLevelWindow\": its template \"StartLevelWindow Visual\" has no button named "
     "\"HatButton\"; the connector does nothing"},
    {"TextConnectorNamingNoText",
     [](json& s) {
         s[kStartWindow / "windowBaseContext" / "textConnectors"] =
             json::parse(R"([{"textName": "Motto", "textValue": "Go!"}])");
     },
     0, "textConnectors/0: warning: window \"StartLevelWindow\": its template "},
    {"FinishFlagWithoutAFinishPart",
     [](json& s) {
         json& last = s["/templates/21/children"_json_pointer].back()["components"][0]["fields"];
         ASSERT_EQ(last["roadPartType"], "FinalLevelPoint");
         last["roadPartType"] = "Empty";
     },
     0,
     "/templates/21/components/0/fields/finalLevelPoint: warning: section \"Finish Line\" has "
     "finalLevelPoint set but no FinalLevelPoint road part"},
    {"TwinPartWithoutVisualBody",
     [](json& s) {
         json& floor = s["/templates/20/children/1/components/0/fields"_json_pointer];
         ASSERT_TRUE(floor.value("isTwinRoad", false));
         floor.erase("visualObj");
     },
     kExitDataFault,
     "/templates/20/children/1/components/0/fields/visualObj: section \"Twin Trouble\", road part "
     "\"02 BrickFloor\" is a twin part without a visualObj; the bot's copy could not be hidden"},
};

void PrintTo(const ContentCase& c, std::ostream* out) {
    *out << c.name;
}

class MalformedContentTest : public ::testing::TestWithParam<ContentCase> {
  protected:
    testing::TempDirectory temp{std::string("content-") + GetParam().name};
};

TEST_P(MalformedContentTest, IsReportedWithThePlace) {
    const ContentCase& c = GetParam();
    std::optional<std::string> shipped = ReadTextFile(DefaultScenePath());
    ASSERT_TRUE(shipped);
    json scene = json::parse(*shipped);
    c.breakIt(scene);
    const fs::path path = temp.Path() / "scene.json";
    std::ofstream(path) << scene.dump(1);

    Options options;
    options.headless = true;
    options.frames = 3;
    options.seed = 1;
    options.scene = path.string();
    options.dataDir = (temp.Path() / "data").string();
    std::ostringstream out, err;
    LogCapture quiet;
    EXPECT_EQ(RunApplication(options, out, err), c.status);
    const std::string findings = err.str();
    EXPECT_NE(findings.find(path.string() + ": "), std::string::npos) << findings;
    EXPECT_NE(findings.find(c.message), std::string::npos) << findings.substr(0, 3000);
    EXPECT_EQ(std::count(findings.begin(), findings.end(), '\n'), 1) << "one message: " << findings;
    // A refused scene is refused before anything in it wakes: nothing is saved.
    if (c.status != 0) {
        EXPECT_FALSE(fs::exists(temp.Path() / "data" / "save.json"));
    }

    // The scene check agrees.
    std::ostringstream checkOut, checkErr;
    options = {};
    options.checkScene = path.string();
    EXPECT_EQ(RunApplication(options, checkOut, checkErr), c.status);
    EXPECT_EQ(checkErr.str(), findings);
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedContentTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ContentCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ShippedContentTest, HasNothingToReport) {
    Options options;
    options.checkScene = DefaultScenePath();
    std::ostringstream out, err;
    EXPECT_EQ(RunApplication(options, out, err), 0);
    EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace sizeway
