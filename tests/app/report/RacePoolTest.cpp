// The pool hands races out one at a time, later levels first, to as many workers as asked: each
// result must still land at its task's place, whatever the number of workers and however few
// races each one gets, and be the race's own (as raced alone in this process).

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/report/RacePool.h"
#include "app/report/RaceSimulator.h"
#include "app/run/SceneStart.h"
#include "core/io/Storage.h"

namespace sizeway {
namespace {

const char* const kTwoLevels =
    R"(LevelMaster.levels=[)"
    R"({"name": "Open Road", "complexRoadParts": ["#Short Start", "#Finish Line"]},)"
    R"({"name": "One Wall", "complexRoadParts": ["#Short Start", "#Brick Smash", "#Finish Line"]}])";

TEST(RacePoolTest, EachResultIsItsTasksWhateverTheWorkersAndTheOrderRacesAreGivenIn) {
    const std::string path = DefaultScenePath();
    const std::optional<std::string> text = ReadTextFile(path, nullptr);
    ASSERT_TRUE(text) << path;
    const RaceSimulator simulator(*text, path, {kTwoLevels});
    // Levels out of order, so the later level is raced first; players that part differently.
    std::vector<RaceTask> tasks;
    const int levels[] = {0, 1, 0, 1, 1};
    const char* const players[] = {"perfect", "idle", "idle", "perfect", "idle"};
    for (int i = 0; i < 5; ++i) {
        tasks.push_back({levels[i], i % 2 ? "Hard" : "Easy", players[i], i, 11u + 7u * i});
    }
    std::vector<std::string> alone;
    for (const RaceTask& task : tasks) alone.push_back(ToJson(simulator.Run(task)).dump());
    ASSERT_NE(alone[1], alone[3]) << "the races must tell their places apart";

    // One worker, fewer races than two per worker, one each, and more workers than races.
    for (const int jobs : {1, 3, 5, 12}) {
        SCOPED_TRACE("jobs " + std::to_string(jobs));
        std::size_t reported = 0;
        const RacePool::Races races =
            RacePool::Run(simulator, tasks, jobs, [&](std::size_t done, std::size_t total) {
                EXPECT_EQ(total, tasks.size());
                reported = done;
            });
        EXPECT_EQ(races.missing, 0u);
        EXPECT_EQ(races.rerun, 0u);
        EXPECT_EQ(reported, tasks.size());
        ASSERT_EQ(races.results.size(), tasks.size());
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            EXPECT_EQ(ToJson(races.results[i]).dump(), alone[i]) << "task " << i;
        }
    }
}

}  // namespace
}  // namespace sizeway
