// The shipped scene (assets/scene.json) loaded with every game type, checked against the content
// rules of docs/content.md: levels, sections, road parts, hats and the flow objects' values.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/load/SceneLoader.h"
#include "core/object/GameObject.h"
#include "core/object/Scene.h"
#include "core/object/TypeInfo.h"
#include "core/physics/BoxCollider.h"
#include "core/physics/Rigidbody.h"
#include "core/render/Camera.h"
#include "core/render/MeshRenderer.h"
#include "game/GameRegistry.h"
#include "progression/FileFormat.h"
#include "progression/HatsMaster.h"
#include "progression/SaveLoadMaster.h"
#include "track/CollectableItem.h"
#include "track/ComplexRoadMaster.h"
#include "track/ComplexRoadPart.h"
#include "track/InteractObj.h"
#include "track/LevelMaster.h"
#include "track/RoadPart.h"
#include "track/Settings.h"

namespace sizeway {
namespace {

// Coins, keys, bricks and each part's own trigger box all carry this one tag, so a test that wants
// a part's own trigger has to tell them apart by their owner.
constexpr const char* kTriggerTag = "RoadPartTrigger";
// Absorbs float rounding, both at the ends of scale intervals and where part lengths are summed
// and compared with a stored total.
constexpr float kEps = 1e-4f;

// The runner's silhouette by scale (docs/content.md): openings are cut from it.
float RunnerHeight(float scale) {
    // Grows with scale: 0.8 at scale 0, 1.6 at the neutral 0.5 and 2.4 at 1, so the tallest runner
    // an interval admits is the one at its upper end.
    return 0.8f + 1.6f * scale;
}
// Shrinks as scale grows: 1.8 at scale 0, 1.15 at 0.5 and 0.5 at 1. The widest runner an interval
// admits is therefore the one at its lower end, the opposite of the height.
float RunnerWidth(float scale) {
    return 1.8f - 1.3f * scale;
}
// Grows with scale, from 0.5 at scale 0 through 2.5 at 0.5 to 4.5 at 1, so a hole is decided by
// the lower end of its interval alone.
float JumpReach(float scale) {
    return 0.5f + 4.0f * scale;
}

// Without SIZEWAY_ASSETS the path is relative, so the test must then run from the directory that
// holds assets.
std::string ScenePath() {
    const char* assets = std::getenv("SIZEWAY_ASSETS");
    return std::string(assets ? assets : "assets") + "/scene.json";
}

// Written as exclusions: a kind added to the enum counts as an obstacle at once and is held to
// every obstacle rule below.
bool IsObstacle(RoadPartType type) {
    return type != RoadPartType::Empty && type != RoadPartType::FinalLevelPoint;
}

// Kinds whose outcome depends on the runner's scale at the moment of contact.
bool TestsScale(RoadPartType type) {
    return IsObstacle(type) && type != RoadPartType::Twister && type != RoadPartType::BrickFloor &&
           type != RoadPartType::Hammer;
}

// Both ends belong to the interval, widened by kEps: for 0.4 to 0.6 a scale of 0.60005 is inside
// and 0.6002 is not.
bool Inside(float scale, const RoadPart& part) {
    return part.minScaleFactor - kEps <= scale && scale <= part.maxScaleFactor + kEps;
}

bool IsBelow(const Transform& t, const GameObject& ancestor) {
    return t.IsChildOf(ancestor.GetTransform());
}

// Loads the shipped scene once for the whole suite and lets the tests query it through static
// helpers. The scene is shared and mutable, so a test that changes it must put it back before it
// ends. Most rules are checked on the section templates; levels only refer to those templates, and
// LevelParts and LevelLength follow the references.
class ShippedSceneTest : public ::testing::Test {
  protected:
    // GoogleTest runs this once, before the first test. The registry has to be filled before the
    // loader reads the scene, because the loader is given the registry to work from.
    static void SetUpTestSuite() {
        types_ = new TypeRegistry();
        RegisterAllTypes(*types_);
        scene_ = new Scene();
        std::vector<std::string> errors;
        loaded_ = SceneLoader(*types_).LoadFile(*scene_, ScenePath(), errors, LoadMode::Check);
        // Each loader message becomes a failure of its own, even when the load as a whole reports
        // success.
        for (const std::string& e : errors) ADD_FAILURE() << e;
    }
    // The scene goes first, while the registry its objects were loaded through still exists.
    static void TearDownTestSuite() {
        delete scene_;
        delete types_;
    }
    // A fatal failure in SetUp keeps the test body from running, so no test has to check again
    // that the scene loaded.
    void SetUp() override { ASSERT_TRUE(loaded_) << ScenePath() << " does not load"; }

