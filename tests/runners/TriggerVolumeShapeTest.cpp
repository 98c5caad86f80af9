/*
 * Checks that a trigger volume's height follows the character's scale while its width and depth
 * keep their set values, by writing the scale directly and running a frame before reading the
 * transform.
 */
#include <gtest/gtest.h>

#include "runners/TriggerVolumeShape.h"
#include "support/SceneFixture.h"

namespace sizeway {
namespace {

using TriggerVolumeShapeTest = testing::SceneFixture;

TEST_F(TriggerVolumeShapeTest, TheVolumeStretchesWithTheSilhouette) {
    auto& body = scene.CreateObject("Runner").AddComponent<CharacterMaster>();
    GameObject& volume = scene.CreateObject("Volume", &body.GetTransform());
    volume.GetTransform().SetLocalScale({2, 1, 3});
    auto& shape = volume.AddComponent<TriggerVolumeShape>();
    shape.characterMaster = &body;

    // Height is 0.5 plus the scale limited to 0..1: 0.25 gives 0.75, while -1 and 2 give the end
    // values.
    const struct {
        float scale;
        float ratio;
    } cases[] = {{0, 0.5f}, {0.25f, 0.75f}, {0.5f, 1}, {0.75f, 1.25f}, {1, 1.5f},
                 {-1, 0.5f}, {2, 1.5f}};
    for (const auto& c : cases) {
        body._currentScale = c.scale;
        Step();
        EXPECT_FLOAT_EQ(volume.GetTransform().LocalScale().y, c.ratio) << c.scale;
        EXPECT_FLOAT_EQ(volume.GetTransform().LocalScale().x, 2) << "width and depth stay";
        EXPECT_FLOAT_EQ(volume.GetTransform().LocalScale().z, 3);
    }
}

}  // namespace
}  // namespace sizeway
