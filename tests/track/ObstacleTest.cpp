/*
 * Tests what a runner meets on the track: the hint marker that follows the runner's scale,
 * obstacles that break into pieces, and items to collect. The hint tests raise scale values on a
 * channel and watch the marker's renderer, the listener count and the completion channel. The
 * obstacle tests call Interact, let time pass in steps, and read the state of the pieces' bodies
 * and colliders as each delay runs out. The item tests check that a collected item is hidden
 * instead of destroyed and reports its pickup once.
 */
#include <gtest/gtest.h>

#include "TrackFixture.h"
#include "core/reflect/Reflection.h"
#include "track/CollectableItem.h"
#include "track/InteractObj.h"

namespace sizeway::testing {
namespace {

/// Owns a scale channel and a completion channel, the way a runner and a road part do.
class ChannelOwner : public Component {
  public:
    // Both channels live in a component, because the hint is handed each channel together with the
    // component that owns it.
    SIZEWAY_COMPONENT(ChannelOwner, Component)
    RunnerScaleEvent scale;
    EventChannel<> complete;
};

class HintObjectTest : public TrackFixture {
  protected:
    // The marker starts inactive, so only ActivateHint can bring it up. The listener counts how
    // often the hint fires the completion channel.
    void SetUp() override {
        TrackFixture::SetUp();
        GameObject& marker = scene.CreateObject("Hint");
        renderer = &marker.AddComponent<MeshRenderer>();
        hint = &marker.AddComponent<HintObject>();
        marker.SetActive(false);
        owner = &scene.CreateObject("Owner").AddComponent<ChannelOwner>();
        owner->complete.AddListener([this] { ++completed; });
    }
    // The interval is fixed at 0.5 to 0.7; only the scale at the moment of showing varies.
    void Show(float start) {
        hint->ActivateHint(start, 0.5f, 0.7f, ChannelRef<RunnerScaleEvent>(owner, &owner->scale),
                           ChannelRef<EventChannel<>>(owner, &owner->complete));
    }
    MeshRenderer* renderer = nullptr;
    HintObject* hint = nullptr;
    ChannelOwner* owner = nullptr;
    int completed = 0;
};

// One scale raised on the channel, and whether the marker must be drawn after it.
struct ScaleCase {
    float scale;
    bool markerDrawn;
};

TEST_F(HintObjectTest, TheMarkerIsDrawnOnlyOutsideTheInclusiveInterval) {
    Show(0.1f);
    EXPECT_TRUE(hint->GetGameObject().ActiveSelf());
    // The expected state flips at every entry, so a renderer that misses a single change fails.
    // Both ends, 0.5 and 0.7, count as inside and hide the marker, while 0.49 and 0.71 draw it.
    for (ScaleCase c : {ScaleCase{0.5f, false},
                        {0.49f, true},
                        {0.7f, false},
                        {0.71f, true},
                        {0.6f, false},
                        {1.0f, true}}) {
        owner->scale.Raise(c.scale);
        EXPECT_EQ(renderer->IsEnabled(), c.markerDrawn) << c.scale;
    }
}

TEST_F(HintObjectTest, DeactivatingHidesCompletesAndStopsFollowingTheScale) {
    Show(0.9f);
    Show(0.9f);  // shown twice: it follows the channel twice
    EXPECT_EQ(owner->scale.ListenerCount(), 2);
    // One call has to remove both subscriptions, yet fire completion only once.
    hint->DeactivateHint();
    EXPECT_FALSE(hint->GetGameObject().ActiveSelf());
    EXPECT_TRUE(hint->IsComplete());
    EXPECT_EQ(owner->scale.ListenerCount(), 0);
    EXPECT_EQ(completed, 1);
    Show(0.6f);
    EXPECT_TRUE(hint->IsComplete());  // showing again does not clear completion
}

TEST_F(HintObjectTest, AHintNeverShownCompletesWithNothingToFire) {
    // The channels arrive with ActivateHint, so here there is none to leave and none to fire. Both
    // calls must still work and mark the hint complete.
    hint->DeactivateHint();
    hint->CompleteHint();
    EXPECT_TRUE(hint->IsComplete());
    EXPECT_EQ(completed, 0);
}

TEST_F(HintObjectTest, ADestroyedHintLeavesTheScaleChannel) {
    Show(0.9f);
    scene.Destroy(hint->GetGameObject());
    Step();
    EXPECT_EQ(owner->scale.ListenerCount(), 0);
    // Raising after the destruction must not reach the hint that is gone.
    owner->scale.Raise(0.1f);
}

TEST_F(HintObjectTest, WithoutAScaleChannelTheMarkerShowsTheStartScaleOnly) {
    // With no channel to follow, the start scale alone decides: 0.2 lies below 0.5, so the marker
    // is drawn. Completing must also cope with the empty completion channel.
    hint->ActivateHint(0.2f, 0.5f, 0.7f, nullptr, nullptr);
    EXPECT_TRUE(renderer->IsEnabled());
    hint->CompleteHint();
    EXPECT_TRUE(hint->IsComplete());
}

// --- Breakable obstacles ------------------------------------------------------------------------

class InteractObjTest : public TrackFixture {
  protected:
    static constexpr int kDebrisLayer = 9;

