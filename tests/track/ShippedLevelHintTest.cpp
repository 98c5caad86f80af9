// The scale hints of every shipped level (assets/scene.json), on the player's road as a runner
// goes along it: each hinted part's hint is offered once, in road order, and the marker of a part
// the runner has gone past is gone. The runner either reports every part it passes through its
// trigger (but for a hammer, which it ducks under without touching the head) or reports none.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/io/Preferences.h"
#include "core/io/Storage.h"
#include "core/load/SceneLoader.h"
#include "core/object/Scene.h"
#include "core/object/TypeInfo.h"
#include "flow/GameMaster.h"
#include "game/GameRegistry.h"
#include "support/TempDirectory.h"
#include "track/ComplexRoadMaster.h"

namespace sizeway::testing {
namespace {

constexpr float kStep = 0.25f;

std::string ScenePath() {
    const char* assets = std::getenv("SIZEWAY_ASSETS");
    return std::string(assets ? assets : "assets") + "/scene.json";
}

/// A hinted part of the laid track.
struct Hinted {
    RoadPart* part = nullptr;
    const ComplexRoadPart* section = nullptr;
    std::string name;
    /// Road position `posZ` lies at or beyond the part's far end (measured in its section, as the
    /// road measures it).
    bool IsBehind(float posZ) const {
        return posZ - section->GetLocalPos().z >= part->GetFarestPoint().z;
    }
};

class ShippedLevelHintTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scene->SetStorage(&storage);
        scene->SetPreferences(&preferences);
        std::vector<std::string> errors;
        ASSERT_TRUE(SceneLoader(AllTypes()).LoadFile(*scene, ScenePath(), errors, LoadMode::Wake))
            << ScenePath() << (errors.empty() ? "" : ": " + errors.front());
        for (Transform* root : scene->Roots()) {
            if (!game) game = root->GetGameObject().GetComponentInChildren<GameMaster>(true);
        }
        ASSERT_TRUE(game && game->levelMaster && game->humanPlayer);
        road = dynamic_cast<ComplexRoadMaster*>(game->humanPlayer->roadMaster.Get());
        ASSERT_NE(road, nullptr) << "the player's road lays the levels";
        ASSERT_TRUE(road->useHint);
    }
    void TearDown() override { scene.reset(); }

    /// Lays level `index` of the list on the player's road, as a restart does.
    void Lay(std::size_t index) {
        road->Clear();
        game->levelMaster->levelMode = LevelMode::Order;
        game->levelMaster->currentLevel = static_cast<int>(index);
        road->Create();
        road->Run();
    }

    /// The laid track's hinted parts in road order.
    std::vector<Hinted> HintedParts() const {
        std::vector<Hinted> hinted;
        for (const Handle<ComplexRoadPart>& section : road->_complexRoadParts) {
            for (const Handle<RoadPart>& part : section->roadParts) {
                if (!part->hintObject) continue;
                hinted.push_back(
                    {part.Get(), section.Get(),
                     section->GetGameObject().Name() + "/" + part->GetGameObject().Name()});
            }
        }
        return hinted;
    }

    TempDirectory data{"shipped-hints"};
    Storage storage{data.Path()};
    Preferences preferences{data / "prefs.json"};
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    GameMaster* game = nullptr;
    ComplexRoadMaster* road = nullptr;
};

TEST_F(ShippedLevelHintTest, EveryHintIsOfferedOnceInOrderAndGoesOncePassed) {
    const struct {
        const char* name;
        bool reportsParts;
    } runners[] = {{"reports each part but hammers", true}, {"reports no part", false}};
    const std::vector<Level>& levels = game->levelMaster->levels;
    ASSERT_FALSE(levels.empty());
    for (const auto& runner : runners) {
        for (std::size_t index = 0; index < levels.size(); ++index) {
            SCOPED_TRACE(std::string(runner.name) + ", level " + std::to_string(index + 1) + " " +
                         levels[index].name);
            Lay(index);
            const std::vector<Hinted> hinted = HintedParts();
            std::map<const RoadPart*, bool> shown;
            std::vector<std::string> offered;
            std::set<std::string> lingering;
            for (float trackPos = kStep; trackPos < road->roadLength + 1; trackPos += kStep) {
                RoadPart* before = road->currentRoadPart.Get();
                road->UpdateCharPos(trackPos);
                RoadPart* now = road->currentRoadPart.Get();
                // The runner's trigger meets a part's trigger just after the part begins.
                if (runner.reportsParts && now && now != before &&
                    now->roadPartType != RoadPartType::Hammer) {
                    now->PassRoadPart();
                }
                for (const Hinted& h : hinted) {
                    const bool active = h.part->hintObject->GetGameObject().ActiveSelf();
                    if (active && !shown[h.part]) offered.push_back(h.name);
                    shown[h.part] = active;
                    if (active && h.IsBehind(road->currentPos)) lingering.insert(h.name);
                }
            }
            std::vector<std::string> expected;
            for (const Hinted& h : hinted) expected.push_back(h.name);
            EXPECT_EQ(offered, expected);
            EXPECT_TRUE(lingering.empty())
                << "markers left behind the runner: " << ::testing::PrintToString(lingering);
        }
    }
}

}  // namespace
}  // namespace sizeway::testing