    // Finds the object by name and returns its component by reference. ASSERT macros need a
    // function returning void, so a missing object or component is reported by throwing, which
    // ends the calling test instead of handing it a null reference.
    template <class T>
    static T& Single(const char* name) {
        GameObject* object = scene_->Find(name, true);
        EXPECT_NE(object, nullptr) << name;
        T* component = object ? object->GetComponent<T>() : nullptr;
        if (!component) throw std::runtime_error(std::string("no component on ") + name);
        return *component;
    }
    static LevelMaster& Levels() { return Single<LevelMaster>("LevelMaster"); }
    // Collects the template roots that carry a ComplexRoadPart, whether or not a level uses them,
    // so a section no level refers to must still obey the section rules.
    static std::vector<ComplexRoadPart*> Sections() {
        std::vector<ComplexRoadPart*> out;
        for (Transform* root : scene_->TemplateRoots()) {
            if (auto* s = root->GetGameObject().GetComponent<ComplexRoadPart>()) out.push_back(s);
        }
        return out;
    }
    // Flattens a level into its parts in road order. A section listed twice contributes the same
    // part pointers twice, so counts are per laying, not per template. Every section handle must
    // be set and carry a ComplexRoadPart, since both are dereferenced here.
    static std::vector<RoadPart*> LevelParts(const Level& level) {
        std::vector<RoadPart*> parts;
        for (const Handle<GameObject>& t : level.complexRoadParts) {
            for (const Handle<RoadPart>& p : t->GetComponent<ComplexRoadPart>()->roadParts) {
                parts.push_back(p.Get());
            }
        }
        return parts;
    }
    // Adds up the stored totalLength of the sections, not the lengths of their parts;
    // SectionPartsLieEndToEndAndTheLengthIsTheirSum is what ties the two together.
    static float LevelLength(const Level& level) {
        float length = 0;
        for (const Handle<GameObject>& t : level.complexRoadParts) {
            length += t->GetComponent<ComplexRoadPart>()->totalLength;
        }
        return length;
    }

