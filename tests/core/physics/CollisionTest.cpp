/*
 * Drops bodies onto a shared floor and checks where they come to rest, pass through, fall asleep
 * or wake. Each test places its shapes, lets simulated time run, then compares positions and
 * velocities with ranges, as contacts settle only approximately. Expected heights are those of
 * centres, so a unit box on the floor rests at 0.5.
 */
#include "support/PhysicsFixture.h"

namespace sizeway {
namespace {

using testing::PhysicsFixture;

// A floor whose top is at y = 0.
class Collisions : public PhysicsFixture {
  protected:
    Collisions() : floor(Box("Floor", {0, -0.5f, 0}, {20, 1, 20})) {}
    GameObject& floor;
};

TEST_F(Collisions, BoxFallsAndRestsOnTheFloorThenSleeps) {
    GameObject& box = DynamicBox("Box", {0, 3, 0}, {1, 1, 1});
    StepSeconds(3);
    EXPECT_NEAR(At(box).y, 0.5f, 0.03f);
    EXPECT_NEAR(box.GetComponent<Rigidbody>()->Velocity().y, 0.0f, 0.01f);
    EXPECT_TRUE(box.GetComponent<Rigidbody>()->IsSleeping());
}

// The boxes start at heights 2, 4, 6 and 8, with gaps between them, and must close up to 0.5, 1.5,
// 2.5 and 3.5 without drifting sideways.
TEST_F(Collisions, StackedBoxesPile) {
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 4; ++i) {
        boxes.push_back(&DynamicBox("Box" + std::to_string(i), {0, 2.0f + 2 * i, 0}, {1, 1, 1}));
    }
    StepSeconds(4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(At(*boxes[static_cast<std::size_t>(i)]).y, 0.5f + i, 0.06f) << i;
        EXPECT_NEAR(At(*boxes[static_cast<std::size_t>(i)]).x, 0.0f, 0.01f) << i;
    }
}

TEST_F(Collisions, OverlappingPiecesSpreadAndSettleAboveTheFloor) {
    // Brick pieces spawned close together and partly inside each other, as a broken wall is.
    std::vector<GameObject*> pieces;
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            for (int z = 0; z < 3; ++z) {
                // Pieces 0.3 wide stand 0.25 apart, so neighbours overlap by 0.05; the shift of
                // 0.03 in z per column keeps the columns from lining up exactly.
                Vector3 at{x * 0.25f, 1 + y * 0.25f, z * 0.25f + 0.03f * x};
                pieces.push_back(&DynamicBox("Piece", at, {0.3f, 0.3f, 0.3f}));
            }
        }
    }
    StepSeconds(6);
    for (GameObject* piece : pieces) {
        Vector3 p = At(*piece);
        EXPECT_GT(p.y, 0.1f);
        EXPECT_LT(p.y, 3.0f);
        EXPECT_LT(std::fabs(p.x) + std::fabs(p.z), 6.0f) << "pieces must not fly apart";
        EXPECT_LT(piece->GetComponent<Rigidbody>()->Velocity().Length(), 0.2f);
    }
}

TEST_F(Collisions, CapsuleRestsOnTheFloor) {
    GameObject& body = Capsule("Body", {0, 2, 0}, 1.8f, 0.3f);
    body.AddComponent<Rigidbody>();
    StepSeconds(2);
    EXPECT_NEAR(At(body).y, 0.9f, 0.03f);
}

// The gap runs from z -1 to 1, wide enough for a capsule of radius 0.3. The second capsule, over
// solid floor, shows that the new pieces do hold bodies up.
TEST_F(Collisions, BodyFallsThroughAGapInTheFloor) {
    scene.Destroy(floor);
    Box("Before", {0, -0.5f, -6}, {4, 1, 10});  // z -11 .. -1
    Box("After", {0, -0.5f, 6}, {4, 1, 10});    // z 1 .. 11
    GameObject& overGap = Capsule("OverGap", {0, 2, 0}, 1.8f, 0.3f);
    overGap.AddComponent<Rigidbody>();
    GameObject& overFloor = Capsule("OverFloor", {0, 2, 5}, 1.8f, 0.3f);
    overFloor.AddComponent<Rigidbody>();
    StepSeconds(2);
    EXPECT_LT(At(overGap).y, -3.0f);
    EXPECT_NEAR(At(overFloor).y, 0.9f, 0.03f);
}

TEST_F(Collisions, IgnoredLayersPassThroughEachOther) {
    floor.SetLayer(9);
    GameObject& box = DynamicBox("Box", {0, 2, 0}, {1, 1, 1});
    box.SetLayer(8);
    Physics().IgnoreLayerCollision(8, 9);
    StepSeconds(1.5f);
    EXPECT_LT(At(box).y, -2.0f);
}

TEST_F(Collisions, TriggersDoNotHoldBodiesUp) {
    floor.GetComponent<Collider>()->SetTrigger(true);
    GameObject& box = DynamicBox("Box", {0, 2, 0}, {1, 1, 1});
    StepSeconds(1.5f);
    EXPECT_LT(At(box).y, -2.0f);
}

TEST_F(Collisions, SleepingBodyFallsWhenItsSupportGoes) {
    GameObject& box = DynamicBox("Box", {0, 1, 0}, {1, 1, 1});
    StepSeconds(2);
    // Without this check the test could pass on a body that never slept and so needed no waking.
    ASSERT_TRUE(box.GetComponent<Rigidbody>()->IsSleeping());
    floor.GetComponent<Collider>()->SetEnabled(false);
    StepSeconds(1);
    EXPECT_FALSE(box.GetComponent<Rigidbody>()->IsSleeping());
    EXPECT_LT(At(box).y, -1.0f);
}

// The pusher's front face starts at z -1 and travels 30 × 0.05 = 1.5 to z 0.5, through the place
// where the sleeping box stands, so the box has to give way.
TEST_F(Collisions, MovingKinematicBodyPushesAndWakesABox) {
    GameObject& box = DynamicBox("Box", {0, 0.5f, 0}, {1, 1, 1});
    StepSeconds(2);
    ASSERT_TRUE(box.GetComponent<Rigidbody>()->IsSleeping());
    GameObject& pusher = Box("Pusher", {0, 0.5f, -1.5f}, {1, 1, 1});
    auto& body = pusher.AddComponent<Rigidbody>();
    body.SetKinematic(true);
    for (int i = 0; i < 30; ++i) {
        body.MovePosition(At(pusher) + Vector3{0, 0, 0.05f});
        Step();
    }
    EXPECT_GT(At(box).z, 0.4f);
    EXPECT_NEAR(At(pusher).y, 0.5f, 1e-5f) << "contacts do not move a kinematic body";
}

TEST_F(Collisions, RotatedBoxIsBoundedByItsAxisAlignedBox) {
    GameObject& box = DynamicBox("Box", {0, 3, 0}, {1, 1, 1});
    box.GetTransform().SetRotation(Quaternion::Euler({0, 0, 45}));
    box.GetComponent<Rigidbody>()->angularDrag = 0;
    StepSeconds(3);
    // Half the diagonal of the unit square: the documented conservative bound.
    EXPECT_NEAR(At(box).y, 0.7071f, 0.03f);
}

}  // namespace
}  // namespace sizeway
