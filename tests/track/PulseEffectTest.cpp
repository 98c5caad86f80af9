// A part's reaction to a runner getting through: the pieces swell and swing from their own pose
// and end exactly on it; a second Play starts over from that pose, paused time holds the
// reaction, and a piece that is gone is passed over.

#include <cmath>
#include <vector>

#include "core/object/Transform.h"
#include "support/AllocationCounter.h"
#include "support/CaseName.h"
#include "support/SceneFixture.h"
#include "track/PulseEffect.h"

namespace sizeway::testing {
namespace {

class PulseEffectTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        GameObject& holder = scene.CreateObject("Pulse");
        // Inactive until the targets are set: the effect keeps their pose when it wakes.
        holder.SetActive(false);
        pulse = &holder.AddComponent<PulseEffect>();
        for (int i = 0; i < 2; ++i) {
            Transform& piece = scene.CreateObject("Frame").GetTransform();
            piece.SetLocalScale({0.2f, 1.5f, 0.04f});
            piece.SetLocalEulerAngles({0, i == 0 ? 35.0f : -35.0f, 0});
            pieces.push_back(&piece);
            pulse->targets.emplace_back(&piece);
        }
        pulse->duration = 0.4f;
        pulse->grow = 0.5f;
        pulse->swing = 40;
        holder.SetActive(true);
        Step();
        restScale = pieces[0]->LocalScale();
        restTurn = pieces[0]->LocalRotation();
    }
    // How far the first piece is from its own pose: its growth and its turn in degrees.
    float Grown() const { return pieces[0]->LocalScale().y / restScale.y - 1; }
    float Turned() const {
        return pieces[0]->LocalRotation().EulerAngles().y - restTurn.EulerAngles().y;
    }

    PulseEffect* pulse = nullptr;
    std::vector<Transform*> pieces;
    Vector3 restScale;
    Quaternion restTurn;
};

TEST_F(PulseEffectTest, APlaySwellsAndSwingsThePiecesAndEndsExactlyOnTheirPose) {
    EXPECT_FALSE(pulse->IsPlaying());
    pulse->Play();
    StepSeconds(0.1f);
    EXPECT_GT(Grown(), 0.2f) << "swollen a quarter of the way";
    EXPECT_GT(std::abs(Turned()), 10.0f) << "and swung";
    EXPECT_NEAR(pieces[0]->LocalScale().x / restScale.x - 1, Grown(), 1e-4f)
        << "every axis alike: the piece keeps its shape";
    StepSeconds(0.35f);
    EXPECT_FALSE(pulse->IsPlaying());
    for (const Transform* piece : pieces) {
        EXPECT_EQ(piece->LocalScale(), (Vector3{0.2f, 1.5f, 0.04f}));
    }
    EXPECT_EQ(pieces[0]->LocalRotation(), restTurn) << "exactly its own turn again";
}

TEST_F(PulseEffectTest, ASecondPlayStartsFromTheOwnPoseAndPausedTimeHoldsIt) {
    pulse->Play();
    StepSeconds(0.15f);
    pulse->Play();
    EXPECT_EQ(pieces[0]->LocalScale(), restScale) << "not from where the first had got";
    StepSeconds(0.1f);
    const Vector3 held = pieces[0]->LocalScale();
    scene.GetTime().SetTimeScale(0);
    StepSeconds(1);
    EXPECT_EQ(pieces[0]->LocalScale(), held);
    EXPECT_TRUE(pulse->IsPlaying());
    scene.GetTime().SetTimeScale(1);
    StepSeconds(0.35f);
    EXPECT_EQ(pieces[0]->LocalScale(), restScale);
}

TEST_F(PulseEffectTest, APieceThatIsGoneIsPassedOver) {
    scene.Destroy(pieces[0]->GetGameObject());
    Step();
    pulse->Play();
    StepSeconds(0.1f);
    EXPECT_GT(pieces[1]->LocalScale().y, 1.5f) << "the other still reacts";
    StepSeconds(0.4f);
    EXPECT_EQ(pieces[1]->LocalScale(), (Vector3{0.2f, 1.5f, 0.04f}));
}

TEST_F(PulseEffectTest, AReactionAndItsFramesAllocateNothing) {
    pulse->Play();
    StepSeconds(0.5f);
    const uint64_t before = AllocationCount();
    for (int i = 0; i < 3; ++i) {
        pulse->Play();
        StepSeconds(0.5f);
    }
    EXPECT_EQ(AllocationCount() - before, 0u);
}

struct PoseCase {
    const char* name;
    float t;
    bool moved;  // whether the pieces are off their own pose at t
};

class PulsePoseTest : public ::testing::TestWithParam<PoseCase> {};

// The reaction is nothing at its ends and outside them (a NaN too), and something within.
TEST_P(PulsePoseTest, ThePoseIsNothingAtTheEndsAndOutside) {
    PulseEffect pulse;
    pulse.grow = 0.5f;
    pulse.swing = 40;
    const Vector2 pose = pulse.PoseAt(GetParam().t);
    EXPECT_EQ(pose.x != 0 || pose.y != 0, GetParam().moved);
    EXPECT_GE(pose.x, 0) << "a swell, never a shrink";
    EXPECT_LE(pose.x, 0.5f);
    EXPECT_LE(std::abs(pose.y), 40.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Times, PulsePoseTest,
    ::testing::Values(PoseCase{"start", 0, false}, PoseCase{"early", 0.1f, true},
                      PoseCase{"middle", 0.5f, true}, PoseCase{"late", 0.9f, true},
                      PoseCase{"end", 1, false}, PoseCase{"before", -0.5f, false},
                      PoseCase{"after", 3, false}, PoseCase{"nan", std::nanf(""), false}),
    CaseName{});

}  // namespace
}  // namespace sizeway::testing
