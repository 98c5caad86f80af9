// A hat's picture drawn from its model: one image per mesh part (cones as narrowing bars),
// fitted into the area, nearer parts drawn last, grey sprites while locked, and a redraw that
// replaces the parts instead of adding to them.

#include <memory>

#include "core/Image.h"
#include "core/MeshRenderer.h"
#include "core/RectTransform.h"
#include "support/SceneFixture.h"
#include "ui/HatPicture.h"

namespace sizeway::testing {
namespace {

const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};

class HatPictureTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        model = &scene.CreateTemplate("Model");
        // A band 1 wide and 0.5 tall, a cone on top of it, a jewel in front of both.
        Part("Band", PrimitiveMesh::Box, {0, 0, 0}, {1, 0.5f, 1}, kRed);
        Part("Spike", PrimitiveMesh::Cone, {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, kGreen);
        Part("Jewel", PrimitiveMesh::Sphere, {0, 0, 0.6f}, {0.25f, 0.25f, 0.25f}, kBlue);
        area = &scene.CreateObject("Area");
        area->AddComponent<RectTransform>().sizeDelta = {200, 200};
    }

    void Part(const char* name, PrimitiveMesh mesh, Vector3 position, Vector3 scale, Color color) {
        GameObject& part = scene.CreateObject(name, &model->GetTransform());
        part.GetTransform().SetLocalPosition(position);
        part.GetTransform().SetLocalScale(scale);
        auto& renderer = part.AddComponent<MeshRenderer>();
        renderer.mesh = mesh;
        renderer.sharedMaterial = std::make_shared<Material>();
        renderer.sharedMaterial->color = color;
    }

    std::vector<Image*> Parts() const {
        std::vector<Image*> images;
        for (Transform* child : area->GetTransform().Children()) {
            if (child->GetGameObject().Name() == HatPicture::kPartName)
                images.push_back(child->GetGameObject().GetComponent<Image>());
        }
        return images;
    }

    GameObject* model = nullptr;
    GameObject* area = nullptr;
};

TEST_F(HatPictureTest, EachPartIsAnImageInItsColourFittedIntoTheArea) {
    HatPicture::Draw(*model, *area, false);
    const std::vector<Image*> parts = Parts();
    // The band, four bars of the cone, the jewel.
    ASSERT_EQ(parts.size(), 6u);
    const float units = HatPicture::kFill * 200;  // the picture is one model unit tall and wide
    float top = -1e9f, bottom = 1e9f, previousWidth = 1e9f;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto* rect = parts[i]->GetComponent<RectTransform>();
        EXPECT_FALSE(parts[i]->raycastTarget) << "the cell's button stays the one hit";
        top = std::max(top, rect->anchoredPosition.y + rect->sizeDelta.y / 2);
        bottom = std::min(bottom, rect->anchoredPosition.y - rect->sizeDelta.y / 2);
        if (i >= 1 && i <= 4) {
            EXPECT_EQ(parts[i]->color, kGreen);
            EXPECT_LT(rect->sizeDelta.x, previousWidth) << "the cone narrows upwards";
            previousWidth = rect->sizeDelta.x;
        }
    }
    EXPECT_NEAR(top - bottom, units, 0.01f);
    EXPECT_NEAR(top + bottom, 0, 0.01f) << "centred in the area";
    const auto* band = parts[0]->GetComponent<RectTransform>();
    EXPECT_EQ(parts[0]->color, kRed);
    EXPECT_EQ(parts[0]->sprite, "part");
    EXPECT_NEAR(band->sizeDelta.x, units, 0.01f);
    EXPECT_NEAR(band->sizeDelta.y, units / 2, 0.01f);
    EXPECT_NEAR(band->anchoredPosition.y, -units / 4, 0.01f);
    EXPECT_EQ(parts[5]->color, kBlue) << "the nearest part is drawn last";
    EXPECT_EQ(parts[5]->sprite, "dot") << "a sphere is a disc";
}

TEST_F(HatPictureTest, ALockedHatUsesGreySpritesAndARedrawReplacesTheParts) {
    HatPicture::Draw(*model, *area, false);
    HatPicture::Draw(*model, *area, true);
    Step();
    const std::vector<Image*> parts = Parts();
    ASSERT_EQ(parts.size(), 6u);
    for (const Image* part : parts) {
        EXPECT_TRUE(part->sprite.ends_with("_gray")) << part->sprite;
    }
    EXPECT_EQ(parts[5]->sprite, "dot_gray");
}

TEST_F(HatPictureTest, AModelWithoutMeshesDrawsNothing) {
    GameObject& empty = scene.CreateTemplate("Empty");
    scene.CreateObject("Child", &empty.GetTransform());
    HatPicture::Draw(empty, *area, false);
    EXPECT_TRUE(Parts().empty());
}

}  // namespace
}  // namespace sizeway::testing
