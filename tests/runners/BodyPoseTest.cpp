#include "runners/BodyPose.h"

#include <cmath>
#include <cstring>
#include <string>

#include "core/load/SceneLoader.h"
#include "core/object/GameObject.h"
#include "game/GameRegistry.h"
#include "support/SceneFixture.h"

namespace sizeway {
namespace {

// A runner body as the default scene builds it: a container scaled 1/6 holding a root scaled 6,
// the model in world units, 1.6 tall at rest with the head bone's origin 0.04 below the crown.
constexpr const char* kScene = R"({"objects": [{"name": "Container", "scale": [0.1667, 0.1667,
    0.1667], "children": [{"name": "Body", "scale": [6, 6, 6], "components": [
    {"type": "Animator", "fields": {
        "defaultState": "Idle",
        "parameters": [{"name": "ScaleAnimTime", "type": "Float", "default": 0.5},
                       {"name": "Jump", "type": "Trigger"}, {"name": "Fall", "type": "Trigger"}],
        "states": [{"name": "Idle", "clip": "Idle", "length": 1.2, "loop": true},
                   {"name": "Run", "clip": "Run", "length": 0.6, "loop": true,
                    "transitions": [{"to": "Jump", "parameter": "Jump"}]},
                   {"name": "Jump", "clip": "Jump", "length": 0.6}]}},
    {"type": "BodyPose", "fields": {"head": "Container/Body/Head",
        "leftArm": "Container/Body/L Arm", "rightArm": "Container/Body/R Arm"}}],
    "children": [
        {"name": "Head", "position": [0, 1.56, 0]},
        {"name": "L Arm", "position": [-0.41, 0.86, 0], "scale": [0.15, 0.21, 0.15]},
        {"name": "R Arm", "position": [0.41, 0.86, 0], "scale": [0.15, 0.21, 0.15]}]}]}]})";

constexpr float kEps = 2e-3f;

class BodyPoseTest : public testing::SceneFixture {
  protected:
    BodyPoseTest() {
        RegisterAllTypes(types);
        std::vector<std::string> errors;
        bool loaded = SceneLoader(types).LoadText(scene, kScene, "body", errors);
        EXPECT_TRUE(loaded) << (errors.empty() ? "" : errors.front());
        GameObject* body = scene.Find("Body");
        pose = body->GetComponent<BodyPose>();
        animator = body->GetComponent<Animator>();
        head = &scene.Find("Head")->GetTransform();
        leftArm = &scene.Find("L Arm")->GetTransform();
    }
    TypeRegistry types;
    BodyPose* pose = nullptr;
    Animator* animator = nullptr;
    Transform* head = nullptr;
    Transform* leftArm = nullptr;
};

// The crown is where the obstacles' openings expect it, and the head (with its hat) keeps its
// size whatever the stretch.
TEST_F(BodyPoseTest, StretchesToTheTrackSilhouetteAndKeepsTheHeadRound) {
    struct Case {
        float scale, height, width;
    };
    const Case cases[] = {{0, 0.8f, 1.8f}, {0.25f, 1.2f, 1.475f}, {0.5f, 1.6f, 1.15f},
                          {1, 2.4f, 0.5f}, {1.5f, 2.4f, 0.5f},    {-1, 0.8f, 1.8f}};
    for (const Case& c : cases) {
        animator->SetFloat("ScaleAnimTime", c.scale);
        Step();
        const float crown = head->Position().y + 0.04f;
        EXPECT_NEAR(crown, c.height, kEps) << "scale " << c.scale;
        Vector3 headScale = head->LossyScale();
        EXPECT_NEAR(headScale.x, 1, kEps) << "scale " << c.scale;
        EXPECT_NEAR(headScale.y, 1, kEps) << "scale " << c.scale;
        EXPECT_NEAR(headScale.z, 1, kEps) << "scale " << c.scale;
        // The shoulders spread with the width: the rest model is 1.15 wide at the neutral scale.
        EXPECT_NEAR(pose->Current().shape.x * 1.15f, c.width, kEps) << "scale " << c.scale;
    }
}

TEST_F(BodyPoseTest, LimbsTurnAboutTheirJointAndSwingForwardWhileRunning) {
    const Vector3 shoulder = leftArm->LocalPosition() + Vector3{0, 0.21f, 0};
    animator->PlayAt("Run", 0.2f);  // the arm's forward swing
    Step();
    const Vector3 top = leftArm->LocalPosition() + leftArm->LocalRotation() * Vector3{0, 0.21f, 0};
    EXPECT_NEAR((top - shoulder).Length(), 0, kEps);
    const Vector3 hand =
        leftArm->LocalPosition() + leftArm->LocalRotation() * Vector3{0, -0.21f, 0};
    EXPECT_GT(hand.z, 0.1f) << "the hand is ahead of the shoulder";
    EXPECT_GT(pose->Current().leftArmSwing, 0);
    EXPECT_LT(pose->Current().rightArmSwing, 0) << "the arms swing against each other";
}

TEST_F(BodyPoseTest, AJumpHopsOverItsClipAndLands) {
    const float ground = pose->GetTransform().Position().y;
    animator->Play("Run");
    animator->SetTrigger("Jump");
    Step();
    ASSERT_EQ(animator->CurrentClip(), "Jump");
    Step(17);  // half of the 0.6 s clip
    EXPECT_NEAR(pose->GetTransform().Position().y - ground, pose->jumpHeight, 0.05f);
    Step(30);
    EXPECT_LT(pose->GetTransform().Position().y - ground, 0.07f) << "back to the run's bob";
}

