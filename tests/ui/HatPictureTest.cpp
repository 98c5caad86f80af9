// A hat's picture drawn from its model: one image per mesh part in a shape that keeps the part
// recognisable (cones as triangles, sunk spheres as domes, flat discs as ovals or rings), fitted
// into the area, nearer parts drawn last, grey sprites while locked, and a redraw that replaces
// the parts instead of adding to them.

#include <memory>

#include "core/render/MeshRenderer.h"
#include "core/ui/Image.h"
#include "core/ui/RectTransform.h"
#include "support/CaseName.h"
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
        Part("Jewel", PrimitiveMesh::Sphere, {0, 0.15f, 0.6f}, {0.25f, 0.25f, 0.25f}, kBlue);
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
    // The band, the cone, the jewel.
    ASSERT_EQ(parts.size(), 3u);
    const float units = HatPicture::kFill * 200;  // the picture is one model unit tall and wide
    float top = -1e9f, bottom = 1e9f;
    for (const Image* part : parts) {
        const auto* rect = part->GetComponent<RectTransform>();
        EXPECT_FALSE(part->raycastTarget) << "the cell's button stays the one hit";
        top = std::max(top, rect->anchoredPosition.y + rect->sizeDelta.y / 2);
        bottom = std::min(bottom, rect->anchoredPosition.y - rect->sizeDelta.y / 2);
    }
    const auto* spike = parts[1]->GetComponent<RectTransform>();
    EXPECT_EQ(parts[1]->color, kGreen);
    EXPECT_EQ(parts[1]->sprite, "triangle") << "a cone is one triangle, not a stepped pyramid";
    EXPECT_NEAR(spike->sizeDelta.x, units / 2, 0.01f);
    EXPECT_NEAR(spike->sizeDelta.y, units / 2, 0.01f);
    EXPECT_NEAR(top - bottom, units, 0.01f);
    EXPECT_NEAR(top + bottom, 0, 0.01f) << "centred in the area";
    const auto* band = parts[0]->GetComponent<RectTransform>();
    EXPECT_EQ(parts[0]->color, kRed);
    EXPECT_EQ(parts[0]->sprite, "part");
    EXPECT_NEAR(band->sizeDelta.x, units, 0.01f);
    EXPECT_NEAR(band->sizeDelta.y, units / 2, 0.01f);
    EXPECT_NEAR(band->anchoredPosition.y, -units / 4, 0.01f);
    EXPECT_EQ(parts[2]->color, kBlue) << "the nearest part is drawn last";
    EXPECT_EQ(parts[2]->sprite, "dot") << "a sphere clear of the head is a disc";
}

TEST_F(HatPictureTest, ALockedHatUsesGreySpritesAndARedrawReplacesTheParts) {
    HatPicture::Draw(*model, *area, false);
    HatPicture::Draw(*model, *area, true);
    Step();
    const std::vector<Image*> parts = Parts();
    ASSERT_EQ(parts.size(), 3u);
    for (const Image* part : parts) {
        EXPECT_TRUE(part->sprite.ends_with("_gray")) << part->sprite;
    }
    EXPECT_EQ(parts[2]->sprite, "dot_gray");
}

// One part alone, and the shape and the outline (in model units, y up from the hat's base)
// that it gets.
struct ShapeCase {
    const char* name;
    PrimitiveMesh mesh;
    Vector3 position, scale;
    const char* sprite;
    float bottom, top;
};