    void SetUp() override {
        TrackFixture::SetUp();
        // Gives the layer a name, since an obstacle looks its new layer up by newLayerName.
        Physics().SetLayerName(kDebrisLayer, "Debris");
    }
    /// An obstacle of two kinematic pieces with trigger colliders, floating in the air.
    InteractObj& Obstacle(InteractObjType type, const std::string& name = "Wall") {
        GameObject& root = scene.CreateObject(name);
        root.GetTransform().SetPosition({0, 5, 10});
        for (int i = 0; i < 2; ++i) {
            // The pieces are made before the InteractObj is added, because its lists of bodies and
            // colliders are already filled when AddComponent returns. In world space they lie at x
            // = 0 and x = 2.
            GameObject& piece = scene.CreateObject(name + " piece", &root.GetTransform());
            piece.GetTransform().SetLocalPosition({static_cast<float>(i) * 2, 0, 0});
            piece.AddComponent<BoxCollider>().SetTrigger(true);
            piece.AddComponent<Rigidbody>().SetKinematic(true);
        }
        auto& obstacle = root.AddComponent<InteractObj>();
        obstacle.interactObjType = type;
        obstacle.forceK = 100;
        obstacle.newLayerName = "Debris";
        return obstacle;
    }
};

TEST_F(InteractObjTest, AWallBreaksAfterItsDelayAndVanishesAfterKillAfter) {
    InteractObj& wall = Obstacle(InteractObjType::BrickWall);
    wall.interactDelay = 0.2f;
    wall.killAfter = 3;
    // Tells later whether the wall still exists, which the plain reference cannot do once it is
    // destroyed.
    Handle<InteractObj> handle = &wall;
    ASSERT_EQ(wall._rigidBodies.size(), 2u);
    ASSERT_EQ(wall._colliders.size(), 2u);

    wall.Interact();
    // At 0.15 s the delay of 0.2 s is still running and the pieces hold. The next 0.1 s takes the
    // time to 0.25 s, past the break.
    StepSeconds(0.15f);
    EXPECT_TRUE(wall._rigidBodies[0]->IsKinematic());
    StepSeconds(0.1f);
    for (const Handle<Rigidbody>& body : wall._rigidBodies) {
        EXPECT_FALSE(body->IsKinematic());
        EXPECT_EQ(body->GetGameObject().Layer(), kDebrisLayer);
    }
    for (const Handle<Collider>& collider : wall._colliders) EXPECT_FALSE(collider->IsTrigger());
    // The push shows up as velocity only after a physics step.
    Step();
    EXPECT_GT(wall._rigidBodies[0]->Velocity().z, 0);
    EXPECT_EQ(wall.GetGameObject().Layer(), 0);  // only the pieces move layer

    // killAfter counts from the break and not from the touch: 0.2 + 3 = 3.2 s. Here the time is a
    // little over 3.05 s and the wall still exists; the further 0.2 s passes the end.
    StepSeconds(2.8f);
    EXPECT_NE(handle, nullptr);
    StepSeconds(0.2f);
    EXPECT_EQ(handle, nullptr);
}

TEST_F(InteractObjTest, AWallsCollidersSwitchOffAfterDisableAfter) {
    InteractObj& wall = Obstacle(InteractObjType::BrickWall);
    wall.disableAfter = 1;
    wall.Interact();
    // No delay is set, so the wall breaks at the touch. The colliders are still on at 0.9 s and
    // off at 1.1 s, either side of disableAfter = 1.
    StepSeconds(0.9f);
    EXPECT_TRUE(wall._colliders[0]->IsEnabled());
    StepSeconds(0.2f);
    for (const Handle<Collider>& collider : wall._colliders) EXPECT_FALSE(collider->IsEnabled());
}

TEST_F(InteractObjTest, EachTouchPushesTheWallAgain) {
    InteractObj& once = Obstacle(InteractObjType::BrickWall, "Once");
    InteractObj& twice = Obstacle(InteractObjType::BrickWall, "Twice");
    once.Interact();
    twice.Interact();
    // Both pushes land before the same step and must add up, so the second touch of a broken wall
    // is not ignored.
    twice.Interact();
    Step();
    EXPECT_NEAR(twice._rigidBodies[0]->Velocity().z, 2 * once._rigidBodies[0]->Velocity().z, 1e-4f);
}

TEST_F(InteractObjTest, AFloorsPiecesDropWithoutPushOrLayerChange) {
    InteractObj& floor = Obstacle(InteractObjType::BrickFloor, "Floor");
    // Set on purpose, though a floor does not use it: after 0.5 s the collider must still be
    // enabled, and still a trigger.
    floor.disableAfter = 0.1f;
    const float startY = floor._rigidBodies[0]->GetTransform().Position().y;
    floor.Interact();
    StepSeconds(0.5f);
    const Rigidbody& piece = *floor._rigidBodies[0];
    EXPECT_FALSE(piece.IsKinematic());
    EXPECT_LT(piece.GetTransform().Position().y, startY);
    // Gravity alone moves the piece, so it gains no speed along the road even though forceK is
    // set.
    EXPECT_FLOAT_EQ(piece.Velocity().z, 0);
    EXPECT_EQ(piece.GetGameObject().Layer(), 0);
    EXPECT_TRUE(floor._colliders[0]->IsTrigger());
    EXPECT_TRUE(floor._colliders[0]->IsEnabled());
}

TEST_F(InteractObjTest, AnObstacleOfNoTypeNeverBreaksNorVanishes) {
    InteractObj& none = Obstacle(InteractObjType::None, "None");
    // Two seconds go well past this time, yet an obstacle that never breaks never starts counting
    // towards it.
    none.killAfter = 0.5f;
    Handle<InteractObj> handle = &none;
    none.Interact();
    StepSeconds(2);
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(none._rigidBodies[0]->IsKinematic());
}

TEST_F(InteractObjTest, AnUnknownLayerNameKeepsThePiecesLayer) {
    InteractObj& wall = Obstacle(InteractObjType::BrickWall);
    wall.newLayerName = "Nowhere";
    wall.Interact();
    EXPECT_EQ(wall._rigidBodies[0]->GetGameObject().Layer(), 0);
    // The missing layer costs only the layer change; the wall still breaks, and does so inside
    // Interact, as no Step comes between.
    EXPECT_FALSE(wall._rigidBodies[0]->IsKinematic());
    EXPECT_TRUE(
        log.Contains("InteractObj 'Wall': no physics layer named 'Nowhere'; the pieces "
                     "keep their layer"));
}

// A runner at x = 1, running at 4, meets the pieces at x = 0 and x = 2 of a broken wall: each
// flies ahead at the runner's speed times throwAlong, away from the runner's centre line by
// throwAside per unit of its distance from it, up at throwUp, tumbling forward at throwSpin.
TEST_F(InteractObjTest, APieceOfABrokenWallTheRunnerMeetsIsThrownAheadOutwardAndUp) {
    InteractObj& wall = Obstacle(InteractObjType::BrickWall);
    wall.throwAlong = 1.5f;
    wall.throwAside = 3;
    wall.throwUp = 2;
    wall.throwSpin = 6;
    wall.Interact();
    const Vector3 runner{1, 5, 9.5f};
    // The pieces lie 1 to the left and 1 to the right of the runner, so aside is -1 * 3 = -3 and 1
    // * 3 = 3. Up is 2, and along is 4 * 1.5 = 6.
    wall.ThrowPiece(wall._rigidBodies[0]->GetGameObject(), runner, 4);
    wall.ThrowPiece(wall._rigidBodies[1]->GetGameObject(), runner, 4);
    EXPECT_EQ(wall._rigidBodies[0]->Velocity(), (Vector3{-3, 2, 6}));
    EXPECT_EQ(wall._rigidBodies[1]->Velocity(), (Vector3{3, 2, 6}));
    EXPECT_EQ(wall._rigidBodies[1]->AngularVelocity(), (Vector3{6, 0, 0}));
    // The break's own push comes on top at the next step.
    Step();
    // ThrowPiece sets the velocity but leaves the force from Interact pending, so the next step
    // lifts z above 6.
    EXPECT_GT(wall._rigidBodies[1]->Velocity().z, 6);
}

TEST_F(InteractObjTest, OnlyALoosePieceOfAThrowingWallIsThrown) {
    struct Case {
        const char* name;
        InteractObjType type;
        bool broken;
        bool throws;
        bool ownPiece;
    };
    // Each row fails one condition: the wall is not broken, the obstacle is a floor, no throw is
    // set, or the piece belongs to another wall.
    const Case cases[] = {
        {"WholeWall", InteractObjType::BrickWall, false, true, true},
        {"Floor", InteractObjType::BrickFloor, true, true, true},
        {"WallWithoutThrow", InteractObjType::BrickWall, true, false, true},
        {"PieceOfAnotherWall", InteractObjType::BrickWall, true, true, false},
    };
    for (const Case& c : cases) {
        InteractObj& obstacle = Obstacle(c.type, c.name);
        InteractObj& other = Obstacle(InteractObjType::BrickWall, std::string(c.name) + " other");
        if (c.throws) obstacle.throwAlong = obstacle.throwUp = obstacle.throwSpin = 1;
        if (c.broken) {
            obstacle.Interact();
            // The other wall is broken too, so in the last row its piece is loose and only its
            // owner rules out the throw.
            other.Interact();
        }
        Rigidbody& piece = *(c.ownPiece ? obstacle : other)._rigidBodies[0];
        obstacle.ThrowPiece(piece.GetGameObject(), {1, 5, 9.5f}, 4);
        // No Step has run, so gravity and the break's push have not acted yet, and any speed here
        // could come only from ThrowPiece.
        EXPECT_EQ(piece.Velocity(), Vector3::Zero()) << c.name;
        EXPECT_EQ(piece.AngularVelocity(), Vector3::Zero()) << c.name;
    }
}

// --- Collectables -------------------------------------------------------------------------------

using CollectableItemTest = TrackFixture;

TEST_F(CollectableItemTest, ACollectedItemStaysHiddenUntilItsSectionGoes) {
    GameObject& section = scene.CreateObject("Section");
    section.GetTransform().SetPosition({0, 0, 30});
    auto& item = scene.CreateObject("Coin").AddComponent<CollectableItem>();
    item.GetTransform().SetPosition({1, 1, 35});
    item.SetParent(&section.GetTransform());
    // SetParent keeps the world position, so the local one becomes (1, 1, 35) - (0, 0, 30) = (1,
    // 1, 5).
    EXPECT_EQ(item.GetTransform().LocalPosition(), (Vector3{1, 1, 5}));
    Handle<CollectableItem> handle = &item;

    item.Collect();
    // Gives a destruction time to take effect, so the check below shows that Collect only hides
    // the item. It goes when its parent section is destroyed.
    Step();
    ASSERT_NE(handle, nullptr);
    EXPECT_FALSE(item.GetGameObject().ActiveSelf());
    scene.Destroy(section);
    Step();
    EXPECT_EQ(handle, nullptr);
}

// The runner and the HUD both collect the same item, and the scene binds the pickup sound to
// onCollected: only the first Collect counts, whatever comes after it.
TEST_F(CollectableItemTest, AnItemIsCollectedOnceHoweverOftenCollectIsCalled) {
    struct Case {
        const char* name;
        int collects;
        bool shownBetween;  // something shows the item again after the first pickup
    };
    for (const Case& c : {Case{"once", 1, false}, Case{"by the runner and the HUD", 2, false},
                          Case{"three times", 3, false}, Case{"shown again", 2, true}}) {
        auto& item = scene.CreateObject(c.name).AddComponent<CollectableItem>();
        int raised = 0;
        item.onCollected.AddListener([&] { ++raised; });
        EXPECT_FALSE(item.IsCollected()) << c.name;
        for (int i = 0; i < c.collects; ++i) {
            item.Collect();
            // Makes the item active again before the second Collect, so being inactive cannot be
            // what stops a repeated pickup.
            if (c.shownBetween && i == 0) item.GetGameObject().SetActive(true);
        }
        EXPECT_EQ(raised, 1) << c.name;
        EXPECT_TRUE(item.IsCollected()) << c.name;
        // In the "shown again" case the item ends active: the second Collect neither raises the
        // event nor hides it again.
        EXPECT_EQ(item.GetGameObject().ActiveSelf(), c.shownBetween)
            << c.name << ": a later Collect changes nothing";
    }
}

}  // namespace
}  // namespace sizeway::testing