// Once the ragdoll holds the body (the animator is off), the physics owns the limbs; a fall tips
// the root forward alone.
TEST_F(BodyPoseTest, TheRagdollsLimbsAreLeftAloneAndAFallTipsTheRoot) {
    animator->Play("Run");
    Step();
    const Quaternion running = pose->GetTransform().LocalRotation();
    animator->SetEnabled(false);
    leftArm->SetLocalPosition({-3, 0, 0});  // where the physics put it
    Step(5);
    EXPECT_EQ(leftArm->LocalPosition(), (Vector3{-3, 0, 0}));
    EXPECT_EQ(pose->GetTransform().LocalRotation(), running) << "no fall yet";
    animator->SetTrigger("Fall");
    StepSeconds(pose->ragdollTumbleSeconds + 0.1f);
    const Vector3 up = pose->GetTransform().Rotation() * Vector3::Up();
    EXPECT_NEAR(up.z, 1, kEps) << "lying forward";
    EXPECT_EQ(leftArm->LocalPosition(), (Vector3{-3, 0, 0}));
}

// Each clip's look, read from the pure pose.
// The limbs and the root are placed by the plain formula for the frame's angles, to the bit,
// frame after frame: every angle repeats among the limbs and over the frames, and a turn made
// for one must be the turn made for the same angle afresh.
TEST_F(BodyPoseTest, EachFramesPlacementIsTheFormulasToTheBit) {
    Transform& root = pose->GetTransform();
    Transform* rightArm = &scene.Find("R Arm")->GetTransform();
    struct Rest {
        Transform* node;
        Vector3 position, scale;
        Quaternion rotation;
    };
    const Rest arms[] = {
        {leftArm, leftArm->LocalPosition(), leftArm->LocalScale(), leftArm->LocalRotation()},
        {rightArm, rightArm->LocalPosition(), rightArm->LocalScale(), rightArm->LocalRotation()}};
    const Quaternion rootRest = root.LocalRotation();
    auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    struct Phase {
        const char* state;
        float scale;
    };
    const Phase phases[] = {{"Run", 0.5f}, {"Jump", 0.8f}, {"Run", 0.2f}, {"Idle", 0.5f}};
    for (const Phase& phase : phases) {
        animator->Play(phase.state);
        animator->SetFloat("ScaleAnimTime", phase.scale);
        for (int frame = 0; frame < 45; ++frame) {
            Step();
            const BodyPoseFrame& f = pose->Current();
            SCOPED_TRACE(std::string(phase.state) + " frame " + std::to_string(frame));
            EXPECT_TRUE(
                same(root.LocalRotation(), rootRest * Quaternion::AngleAxis(f.pitch, {1, 0, 0})));
            const float swings[] = {f.leftArmSwing, f.rightArmSwing};
            for (int i = 0; i < 2; ++i) {
                const Rest& rest = arms[i];
                const Vector3 half{0, rest.scale.y, 0};
                const float outward = rest.position.x < 0 ? -f.armRaise : f.armRaise;
                const Quaternion turn = Quaternion::AngleAxis(outward, {0, 0, 1}) *
                                        Quaternion::AngleAxis(-swings[i], {1, 0, 0}) *
                                        rest.rotation;
                const Vector3 joint = rest.position + rest.rotation * half;
                EXPECT_TRUE(same(rest.node->LocalRotation(), turn)) << "arm " << i;
                EXPECT_TRUE(same(rest.node->LocalPosition(), joint - turn * half)) << "arm " << i;
            }
        }
    }
}

TEST_F(BodyPoseTest, EachClipHasItsPose) {
    const BodyPose& p = *pose;
    EXPECT_NEAR(p.Compute(PoseClip::Jump, 0.5f, 0.5f).lift, p.jumpHeight, kEps);
    EXPECT_NEAR(p.Compute(PoseClip::LongJump, 0.5f, 0.5f).lift, p.longJumpHeight, kEps);
    EXPECT_NEAR(p.Compute(PoseClip::Jump, 1, 0.5f).lift, 0, kEps) << "lands at the clip's end";
    EXPECT_NEAR(p.Compute(PoseClip::Fall, 1, 0.5f).pitch, 90, kEps) << "face down";
    EXPECT_GT(p.Compute(PoseClip::Win, 0.3f, 0.5f).armRaise, 120) << "arms up";
    const BodyPoseFrame lose = p.Compute(PoseClip::Lose, 0.3f, 0.5f);
    EXPECT_GT(lose.pitch, 15) << "slumped forward";
    EXPECT_LT(lose.shape.y, 1);
    const BodyPoseFrame idle = p.Compute(PoseClip::Idle, 0.3f, 0.5f);
    EXPECT_EQ(idle.lift, 0);
    EXPECT_EQ(idle.pitch, 0);
    EXPECT_EQ(PoseClipFromName("Somersault"), PoseClip::Idle) << "unknown clips stand";
    EXPECT_EQ(PoseClipFromName("LongJump"), PoseClip::LongJump);
}

}  // namespace
}  // namespace sizeway
