// Inputs that would fill the memory: a scene or a script that never ends (/dev/zero), a scene file
// far larger than any scene, a small scene whose templates multiply. Each is refused with one line
// and exit status 2 before the memory is spent; and the shipped scene stays far inside every limit
// a scene is held to.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/players/ScriptPlayer.h"
#include "app/report/ReportCommand.h"
#include "core/base/Log.h"
#include "core/base/Sanitizers.h"
#include "core/io/Storage.h"
#include "core/load/SceneLoader.h"
#include "core/object/Hierarchy.h"
#include "core/object/Scene.h"
#include "game/GameRegistry.h"
#include "support/ChildRun.h"
#include "support/OddFiles.h"
#include "support/TempDirectory.h"

namespace sizeway {
namespace {

namespace fs = std::filesystem;

// Runs the program's command line in a child whose address space is capped, so that an input read
// without a bound ends the child rather than filling this machine's memory. The sanitizers reserve
// far more address space than they use, so under them the child runs without the cap.
testing::ChildRun RunCapped(const std::vector<std::string>& args) {
    return testing::RunInChild([&](std::string& said) {
        if (!kAddressSanitizer) {
            const rlimit cap{std::size_t{2} << 30, std::size_t{2} << 30};
            ::setrlimit(RLIMIT_AS, &cap);
        }
        LogCapture quiet;
        std::ostringstream out, err;
        int status = kExitDataFault;
        if (!args.empty() && args.front() == "report") {
            status = RunReportCommand({args.begin() + 1, args.end()}, out, err);
        } else {
            Options options;
            std::string error;
            if (!ParseCommandLine(args, options, error)) {
                said = "command line: " + error;
                return 100;
            }
            status = RunApplication(options, out, err);
        }
        said = err.str();
        return status;
    });
}

// `levels` templates, each holding two copies of the one before: a few kilobytes that stand for
// 2^levels objects, and one copy of the last in the scene.
std::string DoublingTemplates(int levels) {
    std::string text = R"({"templates": [{"name": "T0"})";
    for (int i = 1; i <= levels; ++i) {
        const std::string previous = "T" + std::to_string(i - 1);
        text += R"(, {"name": "T)" + std::to_string(i) + R"(", "children": [{"instance": ")" +
                previous + R"("}, {"instance": ")" + previous + R"("}]})";
    }
    return text + R"(], "objects": [{"instance": "T)" + std::to_string(levels) + R"("}]})";
}

TEST(OversizedInputTest, IsRefusedWithOneLineBeforeItIsRead) {
    testing::TempDirectory temp("oversized");
    const fs::path huge = temp.Path() / "huge.json";
    ASSERT_TRUE(testing::MakeSparseFile(huge, "{", std::size_t{100} << 30));
    const fs::path doubling = temp.Path() / "doubling.json";
    std::ofstream(doubling) << DoublingTemplates(40);
    const std::string data = (temp.Path() / "data").string();
    const std::string sceneAtZero = "/dev/zero holds more than the 16 MB a scene may hold\n";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string says;
    };
    const Case cases[] = {
        {"check-scene of an endless stream", {"check-scene", "/dev/zero"}, sceneAtZero},
        {"a run's endless scene",
         {"--headless", "--frames", "2", "--data-dir", data, "--scene", "/dev/zero"},
         sceneAtZero},
        {"the report's endless scene",
         {"report", "--scene", "/dev/zero", "--out", (temp.Path() / "report").string()},
         "sizeway report: " + sceneAtZero},
        {"a 100 GB scene",
         {"check-scene", huge.string()},
         huge.string() + " holds 107374182400 bytes, more than the 16 MB a scene may hold\n"},
        {"templates that double 40 times, 3 KB",
         {"check-scene", doubling.string()},
         doubling.string() +
             ": /templates/15/children/1/instance: this copy of \"T14\" (32767 objects) would "
             "take the scene past the 100000 objects a scene may build (it has built 98287); the "
             "rest of the document is not read\n"},
        {"an endless script",
         {"--headless", "--frames", "2", "--data-dir", data, "--player", "script:/dev/zero"},
         "/dev/zero holds more than the 4 MB a script may hold\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testing::ChildRun run = RunCapped(c.args);
        ASSERT_TRUE(run.started);
        ASSERT_TRUE(WIFEXITED(run.status)) << "ended by signal " << WTERMSIG(run.status);
        EXPECT_EQ(WEXITSTATUS(run.status), kExitDataFault) << run.said;
        EXPECT_EQ(run.said, c.says);
    }
}

// The largest magnitude of a number anywhere in `value`.
double LargestMagnitude(const nlohmann::json& value) {
    if (value.is_number()) return std::fabs(value.get<double>());
    double largest = 0;
    if (value.is_structured()) {
        for (const nlohmann::json& item : value)
            largest = std::max(largest, LargestMagnitude(item));
    }
    return largest;
}

// The limits are there for hostile input: the game's own scene keeps a wide margin to each.
TEST(OversizedInputTest, TheShippedSceneIsFarInsideTheLimits) {
    std::string error;
    const std::optional<std::string> text = ReadSceneFile(DefaultScenePath(), &error);
    ASSERT_TRUE(text) << error;
    EXPECT_LT(text->size() * 10, kMaxSceneFileBytes);
    EXPECT_LT(LargestMagnitude(nlohmann::json::parse(*text, nullptr, true, true)) * 1000,
              kMaxSceneFloat);

    Scene scene;
    std::vector<std::string> errors;
    ASSERT_TRUE(SceneLoader(AllTypes()).LoadText(scene, *text, "scene", errors, LoadMode::Check));
    std::size_t objects = 0;
    for (const auto* roots : {&scene.Roots(), &scene.TemplateRoots()}) {
        Hierarchy::ForEach(*roots, true, [&](GameObject&) { ++objects; });
    }
    EXPECT_LT(objects * 10, kMaxSceneObjects) << objects << " objects";
}

}  // namespace
}  // namespace sizeway