class HatPictureShapeTest : public HatPictureTest,
                            public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(HatPictureShapeTest, EachKindOfPartKeepsItsLook) {
    const ShapeCase& c = GetParam();
    GameObject& single = scene.CreateTemplate("Single");
    model = &single;
    Part("Part", c.mesh, c.position, c.scale, kRed);
    HatPicture::Draw(single, *area, false);
    const std::vector<Image*> parts = Parts();
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0]->sprite, c.sprite);
    const auto* rect = parts[0]->GetComponent<RectTransform>();
    // The picture is fitted to its larger side, so the ratio of height to width tells the shape.
    // Every unit primitive is one unit across, so the part is scale.x wide.
    EXPECT_NEAR(rect->sizeDelta.y / rect->sizeDelta.x, (c.top - c.bottom) / c.scale.x, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, HatPictureShapeTest,
    ::testing::Values(
        // Half sunk into the head: only the upper half shows, a cap's dome.
        ShapeCase{"SunkSphere",
                  PrimitiveMesh::Sphere,
                  {0, 0.05f, 0},
                  {0.6f, 0.4f, 0.6f},
                  "dome",
                  0.05f,
                  0.25f},
        ShapeCase{"RaisedSphere",
                  PrimitiveMesh::Sphere,
                  {0, 0.4f, 0},
                  {0.6f, 0.4f, 0.6f},
                  "dot",
                  0.2f,
                  0.6f},
        ShapeCase{
            "Cone", PrimitiveMesh::Cone, {0, 0.4f, 0}, {0.4f, 0.8f, 0.4f}, "triangle", 0, 0.8f},
        // A brim at the base, seen a little from above: an oval three tenths as tall as wide.
        ShapeCase{"Brim",
                  PrimitiveMesh::Cylinder,
                  {0, 0.02f, 0},
                  {0.8f, 0.02f, 0.8f},
                  "dot",
                  -0.1f,
                  0.14f},
        // The same disc floating over the head is a halo: a ring.
        ShapeCase{"Halo",
                  PrimitiveMesh::Cylinder,
                  {0, 0.45f, 0},
                  {0.6f, 0.02f, 0.6f},
                  "outline_round",
                  0.36f,
                  0.54f},
        ShapeCase{"Crown band",
                  PrimitiveMesh::Cylinder,
                  {0, 0.1f, 0},
                  {0.5f, 0.1f, 0.5f},
                  "part",
                  0,
                  0.2f}),
    CaseName());

TEST_F(HatPictureTest, ABrimLiesBehindWhatStandsOnItAndAHaloDoesNot) {
    GameObject& topHat = scene.CreateTemplate("TopHat");
    model = &topHat;
    Part("Crown", PrimitiveMesh::Cylinder, {0, 0.3f, 0}, {0.4f, 0.3f, 0.4f}, kRed);
    Part("Brim", PrimitiveMesh::Cylinder, {0, 0.02f, 0}, {0.7f, 0.02f, 0.7f}, kGreen);
    HatPicture::Draw(topHat, *area, false);
    const std::vector<Image*> parts = Parts();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0]->color, kGreen) << "the brim, listed last, is drawn first";
    EXPECT_EQ(parts[1]->color, kRed);
}

// The complete window fills a coloured picture over the grey one from the left: each part is cut
// where the filled share of the whole picture ends.
TEST_F(HatPictureTest, RevealCutsEachPartAtTheFilledShareOfTheWholePicture) {
    HatPicture::Draw(*model, *area, false);
    const std::vector<Image*> parts = Parts();
    ASSERT_EQ(parts.size(), 3u);
    // The band spans the picture's width, the spike its middle half, the jewel its middle
    // quarter; the share counts across the picture, whatever the area around it.
    const struct {
        float fill, band, spike, jewel;
    } cases[] = {
        {0, 0, 0, 0}, {0.3f, 0.3f, 0.1f, 0}, {0.5f, 0.5f, 0.5f, 0.5f}, {0.6f, 0.6f, 0.7f, 0.9f},
        {1, 1, 1, 1}, {2, 1, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fill);
        HatPicture::Reveal(*area, c.fill);
        EXPECT_NEAR(parts[0]->FillAmount(), c.band, 1e-3f);
        EXPECT_NEAR(parts[1]->FillAmount(), c.spike, 1e-3f);
        EXPECT_NEAR(parts[2]->FillAmount(), c.jewel, 1e-3f);
    }
}

TEST_F(HatPictureTest, AModelWithoutMeshesDrawsNothing) {
    GameObject& empty = scene.CreateTemplate("Empty");
    scene.CreateObject("Child", &empty.GetTransform());
    HatPicture::Draw(empty, *area, false);
    EXPECT_TRUE(Parts().empty());
}

}  // namespace
}  // namespace sizeway::testing
