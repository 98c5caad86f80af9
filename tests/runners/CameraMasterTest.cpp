/*
 * Checks how the camera rig glides along its local z axis when a drag value arrives. ChangeScale
 * turns the drag into a target relative to the rest position and takes the first step itself, and
 * later frames do the rest. For the values used here the target is z = -10 - 7 * (drag + 1), so
 * 0.5 gives -20.5.
 */
#include "runners/CameraMaster.h"

#include "support/SceneFixture.h"

namespace sizeway {
namespace {

class CameraMasterTest : public testing::SceneFixture {
  protected:
    CameraMasterTest() {
        GameObject& object = scene.CreateObject("Rig");
        // The rig is placed before the component is added and the first frame runs, because
        // targets and Clear are measured from this position.
        object.GetTransform().SetLocalPosition(kRest);
        camera = &object.AddComponent<CameraMaster>();
        camera->isActive = true;
        Step();
    }
    Vector3 At() const { return camera->GetTransform().LocalPosition(); }

    static constexpr Vector3 kRest{1, 5, -10};
    CameraMaster* camera;
};

TEST_F(CameraMasterTest, GlidesToTheOffsetOfTheDragValueAndStops) {
    struct Case {
        float drag, z;
    };
    // The rows run on without a reset, and the last one moves back towards the rest position.
    const Case cases[] = {{-1, -10}, {0, -17}, {1, -24}, {0.5f, -20.5f}};
    for (const Case& c : cases) {
        camera->ChangeScale(c.drag);
        StepSeconds(2);
        EXPECT_EQ(At(), (Vector3{1, 5, c.z})) << "drag " << c.drag;
    }
}

TEST_F(CameraMasterTest, CoversAboutSpeedUnitsPerSecond) {
    camera->ChangeScale(1);  // 14 units away at 10 units per second
    StepSeconds(0.7f);
    // The first step inside ChangeScale, then one per frame: 43 steps of 10/60 units.
    EXPECT_NEAR(At().z, -10 - 43 * 10.0f / 60, 0.01f);
    StepSeconds(1);
    EXPECT_EQ(At().z, -24);
}

TEST_F(CameraMasterTest, AnInactiveCameraIgnoresDragsButClearStillResets) {
    camera->isActive = false;
    camera->ChangeScale(1);
    Step(10);
    EXPECT_EQ(At(), kRest);
    camera->isActive = true;
    camera->ChangeScale(1);
    // About 11 steps of 1/6 unit leave the camera well short of -24, so Clear interrupts a running
    // glide.
    Step(10);
    camera->isActive = false;
    camera->Clear();
    Step(10);
    EXPECT_EQ(At(), kRest) << "Clear also stops the glide";
}

TEST_F(CameraMasterTest, ATargetAtTheCurrentPositionStaysPutAtAnyTimeScale) {
    for (float timeScale : {1.0f, 0.0f}) {
        scene.GetTime().SetTimeScale(timeScale);
        Step();
        camera->ChangeScale(-1);
        EXPECT_EQ(At(), kRest) << "time scale " << timeScale;
        Step();
        EXPECT_EQ(At(), kRest);
    }
}

TEST_F(CameraMasterTest, AGlideStartedAtTimeScaleZeroWaitsForTheNextDragValue) {
    scene.GetTime().SetTimeScale(0);
    // This frame runs at time scale 0, so ChangeScale finds no frame time to work its step out
    // from.
    Step();
    camera->ChangeScale(1);
    scene.GetTime().SetTimeScale(1);
    StepSeconds(3);
    EXPECT_EQ(At(), kRest) << "its step was worked out as 0";
    camera->ChangeScale(1);
    StepSeconds(3);
    EXPECT_EQ(At().z, -24);
}

TEST_F(CameraMasterTest, EachNewValueRestartsTheGlideFromWhereTheCameraIs) {
    camera->ChangeScale(1);
    // After about 5 of the 14 units the glide is still under way when the new value arrives.
    Step(30);
    const float reached = At().z;
    camera->ChangeScale(-1);
    Step();
    EXPECT_GT(At().z, reached) << "now heading back";
    StepSeconds(3);
    EXPECT_EQ(At(), kRest);
}

}  // namespace
}  // namespace sizeway
