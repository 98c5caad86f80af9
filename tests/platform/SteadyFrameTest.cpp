// The draw path must not allocate once a scene is steady. The GL calls themselves are the
// driver's business; what the renderer builds each frame (the scene's draw list, the interface
// quads and text layout) is measured here by counting operator new.

#include <gtest/gtest.h>

#include "core/render/Camera.h"
#include "core/render/MeshRenderer.h"
#include "core/ui/Canvas.h"
#include "core/ui/Image.h"
#include "core/ui/RectTransform.h"
#include "core/ui/Text.h"
#include "platform/gl/FontAtlas.h"
#include "platform/gl/InterfaceBatch.h"
#include "platform/gl/SceneDrawList.h"
#include "support/AllocationCounter.h"
#include "support/SceneFixture.h"

namespace sizeway {
namespace {

class SteadyFrameTest : public testing::SceneFixture {
  protected:
    SteadyFrameTest() {
        GameObject& camera = scene.CreateObject("Camera");
        camera.AddComponent<Camera>();
        camera.GetTransform().SetPosition({0, 2, -6});
        for (int i = 0; i < 40; ++i) {
            GameObject& object = scene.CreateObject("Part");
            object.GetTransform().SetPosition({0, 0, static_cast<float>(i)});
            auto& renderer = object.AddComponent<MeshRenderer>();
            renderer.sharedMaterial = std::make_shared<Material>();
            renderer.sharedMaterial->color = {1, 1, 1, i % 4 == 0 ? 0.5f : 1.0f};
            renderer.sharedMaterial->SetFloat("_Glossiness", 0.5f);
        }
        GameObject& hud = scene.CreateObject("Hud");
        hud.AddComponent<Canvas>();
        for (int i = 0; i < 10; ++i) {
            GameObject& label = scene.CreateObject("Label", &hud.GetTransform());
            label.AddComponent<RectTransform>().sizeDelta = {300, 60};
            auto& text = label.AddComponent<Text>();
            text.text = "Level " + std::to_string(i) + " of the long road ahead";
            text.fontSize = 30;
            GameObject& bar = scene.CreateObject("Bar", &hud.GetTransform());
            bar.AddComponent<RectTransform>();
            bar.AddComponent<Image>().sprite = "Bar";
        }
        std::string error;
        font.Load(FontAtlas::kDefaultFont, error);  // without it, text is left out
    }

    FontAtlas font;
    SceneDrawList list;
    InterfaceBatch batch;
};

TEST_F(SteadyFrameTest, BuildingTheFrameAllocatesNothingOnceWarm) {
    list.Collect(scene, 0.5f);
    batch.Build(scene, {720, 1280}, &font);
    ASSERT_GT(list.Transparent().size(), 0u);
    ASSERT_GT(batch.QuadCount(), 10u);

    uint64_t before = testing::AllocationCount();
    for (int frame = 0; frame < 10; ++frame) {
        list.Collect(scene, 0.5f);
        batch.Build(scene, {720, 1280}, &font);
    }
    EXPECT_EQ(testing::AllocationCount() - before, 0u);
}

}  // namespace
}  // namespace sizeway
