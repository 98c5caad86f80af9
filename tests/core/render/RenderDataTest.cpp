/*
 * Checks the data that drawing relies on: which material a renderer shows, where a camera puts a
 * point on the screen, and which camera is the main one. The material tests load a template or
 * start from a bare object, then change materials through one renderer and look at the effect on
 * another. The projection tests compare with positions worked out by hand. The main camera tests
 * change tags, order and activity in one scene and ask again after each change, so their steps
 * build on each other.
 */
#include <cmath>

#include "core/load/CoreTypes.h"
#include "core/load/SceneLoader.h"
#include "core/render/Camera.h"
#include "core/render/MeshRenderer.h"
#include "support/SceneFixture.h"

namespace sizeway {
namespace {

using RenderData = testing::SceneFixture;

constexpr const char* kScene = R"({"templates": [{"name": "Block", "components": [
    {"type": "MeshRenderer", "fields": {"mesh": "Cylinder",
     "material": {"name": "Brick", "color": [1, 0, 0, 1],
                  "floats": [{"name": "_Glow", "value": 0.5}]}}}]}]})";

TEST_F(RenderData, CopiesShareTheMaterialUntilOneTakesItsOwn) {
    TypeRegistry types;
    // The core types have to be registered before the loader meets "MeshRenderer" in the text.
    RegisterCoreTypes(types);
    std::vector<std::string> errors;
    ASSERT_TRUE(SceneLoader(types).LoadText(scene, kScene, "render", errors));
    const GameObject& block = *scene.FindTemplate("Block");
    auto& a = *scene.Instantiate(block).GetComponent<MeshRenderer>();
    auto& b = *scene.Instantiate(block).GetComponent<MeshRenderer>();
    EXPECT_EQ(a.mesh, PrimitiveMesh::Cylinder);
    ASSERT_NE(a.sharedMaterial, nullptr);
    // The pointers are compared, not the contents: instantiating must not duplicate the material.
    EXPECT_EQ(a.sharedMaterial, b.sharedMaterial);
    EXPECT_FLOAT_EQ(a.DrawnMaterial()->GetFloat("_Glow"), 0.5f);

    // The first call gives this renderer an instance of its own, and DrawnMaterial returns that
    // from then on. Code that only wants to look should use DrawnMaterial, which leaves the
    // sharing intact.
    Material& own = a.material();
    own.color = {0, 1, 0, 1};
    own.SetFloat("_Glow", 2);
    EXPECT_EQ(&a.material(), &own) << "one instance per renderer";
    EXPECT_EQ(b.DrawnMaterial()->color, (Color{1, 0, 0, 1}));
    // Later changes to the shared material reach b, not a's own instance.
    b.sharedMaterial->color = {0, 0, 1, 1};
    EXPECT_EQ(a.DrawnMaterial()->color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(b.DrawnMaterial()->color, (Color{0, 0, 1, 1}));
    EXPECT_FLOAT_EQ(a.DrawnMaterial()->GetFloat("_Glow"), 2);
    // The second argument is what comes back when the material has no float of that name.
    EXPECT_FLOAT_EQ(a.DrawnMaterial()->GetFloat("_Missing", 7), 7);
}

TEST_F(RenderData, RendererWithoutMaterialMakesAnEmptyInstance) {
    auto& renderer = scene.CreateObject("Bare").AddComponent<MeshRenderer>();
    // With no shared material and no instance yet there is nothing to draw, so callers must expect
    // null here.
    EXPECT_EQ(renderer.DrawnMaterial(), nullptr);
    renderer.material().SetFloat("_Alpha", 0.5f);
    EXPECT_TRUE(renderer.DrawnMaterial()->HasFloat("_Alpha"));
}

// The screen position is in pixels with y growing upwards, and its z is the distance along the
// camera's view.
struct ProjectionCase {
    Vector3 world;
    Vector3 screen;
};

class CameraProjection : public testing::SceneFixture,
                         public ::testing::WithParamInterface<ProjectionCase> {};

// A camera at the origin looking along +z, 90 degrees high, on a 200 x 100 screen.
TEST_P(CameraProjection, WorldToScreenPoint) {
    auto& camera = scene.CreateObject("Camera").AddComponent<Camera>();
    camera.fieldOfView = 90;
    // At 90 degrees half the height equals the depth, since tan 45 is 1. So x = 100 + 50 * X / Z
    // and y = 50 + 50 * Y / Z: the point (-5, -2.5, 5) lands on (50, 25).
    Vector3 p = camera.WorldToScreenPoint(GetParam().world, 200, 100);
    EXPECT_NEAR(p.x, GetParam().screen.x, 1e-3f);
    EXPECT_NEAR(p.y, GetParam().screen.y, 1e-3f);
    EXPECT_NEAR(p.z, GetParam().screen.z, 1e-3f);
}

// The last point lies behind the camera. Its z stays negative, which is how a caller can tell it
// from a visible point at the same x and y.
INSTANTIATE_TEST_SUITE_P(Points, CameraProjection,
                         ::testing::Values(ProjectionCase{{0, 0, 5}, {100, 50, 5}},
                                           ProjectionCase{{0, 5, 5}, {100, 100, 5}},
                                           ProjectionCase{{10, 0, 5}, {200, 50, 5}},
                                           ProjectionCase{{-5, -2.5f, 5}, {50, 25, 5}},
                                           ProjectionCase{{0, 0, -3}, {100, 50, -3}}));

// On a screen narrower than the camera's framing the view widens to the framed width: a point at
// the edge of a 9:16 view stays at the edge of a narrower one; wider screens keep the field.
TEST_F(RenderData, ANarrowScreenSeesAsWideAsTheFramedOne) {
    Camera& camera = scene.CreateObject("Camera").AddComponent<Camera>();
    camera.fieldOfView = 60;
    camera.minAspect = 9.0f / 16;
    // Half the height at distance 1 is tan 30, about 0.577; times 9/16 this gives about 0.325. The
    // edge point lies at depth 10, so its x is about 3.25.
    const float halfWidth = std::tan(30 * math::kDegToRad) * 9 / 16;  // at distance 1
    const Vector3 edge{halfWidth * 10, 0, 10};
    struct Case {
        Vector2 screen;
        float expectedX;
    };
    // The expected x is the full screen width, the right edge. 900 x 1600 is exactly 9:16; 390 x
    // 844 is about 0.46 and 300 x 900 about 0.33, both below 0.5625.
    const Case cases[] = {{{900, 1600}, 900}, {{390, 844}, 390}, {{300, 900}, 300}};
    for (const Case& c : cases)
        EXPECT_NEAR(camera.WorldToScreenPoint(edge, c.screen.x, c.screen.y).x, c.expectedX, 0.05f)
            << c.screen.x << " x " << c.screen.y;
    EXPECT_FLOAT_EQ(camera.FieldOfViewFor(16.0f / 9), 60) << "a wide screen keeps the field";
    // Zero turns the framing off, so even the narrow aspect 0.3 keeps 60 degrees.
    camera.minAspect = 0;
    EXPECT_FLOAT_EQ(camera.FieldOfViewFor(0.3f), 60) << "without framing the field holds";
}

TEST_F(RenderData, CameraFollowsItsTransform) {
    GameObject& object = scene.CreateObject("Camera");
    object.GetTransform().SetPosition({0, 10, 0});
    object.GetTransform().SetRotation(Quaternion::Euler({90, 0, 0}));  // looking down
    auto& camera = object.AddComponent<Camera>();
    // The camera is 10 above the origin and looks straight down at it, so the origin falls on the
    // centre of the screen at depth 10.
    Vector3 p = camera.WorldToScreenPoint({0, 0, 0}, 640, 480);
    EXPECT_NEAR(p.x, 320, 1e-2f);
    EXPECT_NEAR(p.y, 240, 1e-2f);
    EXPECT_NEAR(p.z, 10, 1e-4f);
}

TEST_F(RenderData, MainCameraIsTheTaggedOneElseTheFirst) {
    EXPECT_EQ(Camera::Main(scene), nullptr);
    auto& first = scene.CreateObject("First").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(scene), &first);
    GameObject& tagged = scene.CreateObject("Main");
    tagged.SetTag("MainCamera");
    auto& main = tagged.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(scene), &main);
    // The tag counts only while its object is active; otherwise the untagged camera takes over.
    tagged.SetActive(false);
    EXPECT_EQ(Camera::Main(scene), &first);
}

