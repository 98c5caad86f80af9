/*
 * Runs a table of contacts between a runner and a hand-made road part and checks what each does:
 * animation triggers, stub hiding, falls, impulses, deaths, and the events told to listeners.
 * Cases() builds the table once, and the parameterised tests each read the same rows from a
 * different side. The fixture sets up a physics runner whose fall and death listeners store times
 * and the knock velocity. The tests set the scale first, then call the trigger handler directly
 * and step the scene past the delays they check. The edge tests at the end cover what a table row
 * can't express.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "runners/RunnerFixture.h"
#include "track/HintObject.h"
#include "track/RoadPartKind.h"

namespace sizeway {
namespace {

using Names = std::vector<std::string>;

// What meeting one road part does to a runner. A fall is timed from the contact (negative: no
// fall); the impulse is read from the main ragdoll body at the fall, or from the main body right
// after a jump.
struct Outcome {
    Names triggers;
    bool stubNow = false;
    // Excludes stubs hidden at once: the check after 0.7 s accepts either flag, while the earlier
    // checks compare with stubNow alone.
    bool stubLater = false;  // hidden 0.7 s after the contact
    float fall = -1;
    // Compared only for falls and jumps. A zero here is a real expectation for a fall, as in
    // BrickFloorActivatedOutside, but goes unread for passes, stubs and the hook.
    Vector3 impulse;
    bool finished = false;
};

struct Case {
    const char* name;
    RoadPartType type;
    float scale;  // the part's interval is [0.4, 0.6], its forceK 2
    // The part's state before the contact. It matters for kinds that change on first touch: a new
    // BrickFloor only loses its stub, an activated one makes the runner jump or fall.
    bool activated;
    Outcome expect;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// The expected jump has length 1 although the part's forceK is 2; the fall impulses below do have
// length 2, so a new forceK in MakePart must be matched there.
constexpr Vector3 kJump{0, 1, 0};
constexpr Vector3 kDown{0, -2, 0};
constexpr Vector3 kBack{0, 0, -2};

Outcome Pass() {
    return {};
}
Outcome Jump(const char* trigger) {
    return {{trigger}, false, false, -1, kJump, false};
}
// The delay tells the falls apart: 0.8 s for drops through holes and floors, 0.2 s for the hammer
// and the brick wall, 0 for a fall in the same call as the contact.
Outcome Fall(float delay, Vector3 impulse, bool stubNow = false, bool stubLater = false) {
    return {{"Fall"}, stubNow, stubLater, delay, impulse, false};
}
Outcome Stub() {
    return {{}, true, false, -1, {}, false};
}

std::vector<Case> Cases() {
    using T = RoadPartType;
    // Both ends of the interval count as inside: 0.4 and 0.6 jump the small hole, while 0.39 and
    // 0.61 fall into it. The value 99 belongs to no listed kind and has to pass without effect.
    std::vector<Case> cases = {
        {"EmptyInside", T::Empty, 0.5f, false, Pass()},
        {"EmptyOutside", T::Empty, 0.9f, false, Pass()},
        {"SmallHoleAtMin", T::SmallHole, 0.4f, false, Jump("Jump")},
        {"SmallHoleAtMax", T::SmallHole, 0.6f, false, Jump("Jump")},
        {"SmallHoleBelow", T::SmallHole, 0.39f, false, Fall(0.8f, kDown, true)},
        {"SmallHoleAbove", T::SmallHole, 0.61f, false, Fall(0.8f, kDown, true)},
        {"BigHoleInside", T::BigHole, 0.5f, false, Jump("LongJump")},
        {"BigHoleOutside", T::BigHole, 0.2f, false, Fall(0.8f, kDown, true)},
        {"BrickWallInside", T::BrickWall, 0.6f, false, {{"Hook"}, true, false, -1, {}, false}},
        {"BrickWallOutside", T::BrickWall, 0.3f, false, Fall(0.2f, kBack)},
        {"BrickFloorNewInside", T::BrickFloor, 0.5f, false, Stub()},
        {"BrickFloorNewOutside", T::BrickFloor, 0.9f, false, Stub()},
        {"BrickFloorActivatedInside", T::BrickFloor, 0.4f, true, Jump("Jump")},
        {"BrickFloorActivatedOutside", T::BrickFloor, 0.9f, true, Fall(0.8f, {})},
        {"NarrowInside", T::Narrow, 0.5f, false, Pass()},
        {"TwisterActivated", T::Twister, 0.5f, true, Fall(0, kBack)},
        {"TwisterNew", T::Twister, 0.9f, false, Stub()},
        {"FinalPointOutside", T::FinalLevelPoint, 0.9f, false, {{}, false, false, -1, {}, true}},
        {"FinalPointInside", T::FinalLevelPoint, 0.5f, false, {{}, false, false, -1, {}, true}},
        {"HammerInside", T::Hammer, 0.5f, false, Fall(0.2f, kDown)},
        {"HammerOutside", T::Hammer, 0.1f, false, Fall(0.2f, kDown)},
        {"UnknownKind", static_cast<T>(99), 0.9f, false, Pass()},
    };
    const std::pair<const char*, T> blockers[] = {
        {"SmallPillars", T::SmallPillars},     {"BigPillars", T::BigPillars},
        {"SmallGates", T::SmallGates},         {"BigGates", T::BigGates},
        {"SmallWideGates", T::SmallWideGates}, {"BigWideGates", T::BigWideGates},
    };
    static std::vector<std::string> names;  // the cases keep pointers to their names
    // Reserved in full because the cases hold c_str() pointers: a reallocation would move the
    // strings, and a short name such as BigGatesInside may be stored inside the string object
    // itself. The room is for one call, 6 blockers times 2 names, so a third name per blocker
    // needs a larger reserve.
    names.reserve(2 * std::size(blockers));
    for (const auto& [name, type] : blockers) {
        names.push_back(std::string(name) + "Inside");
        cases.push_back({names.back().c_str(), type, 0.4f, false, Stub()});
        names.push_back(std::string(name) + "Outside");
        cases.push_back({names.back().c_str(), type, 0.7f, false, Fall(0, kBack, false, true)});
    }
    return cases;
}

// A runner with physics and a one-part ragdoll; the main body and the ragdoll body are dynamic
// without gravity, so an impulse shows as their velocity.
class ResolutionFixture : public testing::RunnerFixture {
  protected:
    void SetUp() override {
        BuildRunner<BasePlayer>();
        // Standing still: a moving kinematic body would report its motion as velocity.
        body->objMover->speedScaleRatio = 0;
        body->usePhysic = true;
        body->useRagdoll = true;
        body->ragdollMainRigidbodyName = "Hips";
        GameObject& hips = scene.CreateObject("Hips", &bodyTemplate->GetTransform());
        hips.AddComponent<Rigidbody>().useGravity = false;
        body->rigidbody->SetKinematic(false);
        // The velocity is read inside the fall event, before later steps can change it. Together
        // with the -1 in fellAt this tells a fall with no push from no fall at all.
        body->onCharFell.AddListener([this] {
            fellAt = Now();
            knock = body->_ragdollMainRigidbody->Velocity();
        });
        body->onCharDead.AddListener([this] { deadAt.push_back(Now()); });
        body->Init();
        body->Run();
    }

    // The part is never placed in the runner's way; tests hand it to OnRoadPartTriggerEnter
    // themselves, which fixes the moment of contact. Activation is written straight to the field,
    // so no earlier touch is needed.
    RoadPart& MakePart(RoadPartType type, bool activated) {
        GameObject& object = scene.CreateObject("Part");
        RoadPart& part = object.AddComponent<RoadPart>();
        part.roadPartType = type;
        part.minScaleFactor = 0.4f;
        part.maxScaleFactor = 0.6f;
        part.forceK = 2;
        part._isActivated = activated;
        part.stubObj = &scene.CreateObject("Stub", &object.GetTransform());
        part.hintObject =
            &scene.CreateObject("Hint", &object.GetTransform()).AddComponent<HintObject>();
        part.onFinalLevelPointReached.AddListener([this] { ++finalReports; });
        return part;
    }

    // Seconds since `start`. Only ResolvesByKindAndScale moves `start` to its contact; elsewhere
    // it stays 0 and this is plain scene time.
    float Now() const { return static_cast<float>(scene.GetTime().SceneTime() - start); }
    // Lists the flags in this fixed order, so an expectation with two triggers would have to name
    // them in the same order to compare equal.
    Names Triggers() const {
        Names set;
        for (const char* name : {"Fall", "Jump", "LongJump", "Hook"}) {
            if (Flag(name)) set.push_back(name);
        }
        return set;
    }

    double start = 0;
    float fellAt = -1;
    Vector3 knock;
    std::vector<float> deadAt;
    int finalReports = 0;
};

class ResolutionTest : public ResolutionFixture, public ::testing::WithParamInterface<Case> {};

// Steps to 0.6, 0.8 and 4.3 s after the contact. The first two bracket the 0.7 s stub delay, and
// the last leaves half a second after the latest death, 0.8 + 3 = 3.8 s.
TEST_P(ResolutionTest, ResolvesByKindAndScale) {
    const Case& c = GetParam();
    const Outcome& expect = c.expect;
    Step();
    body->ChangeScale(c.scale);
    RoadPart& part = MakePart(c.type, c.activated);
    start = scene.GetTime().SceneTime();
    body->OnRoadPartTriggerEnter(&part);

    EXPECT_TRUE(part.hintObject->IsComplete()) << "every contact passes the part";
    EXPECT_EQ(!part.stubObj->ActiveSelf(), expect.stubNow) << "stub right after the contact";
    EXPECT_EQ(body->isFinished, expect.finished);
    EXPECT_EQ(finalReports, expect.finished ? 1 : 0);
    if (expect.finished) {
        EXPECT_FALSE(Flag("Running"));
    }
    // Only Jump and LongJump get here. Their impulse must be read before any step, straight from
    // the main body, since no fall event records it.
    if (expect.fall < 0 && !expect.triggers.empty() && expect.triggers[0] != "Hook") {
        EXPECT_EQ(body->rigidbody->Velocity(), expect.impulse) << "jump impulse";
    }
    StepSeconds(0.6f);
    EXPECT_EQ(!part.stubObj->ActiveSelf(), expect.stubNow) << "stub before 0.7 s";
    StepSeconds(0.2f);
    EXPECT_EQ(!part.stubObj->ActiveSelf(), expect.stubNow || expect.stubLater) << "after 0.7 s";
    StepSeconds(3.5f);

    EXPECT_EQ(Triggers(), expect.triggers);
    if (expect.fall < 0) {
        EXPECT_EQ(fellAt, -1) << "no fall";
        EXPECT_TRUE(deadAt.empty());
        EXPECT_TRUE(body->isAlive);
        return;
    }
    // Timed events land on frames, so a delay may be off by one frame, with a little more for
    // float rounding.
    EXPECT_NEAR(fellAt, expect.fall, kFrame + 1e-4f);
    EXPECT_EQ(knock, expect.impulse);
    ASSERT_EQ(deadAt.size(), 1u);
    EXPECT_NEAR(deadAt[0], fellAt + 3, kFrame + 1e-4f) << "death three seconds after the fall";
    EXPECT_FALSE(body->isAlive);
}

// A blow (a push back, down or aside by an obstacle) is told twice: by the runner, whose body
// takes it, and by the part that dealt it, whose own sound plays from there. A drop into a hole
// or through a floor, which waits the fall delay, is no blow.
TEST_P(ResolutionTest, ABlowIsToldByTheRunnerAndByThePartThatDealtIt) {
    const Case& c = GetParam();
    Step();
    body->ChangeScale(c.scale);
    RoadPart& part = MakePart(c.type, c.activated);
    int runnerTold = 0, partTold = 0;
    body->onCharKnocked.AddListener([&] { ++runnerTold; });
    part.onRunnerKnocked.AddListener([&] { ++partTold; });
    body->OnRoadPartTriggerEnter(&part);
    StepSeconds(1);
    // An exact float comparison: the 0.8f in the table has to equal the body's charFellDelay, or
    // each drop would be counted as a blow. A hammer's 0.2 s gives one blow, a hole's 0.8 s none.
    const bool drop = c.expect.fall == body->charFellDelay;
    const int blows = c.expect.fall >= 0 && !drop ? 1 : 0;
    EXPECT_EQ(runnerTold, blows) << "the runner's knock";
    EXPECT_EQ(partTold, blows) << "the part's";
}

// A pass inside the interval of a kind that fells a runner outside it is told with how well the
// shape fitted (the share of the interval's width to the nearer end); every other contact is
// not a clean pass: a pass at any scale, a blow, a drop, a kind that tests nothing.
TEST_P(ResolutionTest, ACleanPassIsToldWithItsMargin) {
    const Case& c = GetParam();
    Step();
    body->ChangeScale(c.scale);
    RoadPart& part = MakePart(c.type, c.activated);
    std::vector<float> margins;
    int partTold = 0, smashes = 0;
    body->onCleanPass.AddListener([&](float margin) { margins.push_back(margin); });
    part.onRunnerPassed.AddListener([&] { ++partTold; });
    body->onSmash.AddListener([&] { ++smashes; });
    body->OnRoadPartTriggerEnter(&part);
    EXPECT_EQ(smashes, c.expect.triggers == Names{"Hook"} ? 1 : 0) << "a strike-through smashes";
    const RoadPartKind& kind = KindOf(c.type);
    // Worked out from the kind's own rules rather than from the table. A hammer fells at any scale
    // and so tests no shape; a new brick floor is left out because its first touch only activates
    // it.
    const bool testsShape = kind.outside.motion == PartMotion::Fall &&
                            kind.inside.motion != PartMotion::Fall &&
                            !(kind.firstTouchActivates && !c.activated);
    const bool inside = c.scale >= part.minScaleFactor && c.scale <= part.maxScaleFactor;
    if (!testsShape || !inside) {
        EXPECT_TRUE(margins.empty());
        EXPECT_EQ(partTold, 0);
        return;
    }
    ASSERT_EQ(margins.size(), 1u);
    EXPECT_EQ(partTold, 1) << "the part shows the pass";
    // The margin runs from 0 at either end to 0.5 in the middle: scale 0.5 gives 0.1 / 0.2 = 0.5,
    // and 0.4 gives 0, which is still told as a pass.
    EXPECT_NEAR(margins[0], std::min(c.scale - 0.4f, 0.6f - c.scale) / 0.2f, 1e-4f);
}

// GoogleTest builds test names from these, so each case name must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllKinds, ResolutionTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

class ResolutionEdgeTest : public ResolutionFixture {};

TEST_F(ResolutionEdgeTest, ANarrowPassageThrowsToARandomSide) {
    int left = 0, right = 0;
    // With even odds, twelve throws all land on one side about once in 2048 runs. No time passes
    // between rounds, so fellAt goes back to -1 each time to prove that this round's contact
    // caused the fall.
    for (int i = 0; i < 12; ++i) {
        fellAt = -1;
        body->Clear();
        body->Run();
        body->ChangeScale(0.9f);
        body->OnRoadPartTriggerEnter(&MakePart(RoadPartType::Narrow, false));
        ASSERT_EQ(fellAt, Now()) << "at once";
        EXPECT_EQ(std::abs(knock.x), 2);
        EXPECT_EQ(knock.y, 0);
        (knock.x > 0 ? right : left)++;
    }
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
}

TEST_F(ResolutionEdgeTest, APartWithoutForceUsesTheBodysFactor) {
    RoadPart& part = MakePart(RoadPartType::Hammer, false);
    body->forceK = 3;
    EXPECT_EQ(body->GetForceK(part), 2);
    for (float none : {0.0f, -1.0f}) {
        part.forceK = none;
        EXPECT_EQ(body->GetForceK(part), 3);
    }
    // The loop leaves the part's forceK at -1, so this blow takes the body's 3 and the knock is 3
    // down instead of 2.
    body->OnRoadPartTriggerEnter(&part);
    StepSeconds(0.3f);
    EXPECT_EQ(knock, (Vector3{0, -3, 0}));
}

TEST_F(ResolutionEdgeTest, WithoutABodyAContactIsIgnoredAndNotPassed) {
    body->Clear();
    Step();
    RoadPart& part = MakePart(RoadPartType::Hammer, false);
    body->OnRoadPartTriggerEnter(&part);
    StepSeconds(1);
    EXPECT_FALSE(part.hintObject->IsComplete());
    EXPECT_EQ(fellAt, -1);
}

// The pillars fell the runner at time 0, which starts the three-second death, and the drop to -25
// then sets off the height watch as well. Neither cancels the other, so an onCharDead listener
// must cope with two calls.
TEST_F(ResolutionEdgeTest, AFallenRunnerThatDropsLowDiesTwice) {
    body->ChangeScale(0.9f);
    body->OnRoadPartTriggerEnter(&MakePart(RoadPartType::SmallPillars, false));
    container->GetTransform().SetLocalPosition({0, -25, 0});
    StepSeconds(3.5f);
    ASSERT_EQ(deadAt.size(), 2u) << "the watch and the delayed death";
    EXPECT_LT(deadAt[0], 1.1f);
    EXPECT_NEAR(deadAt[1], 3, kFrame + 1e-4f);
}

TEST_F(ResolutionEdgeTest, TheWatchKillsARunnerThatDroppedWithoutFalling) {
    container->GetTransform().SetLocalPosition({0, -20, 0});
    // Long enough for a second report, as the test above expects the watch to act within 1.1 s;
    // the single death shows that it reports once.
    StepSeconds(2.5f);
    EXPECT_EQ(deadAt.size(), 1u) << "at downYPos counts as dead";
    EXPECT_EQ(fellAt, -1);
    EXPECT_FALSE(body->isAlive);
}

}  // namespace
}  // namespace sizeway
