// Every kind of road part in the shipped game that a runner gets through cleanly shows it: on
// the channel the runner's body raises (a pass, the opening of a shared part, the player's win
// at the finish) something of the part moves or shows within a tenth of a second, and a couple
// of seconds later all of it is back as it was but for what the part is meant to lose (its
// stub) or keep (the finish's confetti). A brick wall reacts through its own bricks (their
// break and dust), which a runner's body sets off by touch, not through this part.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ShippedGameFixture.h"
#include "core/object/Transform.h"
#include "flow/GameMaster.h"
#include "runners/HumanPlayer.h"
#include "track/CollectableItem.h"
#include "track/ComplexRoadMaster.h"
#include "track/HintObject.h"
#include "track/LevelMaster.h"
#include "track/RoadPart.h"
#include "track/RoadPartKind.h"

namespace sizeway::testing {
namespace {

enum class SetOff { Pass, Open, Win };

struct ReactionCase {
    RoadPartType type;
    SetOff how;
};

// What one piece of a part looks like.
struct Look {
    bool shown;
    Vector3 position, scale;
    Quaternion turn;
    bool operator==(const Look&) const = default;
};

// The part's pieces but its coins and keys and its hint, which move on their own.
void LookAt(Transform& at, std::map<Transform*, Look>& looks) {
    const GameObject& object = at.GetGameObject();
    if (object.GetComponent<CollectableItem>() || object.GetComponent<HintObject>()) return;
    looks[&at] = {at.GetGameObject().ActiveInHierarchy(), at.LocalPosition(), at.LocalScale(),
                  at.LocalRotation()};
    for (Transform* child : at.Children()) LookAt(*child, looks);
}

std::map<Transform*, Look> LookOf(RoadPart& part) {
    std::map<Transform*, Look> looks;
    LookAt(part.GetTransform(), looks);
    return looks;
}

bool Under(Transform* piece, const GameObject* object) {
    for (Transform* at = piece; at && object; at = at->Parent()) {
        if (&at->GetGameObject() == object) return true;
    }
    return false;
}

class ShippedScenePassReactionTest : public ShippedGameFixture {
  protected:
    ShippedScenePassReactionTest() : ShippedGameFixture("pass-reaction") {}

    void Lay(std::size_t index) {
        road->Clear();
        game->levelMaster->levelMode = LevelMode::Order;
        game->levelMaster->currentLevel = static_cast<int>(index);
        road->Create();
        road->Run();
    }
    void StepSeconds(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) scene->RunFrame(1.0f / 60);
    }

    // Sets the part off as a runner's body would, then checks that it reacts and settles.
    void Check(RoadPart& part, SetOff how) {
        const std::map<Transform*, Look> rest = LookOf(part);
        switch (how) {
            case SetOff::Pass:
                part.onRunnerPassed.Raise();
                break;
            case SetOff::Open:
                part.Interact();
                break;
            case SetOff::Win:
                part.ShowFinalEffect();
                break;
        }
        StepSeconds(0.1f);
        int reacting = 0;
        for (const auto& [piece, look] : LookOf(part)) {
            const Look& before = rest.at(piece);
            if (look.shown && (!before.shown || look.scale != before.scale ||
                               look.turn != before.turn || look.position != before.position)) {
                ++reacting;
            }
        }
        EXPECT_GT(reacting, 0) << "something of the part shows the pass";
        StepSeconds(2.5f);
        const GameObject* stub = part.stubObj.Get();
        const GameObject* kept = part.finalEffect.Get();
        for (const auto& [piece, look] : LookOf(part)) {
            if (Under(piece, stub) || Under(piece, kept) || !look.shown) continue;
            EXPECT_EQ(look, rest.at(piece)) << piece->GetGameObject().Name() << " is back";
        }
    }

    ComplexRoadMaster* road = nullptr;
};

TEST_F(ShippedScenePassReactionTest, EveryKindGotThroughCleanlyReactsAndSettles) {
    road = dynamic_cast<ComplexRoadMaster*>(game->humanPlayer->roadMaster.Get());
    ASSERT_NE(road, nullptr);
    using T = RoadPartType;
    const ReactionCase cases[] = {
        {T::SmallHole, SetOff::Pass},      {T::BigHole, SetOff::Pass},
        {T::BrickFloor, SetOff::Pass},     {T::Narrow, SetOff::Pass},
        {T::SmallPillars, SetOff::Pass},   {T::BigPillars, SetOff::Pass},
        {T::SmallGates, SetOff::Pass},     {T::BigGates, SetOff::Pass},
        {T::SmallWideGates, SetOff::Pass}, {T::BigWideGates, SetOff::Pass},
        {T::Twister, SetOff::Open},        {T::FinalLevelPoint, SetOff::Win},
    };
    std::map<T, SetOff> left;
    for (const ReactionCase& c : cases) left[c.type] = c.how;
    const std::vector<Level>& levels = game->levelMaster->levels;
    for (std::size_t index = 0; index < levels.size() && !left.empty(); ++index) {
        Lay(index);
        for (const Handle<ComplexRoadPart>& section : road->_complexRoadParts) {
            for (const Handle<RoadPart>& part : section->roadParts) {
                auto found = part ? left.find(part->roadPartType) : left.end();
                if (found == left.end()) continue;
                SCOPED_TRACE(RoadPartKindName(found->first) + " in " + levels[index].name);
                Check(*part, found->second);
                left.erase(found);
            }
        }
    }
    for (const auto& [type, how] : left) {
        ADD_FAILURE() << "no shipped level holds a " << RoadPartKindName(type);
    }
}

}  // namespace
}  // namespace sizeway::testing