    static TypeRegistry* types_;
    static Scene* scene_;
    static bool loaded_;
};

TypeRegistry* ShippedSceneTest::types_ = nullptr;
Scene* ShippedSceneTest::scene_ = nullptr;
bool ShippedSceneTest::loaded_ = false;

// --- Levels ------------------------------------------------------------------------------------

TEST_F(ShippedSceneTest, EveryLevelIsLaidFromSectionsAndEndsAtOneFinish) {
    const LevelMaster& master = Levels();
    ASSERT_GE(master.levels.size(), 25u);
    EXPECT_EQ(master.cloneLevelsAmount, 10);
    std::set<std::string> names;
    for (const Level& level : master.levels) {
        SCOPED_TRACE(level.name);
        EXPECT_TRUE(names.insert(level.name).second) << "level names repeat";
        ASSERT_FALSE(level.complexRoadParts.empty());
        for (std::size_t i = 0; i < level.complexRoadParts.size(); ++i) {
            const Handle<GameObject>& t = level.complexRoadParts[i];
            ASSERT_TRUE(t);
            auto* section = t->GetComponent<ComplexRoadPart>();
            ASSERT_NE(section, nullptr) << t->Name();
            const bool last = i + 1 == level.complexRoadParts.size();
            // The flag is compared both ways: in a level of three sections it must read false,
            // false, true.
            EXPECT_EQ(section->finalLevelPoint, last) << t->Name();
        }
        // Safe to flatten only after the loop above has asserted every handle and section. The
        // last part being a finish, together with a count of exactly one, rules out a finish
        // anywhere earlier.
        const std::vector<RoadPart*> parts = LevelParts(level);
        EXPECT_EQ(parts.back()->roadPartType, RoadPartType::FinalLevelPoint);
        EXPECT_EQ(std::count_if(
                      parts.begin(), parts.end(),
                      [](RoadPart* p) { return p->roadPartType == RoadPartType::FinalLevelPoint; }),
                  1);
    }
}

// Kinds are gathered through the levels, so a kind that appears only in an unused section does not
// count, while plain road and the finish do. Sections are told apart by template address, so reuse
// across levels adds nothing.
TEST_F(ShippedSceneTest, LevelsUseAllFifteenKindsFromAtLeastTwelveSections) {
    std::set<RoadPartType> kinds;
    std::set<const GameObject*> sections;
    for (const Level& level : Levels().levels) {
        for (const Handle<GameObject>& t : level.complexRoadParts) sections.insert(t.Get());
        for (RoadPart* part : LevelParts(level)) kinds.insert(part->roadPartType);
    }
    EXPECT_GE(sections.size(), 12u);
    EXPECT_EQ(kinds.size(), 15u);
}

TEST_F(ShippedSceneTest, RacesLastThirtyToSixtySecondsAtTheNeutralScale) {
    const Settings& settings = Single<Settings>("Settings");
    // Both factors must be positive before the product is used as a divisor below.
    ASSERT_GT(settings.boardSpeed, 0);
    ASSERT_GT(settings.speedScaleRatio, 0);
    // Speed grows with scale as 1 + scale, here with the neutral 0.5. With a board speed of 4 and
    // a ratio of 1 this gives 6 units a second, so a level would have to measure 180 to 360 units.
    const float neutralSpeed = settings.boardSpeed * settings.speedScaleRatio * (1 + 0.5f);
    for (const Level& level : Levels().levels) {
        const float seconds = LevelLength(level) / neutralSpeed;
        EXPECT_GE(seconds, 30.0f) << level.name;
        EXPECT_LE(seconds, 60.0f) << level.name;
    }
}

TEST_F(ShippedSceneTest, FirstLevelIsGentle) {
    const std::vector<RoadPart*> parts = LevelParts(Levels().levels.front());
    std::vector<RoadPart*> obstacles;
    for (RoadPart* p : parts) {
        if (IsObstacle(p->roadPartType)) obstacles.push_back(p);
    }
    ASSERT_EQ(obstacles.size(), 1u) << "level 1 has one obstacle";
    // The interval must span at least 0.4 of the scale range: 0.3 to 0.8 passes, 0.4 to 0.7 does
    // not.
    EXPECT_GE(obstacles[0]->maxScaleFactor - obstacles[0]->minScaleFactor, 0.4f);
    // With the single obstacle asserted above this asks for 2 * 1 + 8 = 10 other parts, the finish
    // included, so at least 11 parts in all.
    EXPECT_GE(parts.size() - obstacles.size(), 2 * obstacles.size() + 8) << "mostly plain road";
}

// A player who never touches the screen keeps the neutral scale: every level must stop it.
TEST_F(ShippedSceneTest, EveryLevelHasAnObstacleTheNeutralScaleFails) {
    for (const Level& level : Levels().levels) {
        const std::vector<RoadPart*> parts = LevelParts(level);
        // One such part is enough. An interval of 0.6 to 1 counts because it shuts out 0.5; 0.4 to
        // 0.7 does not, nor does one that starts exactly at 0.5. Twisters, brick floors and
        // hammers are never counted.
        EXPECT_TRUE(std::any_of(parts.begin(), parts.end(), [](RoadPart* p) {
            return TestsScale(p->roadPartType) && !Inside(0.5f, *p);
        })) << level.name;
    }
}

TEST_F(ShippedSceneTest, DifficultyRisesThroughTheList) {
    // Holds the mean level length, the mean interval width per obstacle, and the number of
    // distinct kinds summed over the levels of one third.
    struct Third {
        float length = 0, width = 0;
        std::size_t kinds = 0;
    };
    const std::vector<Level>& levels = Levels().levels;
    // Integer division: 25 levels give thirds of 8, measured as indices 0 to 7, 8 to 15 and 17 to
    // 24, and index 16 falls in none.
    const std::size_t third = levels.size() / 3;
    auto measure = [&](std::size_t from) {
        Third t;
        float widths = 0;
        int obstacles = 0;
        for (std::size_t i = from; i < from + third; ++i) {
            std::set<RoadPartType> kinds;
            t.length += LevelLength(levels[i]) / static_cast<float>(third);
            for (RoadPart* p : LevelParts(levels[i])) {
                // Parts that do not test the scale are left out of both the width and the kinds,
                // as their interval says nothing about difficulty.
                if (!TestsScale(p->roadPartType)) continue;
                widths += p->maxScaleFactor - p->minScaleFactor;
                ++obstacles;
                kinds.insert(p->roadPartType);
            }
            // The set is new for each level, so a kind used in three levels adds three. The sum is
            // not divided, which is fair because all three groups have the same number of levels.
            t.kinds += kinds.size();
        }
        // Divides by obstacles rather than levels, so a level with many obstacles does not look
        // wider just for having more of them.
        t.width = widths / static_cast<float>(obstacles);
        return t;
    };
    // The last group is counted back from the end, so the final level is included even when the
    // list does not divide by three.
    const Third first = measure(0), middle = measure(third), last = measure(levels.size() - third);
    EXPECT_LT(first.length, middle.length);
    EXPECT_LT(middle.length, last.length);
    EXPECT_GT(first.width, middle.width);
    EXPECT_GT(middle.width, last.width);
    EXPECT_LT(first.kinds, middle.kinds);
    EXPECT_LT(middle.kinds, last.kinds);
}

// --- Sections and road parts -------------------------------------------------------------------

TEST_F(ShippedSceneTest, SectionPartsLieEndToEndAndTheLengthIsTheirSum) {
    for (ComplexRoadPart* section : Sections()) {
        SCOPED_TRACE(section->GetGameObject().Name());
        ASSERT_FALSE(section->roadParts.empty());
        // Running end of the road so far: parts 10, 5 and 10 long must start at 0, 10 and 15, and
        // the section must state a length of 25.
        float z = 0;
        for (const Handle<RoadPart>& part : section->roadParts) {
            ASSERT_TRUE(part);
            // Each part must hang directly from the section, otherwise its local z would be
            // measured from some other origin and the next check would mean nothing.
            EXPECT_EQ(part->GetTransform().Parent(), &section->GetTransform());
            EXPECT_NEAR(part->GetLocalPos().z, z, kEps) << part->GetGameObject().Name();
            z += part->roadLength;
        }
        EXPECT_NEAR(section->totalLength, z, kEps);
        for (const Handle<CollectableItem>& item : section->collectableItems) {
            ASSERT_TRUE(item);
            EXPECT_TRUE(IsBelow(item->GetTransform(), section->GetGameObject()));
            EXPECT_EQ(item->GetGameObject().Tag(), kTriggerTag);
            auto* box = item->GetComponent<BoxCollider>();
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->IsTrigger());
        }
    }
}

TEST_F(ShippedSceneTest, SectionsCarryCoinsAndKeys) {
    // Reading a type that never occurred yields zero, so a missing kind fails its check cleanly.
    // Each template is counted once, however many levels lay it.
    std::map<CollectableItemType, int> counts;
    for (ComplexRoadPart* section : Sections()) {
        EXPECT_FALSE(section->collectableItems.empty()) << section->GetGameObject().Name();
        for (const Handle<CollectableItem>& item : section->collectableItems) {
            ++counts[item->collectableItemType];
        }
    }
    EXPECT_GT(counts[CollectableItemType::Coin], 50);
    EXPECT_GE(counts[CollectableItemType::Key], 6);
}

// Each part's own trigger: tagged, a trigger box, and never inside a twin part's shared body
// (which the bot's copy hides).
TEST_F(ShippedSceneTest, EveryRoadPartHasATaggedTriggerOutsideItsSharedBody) {
    for (ComplexRoadPart* section : Sections()) {
        for (const Handle<RoadPart>& part : section->roadParts) {
            SCOPED_TRACE(section->GetGameObject().Name() + "/" + part->GetGameObject().Name());
            int triggers = 0;
            for (BoxCollider* box :
                 part->GetGameObject().GetComponentsInChildren<BoxCollider>(true)) {
                const GameObject& o = box->GetGameObject();
                if (!box->IsTrigger() || o.Tag() != kTriggerTag) continue;
                // Bricks and collectables carry the same tag on trigger boxes of their own, so
                // boxes under either owner are skipped before counting.
                if (o.GetComponentInParent<InteractObj>(true)) continue;
                if (o.GetComponentInParent<CollectableItem>(true)) continue;
                if (part->visualObj) {
                    EXPECT_FALSE(IsBelow(o.GetTransform(), *part->visualObj));
                }
                ++triggers;
            }
            // An exact count catches a part with no trigger as well as one with two.
            EXPECT_EQ(triggers, 1);
        }
    }
}

// The checks narrow as the loop goes on: intervals for every part, hints and stubs for obstacles,
// normal and hard bot factors for all obstacles but twisters, and the easy factor last. The order
// of the early exits decides which kinds are held to which rule.
TEST_F(ShippedSceneTest, ObstaclesHaveAStubAHiddenHintAndBotChoices) {
    int hammers = 0, slowHammers = 0;
    for (ComplexRoadPart* section : Sections()) {
        for (const Handle<RoadPart>& handle : section->roadParts) {
            const RoadPart& part = *handle;
            SCOPED_TRACE(section->GetGameObject().Name() + "/" + part.GetGameObject().Name());
            EXPECT_LE(0.0f, part.minScaleFactor);
            // Strict, so an interval that shrinks to a single scale is rejected, on plain road as
            // well.
            EXPECT_LT(part.minScaleFactor, part.maxScaleFactor);
            EXPECT_LE(part.maxScaleFactor, 1.0f);
            if (!IsObstacle(part.roadPartType)) continue;
            // Fatal, because the next two lines dereference the hint.
            ASSERT_TRUE(part.hintObject);
            EXPECT_FALSE(part.hintObject->GetGameObject().ActiveSelf()) << "hints start hidden";
            EXPECT_NE(part.hintObject->GetComponent<MeshRenderer>(), nullptr);
            // Hammers are the one obstacle kind allowed to have no stub; the opening checks
            // further down read the stub of gates and holes without testing it again.
            if (part.roadPartType != RoadPartType::Hammer) {
                EXPECT_TRUE(part.stubObj);
            }
            const BotRoadSettings& bot = part.botRoadSettings;
            if (part.roadPartType == RoadPartType::Twister) continue;
            EXPECT_TRUE(Inside(bot.normalLevelScaleFactor, part));
            EXPECT_TRUE(Inside(bot.hardLevelScaleFactor, part));
            EXPECT_GE(bot.hardLevelScaleFactor, bot.normalLevelScaleFactor) << "hard is faster";
            if (part.roadPartType == RoadPartType::Hammer) {
                // The bot ducks to a random share of its factor: at easy, often not low enough.
                ++hammers;
                // A hammer that accepts up to 0.3 with an easy factor of 0.5 counts here. The test
                // ends by requiring this of every hammer, so one with a low easy factor fails the
                // suite.
                if (bot.easyLevelScaleFactor > part.maxScaleFactor) ++slowHammers;
                continue;
            }
            // Elsewhere the easy bot passes, slowly: a player beats it by speed, and the race
            // against it is still a race.
            EXPECT_TRUE(Inside(bot.easyLevelScaleFactor, part));
            // Together with the check above, the factors must run easy, normal, hard without
            // falling; equal neighbours such as 0.5, 0.5, 0.7 are allowed.
            EXPECT_LE(bot.easyLevelScaleFactor, bot.normalLevelScaleFactor) << "easy is slower";
        }
    }
    // Without this, a scene with no hammers would pass the comparison below as zero against zero.
    EXPECT_GT(hammers, 0);
    EXPECT_EQ(slowHammers, hammers);
}

TEST_F(ShippedSceneTest, SharedKindsAreTwinsDrawnOverBothRoads) {
    for (ComplexRoadPart* section : Sections()) {
        for (const Handle<RoadPart>& part : section->roadParts) {
            const bool shared = part->roadPartType == RoadPartType::BrickFloor ||
                                part->roadPartType == RoadPartType::Twister;
            // Works in both directions: a brick floor or twister without the flag fails, and so
            // does any other kind that has it.
            EXPECT_EQ(part->isTwinRoad, shared) << part->GetGameObject().Name();
            if (!shared) continue;
            ASSERT_TRUE(part->visualObj);
            EXPECT_TRUE(IsBelow(part->visualObj->GetTransform(), part->GetGameObject()));
            // The player's track stands at negative x and the bot's at positive x, so the shared
            // body has to be shifted towards positive x from the player's part.
            EXPECT_GT(part->visualObj->GetTransform().LocalPosition().x, 2.0f)
                << "centred between the player's road and the bot's";
        }
    }
}

TEST_F(ShippedSceneTest, BrickObstaclesAreBreakablePieces) {
    // Records which obstacle types were met, so that the final count fails if either the walls or
    // the floors vanish from the scene.
    std::set<InteractObjType> found;
    for (ComplexRoadPart* section : Sections()) {
        for (const Handle<RoadPart>& part : section->roadParts) {
            const RoadPartType type = part->roadPartType;
            if (type != RoadPartType::BrickWall && type != RoadPartType::BrickFloor) continue;
            auto* obstacle = part->GetGameObject().GetComponentInChildren<InteractObj>(true);
            ASSERT_NE(obstacle, nullptr) << part->GetGameObject().Name();
            const InteractObjType expected = type == RoadPartType::BrickWall
                                                 ? InteractObjType::BrickWall
                                                 : InteractObjType::BrickFloor;
            EXPECT_EQ(obstacle->interactObjType, expected);
            found.insert(obstacle->interactObjType);
            const Transform& pieces = obstacle->GetTransform();
            ASSERT_GE(pieces.Children().size(), 8u);
            // Every direct child is treated as a brick, so anything else placed directly under the
            // obstacle would also need the tag, a kinematic body and a trigger box.
            for (Transform* piece : pieces.Children()) {
                const GameObject& brick = piece->GetGameObject();
                EXPECT_EQ(brick.Tag(), kTriggerTag);
                auto* body = brick.GetComponent<Rigidbody>();
                auto* box = brick.GetComponent<BoxCollider>();
                ASSERT_NE(body, nullptr);
                ASSERT_NE(box, nullptr);
                EXPECT_TRUE(body->IsKinematic()) << "bricks hold still until broken";
                EXPECT_TRUE(box->IsTrigger());
            }
        }
    }
    EXPECT_EQ(found.size(), 2u);
}

TEST_F(ShippedSceneTest, FinishShowsItsEffectOnlyAtTheWin) {
    int finishes = 0;
    for (ComplexRoadPart* section : Sections()) {
        for (const Handle<RoadPart>& part : section->roadParts) {
            if (part->roadPartType != RoadPartType::FinalLevelPoint) continue;
            ++finishes;
            // The reverse of the level check: here a finish part may stand only in a section
            // flagged as final, and as its last part.
            EXPECT_TRUE(section->finalLevelPoint);
            EXPECT_EQ(section->roadParts.back().Get(), part.Get()) << "the finish ends its section";
            ASSERT_TRUE(part->finalEffect);
            EXPECT_FALSE(part->finalEffect->ActiveSelf());
        }
    }
    EXPECT_GE(finishes, 1);
}

// --- Readable obstacles: the opening is cut from the silhouette of the interval ----------------

TEST_F(ShippedSceneTest, OpeningsAgreeWithTheirIntervals) {
    // Counts the openings really measured, so the test cannot pass merely because the switch
    // matched nothing.
    int checked = 0;
    for (ComplexRoadPart* section : Sections()) {
        for (const Handle<RoadPart>& handle : section->roadParts) {
            const RoadPart& part = *handle;
            SCOPED_TRACE(section->GetGameObject().Name() + "/" + part.GetGameObject().Name());
            const float lo = part.minScaleFactor, hi = part.maxScaleFactor;
            switch (part.roadPartType) {
                case RoadPartType::SmallGates:
                case RoadPartType::BigGates:
                case RoadPartType::SmallWideGates:
                case RoadPartType::BigWideGates: {
                    // The glass fills the opening: wide enough for the runner at `lo`, high
                    // enough for the runner at `hi`, too narrow below and too low above.
                    const Vector3 opening = part.stubObj->GetTransform().LocalScale();
                    // For an interval of 0.4 to 0.6 the opening must be at least 1.28 wide and
                    // 1.76 high, but narrower than 1.41, the runner's width at 0.3, and lower than
                    // 1.92, its height at 0.7. The interval is thus true to within 0.1 at either
                    // end.
                    EXPECT_GE(opening.x, RunnerWidth(lo));
                    EXPECT_GE(opening.y, RunnerHeight(hi));
                    // An interval that starts at about 0 has no smaller scale to shut out, so the
                    // width needs no upper limit.
                    if (lo > 0.05f) {
                        EXPECT_LT(opening.x, RunnerWidth(lo - 0.1f));
                    }
                    // Likewise, an interval that reaches about 1 has no taller runner to stop.
                    if (hi < 0.95f) {
                        EXPECT_LT(opening.y, RunnerHeight(hi + 0.1f));
                    }
                    ++checked;
                    break;
                }
                case RoadPartType::SmallHole:
                case RoadPartType::BigHole: {
                    const float gap = part.stubObj->GetTransform().LocalScale().z;
                    // For a hole that opens at 0.5 the gap may be at most 2.5 and must exceed 2.1,
                    // the reach at 0.4. The upper end is not checked, as a larger scale only jumps
                    // farther.
                    EXPECT_LE(gap, JumpReach(lo));
                    EXPECT_GT(gap, JumpReach(lo - 0.1f));
                    ++checked;
                    break;
                }
                default:
                    break;
            }
        }
    }
    EXPECT_GT(checked, 10);
}

// Both roads lay every level from the shared templates: the bot's twin parts all find their
// player twin, and the runner's position at the far end is on the finish.
TEST_F(ShippedSceneTest, EveryLevelLaysOnBothTracksWithItsTwinsPaired) {
    LevelMaster& levels = Levels();
    ComplexRoadMaster& player = Single<ComplexRoadMaster>("PlayerTrack");
    ComplexRoadMaster& bot = Single<ComplexRoadMaster>("BotTrack");
    for (std::size_t i = 0; i + 1 < levels.levels.size(); ++i) {
        SCOPED_TRACE(levels.levels[i].name);
        levels.currentLevel = static_cast<int>(i);
        // The player's road is laid first so that its twins exist when the bot's parts look for
        // theirs; the shared list being empty after both shows that none was left waiting.
        player.Create();
        bot.Create();
        EXPECT_NEAR(player.roadLength, LevelLength(levels.levels[i]), kEps);
        EXPECT_NEAR(bot.roadLength, player.roadLength, kEps);
        EXPECT_TRUE(ComplexRoadMaster::SharedTwinRoadParts().empty());
        for (const Handle<ComplexRoadPart>& section : bot._complexRoadParts) {
            for (const Handle<RoadPart>& part : section->roadParts) {
                if (!part->isTwinRoad) continue;
                // Fatal, because the next line reads the twin through this link.
                ASSERT_TRUE(part->_linkToMainRoad);
                EXPECT_EQ(part->_linkToMainRoad->roadPartType, part->roadPartType);
                EXPECT_FALSE(part->visualObj->ActiveSelf()) << "only the player's copy is drawn";
            }
        }
        // Puts the runner 10 units short of the end, at 190 on a road of 200, where the current
        // part must already be the finish.
        player.UpdateCharPos(player.roadLength - 10.0f);
        ASSERT_TRUE(player.currentRoadPart);
        EXPECT_EQ(player.currentRoadPart->roadPartType, RoadPartType::FinalLevelPoint);
        // Both roads are emptied and one frame is run before the next level is laid, so each level
        // starts from cleared tracks in the shared scene.
        player.Clear();
        bot.Clear();
        scene_->RunFrame(1.0f / 60.0f);
    }
    // The scene outlives this test, so the level index is put back for whichever test runs next.
    levels.currentLevel = 0;
}

// --- Tracks, flow and progression --------------------------------------------------------------

TEST_F(ShippedSceneTest, TwoTracksSideBySideOnTheRunnersLayers) {
    const ComplexRoadMaster& player = Single<ComplexRoadMaster>("PlayerTrack");
    const ComplexRoadMaster& bot = Single<ComplexRoadMaster>("BotTrack");
    EXPECT_EQ(player.roadType, RoadType::Player);
    EXPECT_EQ(bot.roadType, RoadType::Bot);
    for (const ComplexRoadMaster* road : {&player, &bot}) {
        EXPECT_TRUE(road->levelMaster);
        EXPECT_TRUE(road->settings);
        ASSERT_TRUE(road->roadPartParent);
        EXPECT_TRUE(IsBelow(road->roadPartParent->GetTransform(), road->GetGameObject()));
    }
    EXPECT_EQ(player.GetGameObject().Layer(), 8);
    EXPECT_EQ(bot.GetGameObject().Layer(), 9);
    EXPECT_LT(player.GetTransform().Position().x, 0);
    EXPECT_GT(bot.GetTransform().Position().x, 0);
    EXPECT_NE(Camera::Main(*scene_), nullptr);
}

// Pins the shipped values exactly, so retuning one of them in the scene needs the same change
// here.
TEST_F(ShippedSceneTest, FlowAndSaveValues) {
    const Settings& settings = Single<Settings>("Settings");
    EXPECT_EQ(settings.distanceToEasierBot, 4);
    EXPECT_EQ(settings.distanceToHarderBot, -3);
    EXPECT_TRUE(settings.useHaptic);
    const SaveLoadMaster& save = Single<SaveLoadMaster>("SaveLoadMaster");
    EXPECT_EQ(save.fileFormat, FileFormat::Text);
    EXPECT_EQ(save.fileName, "/save.json");
    EXPECT_EQ(save.prefsString, "Valmora");
    EXPECT_TRUE(save.playerData);
    EXPECT_TRUE(save.hatsMaster);
    EXPECT_TRUE(Levels().playerData);
}

TEST_F(ShippedSceneTest, HatsAreDistinctAndNamedAsTheirRecords) {
    const HatsMaster& hats = Single<HatsMaster>("HatsMaster");
    ASSERT_GE(hats.hats.size(), 8u);
    EXPECT_GT(hats.hatUpdateDelta, 0.0f);
    EXPECT_TRUE(hats.playerData);
    std::set<std::string> names, looks;
    // Templates are compared by address, so two hats may not share one model object even if their
    // names differ.
    std::set<const GameObject*> templates;
    for (const Handle<Hat>& hat : hats.hats) {
        ASSERT_TRUE(hat);
        EXPECT_EQ(hat->GetName(), hat->GetGameObject().Name());
        EXPECT_FALSE(hat->GetIsOpened());
        EXPECT_TRUE(names.insert(hat->GetName()).second);
        ASSERT_TRUE(hat->hatTemplate);
        EXPECT_TRUE(templates.insert(hat->hatTemplate.Get()).second);
        // Builds a text fingerprint from the mesh number and colour of each renderer, in the order
        // they are found: mesh 2 in pure red adds 2:1.0000000.0000000.000000; to it. Size,
        // position and alpha are left out, so hats that differ only in those count as the same
        // look.
        std::string look;
        for (MeshRenderer* m : hat->hatTemplate->GetComponentsInChildren<MeshRenderer>(true)) {
            const Color c = m->DrawnMaterial()->color;
            look += std::to_string(static_cast<int>(m->mesh)) + ":" + std::to_string(c.r) +
                    std::to_string(c.g) + std::to_string(c.b) + ";";
        }
        // An empty fingerprint means the template has no mesh renderer at all.
        EXPECT_FALSE(look.empty());
        EXPECT_TRUE(looks.insert(look).second) << hat->GetName() << " looks like another hat";
        EXPECT_FALSE(hat->graySprite.empty());
        EXPECT_FALSE(hat->coloredSprite.empty());
    }
}

}  // namespace
}  // namespace sizeway