TEST_F(RenderData, MainCameraFollowsTheHierarchyAsCamerasComeAndGo) {
    GameObject& early = scene.CreateObject("Early");
    auto& later = scene.CreateObject("Later").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(scene), &later);
    // Added after, but earlier in hierarchy order: first.
    auto& nested = scene.CreateObject("Nested", &early.GetTransform()).AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(scene), &nested);
    // Moves Later before Early, and with it before Nested, which is Early's child.
    later.GetTransform().SetAsFirstSibling();
    EXPECT_EQ(Camera::Main(scene), &later);
    // Disabling the component is enough to pass it over; its object stays active. It is not
    // enabled again, which the last check relies on.
    later.SetEnabled(false);
    EXPECT_EQ(Camera::Main(scene), &nested);
    // Two tagged cameras: the one first in hierarchy order, wherever it woke.
    GameObject& taggedLate = scene.CreateObject("TaggedLate");
    taggedLate.SetTag("MainCamera");
    auto& mainLate = taggedLate.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(scene), &mainLate);
    GameObject& taggedEarly = scene.CreateObject("TaggedEarly", &early.GetTransform());
    taggedEarly.SetTag("MainCamera");
    taggedEarly.SetActive(false);
    auto& mainEarly = taggedEarly.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(scene), &mainLate) << "not shown yet";
    taggedEarly.SetActive(true);
    EXPECT_EQ(Camera::Main(scene), &mainEarly);
    // Destroys the camera component only. The object keeps its tag, but a tag without a camera
    // must not be chosen.
    scene.Destroy(mainEarly);
    Step();
    EXPECT_EQ(Camera::Main(scene), &mainLate);
    scene.Destroy(taggedLate);
    Step();
    // No tagged camera is left, and Later is still disabled, so the choice falls on the untagged
    // Nested.
    EXPECT_EQ(Camera::Main(scene), &nested);
    // Nested is a child of Early and goes with it.
    scene.Destroy(early);
    Step();
    EXPECT_EQ(Camera::Main(scene), nullptr) << "the only other camera is disabled";
}

}  // namespace
}  // namespace sizeway
