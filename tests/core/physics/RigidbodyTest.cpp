/*
 * Checks how a rigid body turns forces, set velocities, moves by code and clock settings into
 * motion. Many tests call the physics step directly with 0.02 s, so the number of steps is exact;
 * others advance whole scene frames to include the scene's clock. Bodies supplies one box with
 * gravity switched off, and tests that need gravity turn it on again. Forces and changes are
 * applied first, then steps are run, and the velocity or position is read last.
 */
#include "support/PhysicsFixture.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "core/reflect/Reflection.h"
#include "support/CaseName.h"

namespace sizeway {
namespace {

using testing::PhysicsFixture;

class Bodies : public PhysicsFixture {
  protected:
    Bodies() : body(DynamicBox("Body", {0, 0, 0}, {1, 1, 1}).GetComponent<Rigidbody>()) {
        // With no gravity, the velocity a test reads comes from what that test did alone.
        Physics().SetGravity({});
        scene.GetTime().SetFixedDeltaTime(0.02f);
    }
    Rigidbody* body;
};

struct ForceCase {
    const char* name;
    ForceMode mode;
    float force;
    float mass;
    int steps;       // physics steps after one AddForce
    float velocity;  // expected x velocity
};

class ForceModes : public Bodies, public ::testing::WithParamInterface<ForceCase> {};

// The force is added once, before the loop. If a continuous mode were not used up, three steps
// would give three times the expected velocity.
TEST_P(ForceModes, ChangeVelocityAsTheModeSays) {
    const ForceCase& c = GetParam();
    body->mass = c.mass;
    body->AddForce({c.force, 0, 0}, c.mode);
    for (int i = 0; i < c.steps; ++i) Physics().Step(0.02f);
    EXPECT_NEAR(body->Velocity().x, c.velocity, 1e-5f) << c.name;
}

// With force 10 and mass 2, Force gives 0.1 and Acceleration, which ignores mass, 0.2. An impulse
// is divided by mass, 10 / 4 = 2.5, and must still be there after three steps; a velocity change
// is 10 whatever the mass.
INSTANTIATE_TEST_SUITE_P(
    OneApplication, ForceModes,
    ::testing::Values(
        // Continuous modes act for one step (step × force / mass) and are then used up.
        ForceCase{"force", ForceMode::Force, 10, 2, 3, 10 * 0.02f / 2},
        ForceCase{"acceleration", ForceMode::Acceleration, 10, 2, 3, 10 * 0.02f},
        // Instant modes change the velocity before any step.
        ForceCase{"impulse", ForceMode::Impulse, 10, 2, 0, 5},
        ForceCase{"impulse kept", ForceMode::Impulse, 10, 4, 3, 2.5f},
        ForceCase{"velocity change", ForceMode::VelocityChange, 10, 4, 0, 10}));

TEST_F(Bodies, ForceEveryStepForASecondGivesForceOverMass) {
    body->mass = 2;
    // Matches the physics step to the frame, so each added force acts for one step: 4 / 2 over one
    // second gives 2.
    scene.GetTime().SetFixedDeltaTime(kFrame);
    for (int i = 0; i < 60; ++i) {
        body->AddForce({4, 0, 0});
        Step();
    }
    EXPECT_NEAR(body->Velocity().x, 2.0f, 1e-4f);
}

TEST_F(Bodies, VelocityMovesTheTransform) {
    body->SetVelocity({0, 0, 3});
    // 50 steps of 0.02 s make one second, so speed 3 covers 3 units.
    for (int i = 0; i < 50; ++i) Physics().Step(0.02f);
    EXPECT_NEAR(At(body->GetGameObject()).z, 3.0f, 1e-4f);
}

struct ClockCase {
    float timeScale;
    float fixedStep;
    float realSeconds;
    float velocity;  // expected y velocity under gravity -10
};

class GravityClock : public PhysicsFixture, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(GravityClock, FollowsTheScaledFixedStep) {
    const ClockCase& c = GetParam();
    Physics().SetGravity({0, -10, 0});
    auto& body = DynamicBox("Falling", {0, 100, 0}, {1, 1, 1}).AddComponent<Rigidbody>();
    scene.GetTime().SetTimeScale(c.timeScale);
    scene.GetTime().SetFixedDeltaTime(c.fixedStep);
    // Frames long enough for several steps, short enough not to hit the per-frame step limit.
    StepSeconds(c.realSeconds, 0.05f);
    // The expected value is -10 × time scale × seconds. The tolerance leaves room for one 0.02 s
    // step more or less, which is worth 0.2.
    EXPECT_NEAR(body.Velocity().y, c.velocity, 0.21f);
}

INSTANTIATE_TEST_SUITE_P(ScalesAndSteps, GravityClock,
                         ::testing::Values(ClockCase{1, 0.02f, 1, -10}, ClockCase{1, 0.01f, 1, -10},
                                           ClockCase{0.5f, 0.02f, 1, -5},
                                           ClockCase{2, 0.05f, 1, -20}, ClockCase{0, 0.02f, 1, 0}));

TEST_F(Bodies, KinematicBodyIgnoresForcesAndGravity) {
    Physics().SetGravity({0, -10, 0});
    body->SetKinematic(true);
    body->AddForce({5, 0, 0}, ForceMode::Impulse);
    body->AddForce({5, 0, 0});
    body->SetVelocity({1, 1, 1});
    for (int i = 0; i < 10; ++i) Physics().Step(0.02f);
    // Neither the impulse, the force, the set velocity nor gravity may have moved it, hence the
    // exact comparison.
    EXPECT_EQ(At(body->GetGameObject()), Vector3::Zero());
    // Moved by code, it reports the speed it was moved at.
    body->MovePosition({0, 0, 0.1f});
    // 0.1 units in one step of 0.02 s is a speed of 5.
    Physics().Step(0.02f);
    EXPECT_NEAR(body->Velocity().z, 5.0f, 1e-3f);
}

// A kinematic body left where it was drops out of the world's steps until something reaches
// it; each way of reaching it must act on it as on a body that never went quiet.
struct QuietCase {
    const char* name;
    std::function<void(Rigidbody& body, GameObject& holder, PhysicsWorld& physics)> change;
    Vector3 velocity;  // reported after two more steps
    bool falls;        // it went dynamic and gravity pulls it down
};

class QuietBody : public Bodies, public ::testing::WithParamInterface<QuietCase> {};

// Lets the body go quiet under a parent, applies one change and reads the velocity after a single
// step. The speed of a move lasts for that step alone, so the step after it must report zero again
// unless the body is falling.
TEST_P(QuietBody, HearsOfEveryChange) {
    Physics().SetGravity({0, -10, 0});
    GameObject& holder = scene.CreateObject("Holder");
    body->GetTransform().SetParent(&holder.GetTransform());
    body->SetKinematic(true);
    body->GetTransform().SetPosition({0, 0, 1});
    Step(10);
    // Makes sure the placing at z 1 no longer shows as speed, so what is read later stems from the
    // change.
    ASSERT_EQ(body->Velocity(), Vector3::Zero());
    GetParam().change(*body, holder, Physics());
    Physics().Step(0.02f);
    const Vector3 velocity = body->Velocity();
    EXPECT_NEAR(velocity.x, GetParam().velocity.x, 1e-3f) << GetParam().name;
    EXPECT_NEAR(velocity.z, GetParam().velocity.z, 1e-3f) << GetParam().name;
    if (GetParam().falls) {
        EXPECT_LT(At(body->GetGameObject()).y, 0.0f) << GetParam().name;
    } else {
        EXPECT_NEAR(velocity.y, GetParam().velocity.y, 1e-3f) << GetParam().name;
    }
    // Still again, it reports no speed.
    Physics().Step(0.02f);
    if (!GetParam().falls) EXPECT_EQ(body->Velocity(), Vector3::Zero()) << GetParam().name;
}

// Speeds are distance over one 0.02 s step: 0.1 gives 5, whether the body or its parent moved. For
// the hidden body the whole 0.2 counts at once when it is shown, giving 10, although steps passed
// meanwhile.
INSTANTIATE_TEST_SUITE_P(
    Changes, QuietBody,
    ::testing::Values(
        QuietCase{"nothing changes", [](Rigidbody&, GameObject&, PhysicsWorld&) {}, {}, false},
        QuietCase{"moved itself",
                  [](Rigidbody& body, GameObject&, PhysicsWorld&) {
                      body.GetTransform().SetPosition({0, 0, 1.1f});
                  },
                  {0, 0, 5},
                  false},
        QuietCase{"carried by its parent",
                  [](Rigidbody&, GameObject& holder, PhysicsWorld&) {
                      holder.GetTransform().SetPosition({-0.1f, 0, 0});
                  },
                  {-5, 0, 0},
                  false},
        QuietCase{"turned dynamic",
                  [](Rigidbody& body, GameObject&, PhysicsWorld&) { body.SetKinematic(false); },
                  {},
                  true},
        QuietCase{"hidden, moved, shown again",
                  [](Rigidbody& body, GameObject& holder, PhysicsWorld& physics) {
                      holder.SetActive(false);
                      physics.Step(0.02f);
                      body.GetTransform().SetPosition({0, 0, 1.2f});
                      physics.Step(0.02f);
                      holder.SetActive(true);
                  },
                  {0, 0, 10},
                  false}),
    testing::CaseName());

TEST_F(Bodies, AHiddenBodyKeepsItsPlaceAndFallsOnWhenShown) {
    Physics().SetGravity({0, -10, 0});
    Step(5);
    const float y = At(body->GetGameObject()).y;
    ASSERT_LT(y, 0.0f);
    body->GetGameObject().SetActive(false);
    Step(10);
    // Compared exactly, since a hidden body must not be moved at all, even by rounding.
    EXPECT_EQ(At(body->GetGameObject()).y, y);
    body->GetGameObject().SetActive(true);
    Step();
    EXPECT_LT(At(body->GetGameObject()).y, y);
}

TEST_F(Bodies, DragSlowsTheBody) {
    body->drag = 1;
    body->SetVelocity({10, 0, 0});
    // Drag 1 over one second leaves about 1/e of the speed, near 3.7; the bounds allow for the
    // error of finite steps.
    for (int i = 0; i < 50; ++i) Physics().Step(0.02f);
    EXPECT_LT(body->Velocity().x, 4.0f);
    EXPECT_GT(body->Velocity().x, 3.0f);
}

TEST_F(Bodies, AngularVelocityTurnsTheBody) {
    body->angularDrag = 0;
    body->SetAngularVelocity({0, 3.14159265f, 0});  // half a turn per second
    // 25 steps are half a second, so the body makes a quarter turn about y, which takes forward
    // from +z to +x. Angular drag is zero because any slowing would leave the turn short.
    for (int i = 0; i < 25; ++i) Physics().Step(0.02f);
    Vector3 forward = body->GetTransform().Forward();
    EXPECT_NEAR(forward.x, 1.0f, 1e-3f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-3f);
}

TEST_F(Bodies, SleepStopsAndAForceWakes) {
    body->Sleep();
    EXPECT_TRUE(body->IsSleeping());
    Physics().Step(0.02f);
    body->AddForce({0, 0, 1}, ForceMode::VelocityChange);
    // Checked before the next step: adding the force wakes the body by itself, and the step then
    // moves it.
    EXPECT_FALSE(body->IsSleeping());
    Physics().Step(0.02f);
    EXPECT_GT(At(body->GetGameObject()).z, 0.0f);
}

TEST_F(Bodies, InterpolationIsAReflectedSetting) {
    const FieldInfo* field = Rigidbody::StaticType().FindField("interpolation");
    ASSERT_NE(field, nullptr);
    ReadContext context("test");
    // Sets the field from its JSON name through reflection; the member must then hold the matching
    // enumerator, with no error noted in the context.
    field->Read(nlohmann::json("Interpolate"), static_cast<Component*>(body), context);
    EXPECT_TRUE(context.Ok());
    EXPECT_EQ(body->interpolation, RigidbodyInterpolation::Interpolate);
}

}  // namespace
}  // namespace sizeway
