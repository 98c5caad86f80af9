/*
 * Checks what SceneDrawList gathers from a scene for one frame: the camera it looks through, the
 * renderers it takes, their surface and placement, and their order. Each test fills the fixture's
 * scene, calls Collect with the screen's width over height, and then reads the Opaque and
 * Transparent lists. Collect returns false when no camera can be used. Several tests tell items
 * apart by giving every object its own colour or depth, which they read back from the list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "core/render/Camera.h"
#include "core/render/MeshRenderer.h"
#include "core/render/SpriteRenderer.h"
#include "platform/gl/SceneDrawList.h"
#include "support/SceneFixture.h"

namespace sizeway {
namespace {

class SceneDrawListTest : public testing::SceneFixture {
  protected:
    // The tag makes this the scene's main camera. It stands at z = -10 and is not turned, so an
    // object at z has depth z + 10.
    void AddCamera() {
        GameObject& object = scene.CreateObject("Camera");
        object.SetTag("MainCamera");
        object.GetTransform().SetPosition({0, 0, -10});
        object.AddComponent<Camera>();
    }
    // Every mesh gets a material of its own, so changing one leaves the others alone. The position
    // is a world position even under a parent, because it is set after the object has been
    // attached.
    MeshRenderer& AddMesh(const char* name, Vector3 position, Color color,
                          Transform* parent = nullptr) {
        GameObject& object = scene.CreateObject(name, parent);
        object.GetTransform().SetPosition(position);
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.sharedMaterial = std::make_shared<Material>();
        renderer.sharedMaterial->color = color;
        return renderer;
    }

    SceneDrawList list;
};

TEST_F(SceneDrawListTest, DrawsNothingWithoutACamera) {
    AddMesh("Box", {}, {1, 0, 0, 1});
    EXPECT_FALSE(list.Collect(scene, 0.5f));
    EXPECT_TRUE(list.Opaque().empty());
}

// The view is the one Camera::Main names: a tagged camera first, else the first enabled one.
TEST_F(SceneDrawListTest, LooksThroughTheCameraThatCameraMainNames) {
    auto add = [&](const char* name, Vector3 position, bool tagged, Transform* parent = nullptr) {
        GameObject& object = scene.CreateObject(name, parent);
        if (tagged) object.SetTag("MainCamera");
        object.GetTransform().SetPosition(position);
        return &object.AddComponent<Camera>();
    };
    Camera* plain = add("Plain", {1, 0, 0}, false);
    GameObject& holder = scene.CreateObject("Holder");
    Camera* nested = add("Nested Tagged", {2, 0, 0}, true, &holder.GetTransform());
    // Carries the tag but is switched off, so it must never be chosen, not even after the other
    // tagged camera has gone.
    Camera* disabled = add("Disabled Tagged", {3, 0, 0}, true);
    disabled->SetEnabled(false);
    // The expected choice in each round: the tagged camera first, then the untagged one once the
    // first's holder is hidden, and none after that one is disabled too. In the last round Collect
    // must return false.
    const Camera* expected[] = {nested, plain, nullptr};
    for (const Camera* camera : expected) {
        ASSERT_EQ(Camera::Main(scene), camera);
        ASSERT_EQ(list.Collect(scene, 1), camera != nullptr);
        if (camera) {
            EXPECT_EQ(list.CameraPosition(), camera->GetTransform().Position());
        }
        // Take the current choice away for the next round.
        if (camera == nested) holder.SetActive(false);
        if (camera == plain) plain->SetEnabled(false);
    }
}

TEST_F(SceneDrawListTest, TakesEnabledRenderersOnActiveObjectsWithTheirSurface) {
    AddCamera();
    MeshRenderer& shown = AddMesh("Shown", {1, 2, 3}, {1, 0, 0, 1});
    shown.mesh = PrimitiveMesh::Capsule;
    shown.sharedMaterial->SetFloat("_Emission", 0.5f);
    shown.sharedMaterial->SetFloat("_Glossiness", 3);  // clamped
    AddMesh("Disabled", {}, {0, 1, 0, 1}).SetEnabled(false);
    // The parent is hidden only after its child is added. The child stays active in itself and its
    // renderer enabled, so it can be left out only because of its parent.
    MeshRenderer& parent = AddMesh("Hidden Parent", {}, {0, 1, 0, 1});
    AddMesh("Under Hidden", {}, {0, 1, 0, 1}, &parent.GetTransform());
    parent.GetGameObject().SetActive(false);
    MeshRenderer& bare = AddMesh("No Material", {0, 0, 20}, {});  // behind Shown
    bare.sharedMaterial = nullptr;
    ASSERT_TRUE(list.Collect(scene, 0.5f));
    // Five meshes were added, and three are left out: the disabled one, the hidden parent and its
    // child. Near-to-far order puts Shown, at depth 13, before the one without a material at depth
    // 30.
    ASSERT_EQ(list.Opaque().size(), 2u);
    const DrawItem& item = list.Opaque()[0];
    EXPECT_EQ(item.mesh, PrimitiveMesh::Capsule);
    EXPECT_EQ(item.color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(item.emission, 0.5f);
    EXPECT_EQ(item.glossiness, 1);
    EXPECT_EQ(item.model.TransformPoint({}), (Vector3{1, 2, 3}));
    // A renderer without any material is still drawn, in a light grey.
    EXPECT_EQ(list.Opaque()[1].color, (Color{0.8f, 0.8f, 0.8f, 1}));
}

TEST_F(SceneDrawListTest, OwnMaterialInstancesWinOverTheSharedOne) {
    AddCamera();
    MeshRenderer& renderer = AddMesh("Box", {}, {1, 0, 0, 1});
    // Only the renderer's own material turns blue here; the shared one was made red, so a red item
    // would mean the wrong one had been read.
    renderer.material().color = {0, 0, 1, 1};
    ASSERT_TRUE(list.Collect(scene, 0.5f));
    ASSERT_EQ(list.Opaque().size(), 1u);
    EXPECT_EQ(list.Opaque()[0].color, (Color{0, 0, 1, 1}));
}

TEST_F(SceneDrawListTest, PlacesChildrenByTheirWorldPlacement) {
    AddCamera();
    MeshRenderer& parent = AddMesh("Parent", {0, 0, 5}, {1, 1, 1, 1});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    MeshRenderer& child = AddMesh("Child", {}, {1, 1, 1, 1}, &parent.GetTransform());
    child.GetTransform().SetLocalPosition({1, 0, 0});
    ASSERT_TRUE(list.Collect(scene, 0.5f));
    ASSERT_EQ(list.Opaque().size(), 2u);
    // Parent and child both stand at z = 5, and equal depths keep the order of adding, so the
    // child is the second item.
    const Matrix4& model = list.Opaque()[1].model;
    // The child's origin lands at (0, 0, 5) + 2 * (1, 0, 0) = (2, 0, 5), and the corner adds 2 *
    // 0.5 = 1 on each axis, which makes (3, 1, 6).
    Vector3 corner = model.TransformPoint({0.5f, 0.5f, 0.5f});
    EXPECT_NEAR(corner.x, 3, 1e-5f);
    EXPECT_NEAR(corner.y, 1, 1e-5f);
    EXPECT_NEAR(corner.z, 6, 1e-5f);
}

// Opaque things come near to far, so that what they hide is never shaded; equal depths keep
// the order the renderers were added in, and a thing placed at NaN neither breaks the order nor
// goes missing.
TEST_F(SceneDrawListTest, OpaqueThingsDrawNearToFarWithTiesInTheOrderAdded) {
    AddCamera();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        float z;
    } placed[] = {{"Middle", 8},     {"Nan", nan}, {"Near", 2},
                  {"Middle Too", 8}, {"Far", 20},  {"Nearest", -5}};
    for (std::size_t i = 0; i < std::size(placed); ++i) {
        // The red channel carries the index in the table, so that the item with red 0.3 is traced
        // back to entry 3, "Middle Too". The sort does not look at colour, only at depth.
        AddMesh(placed[i].name, {0, 0, placed[i].z}, {static_cast<float>(i) / 10, 0, 0, 1});
    }
    ASSERT_TRUE(list.Collect(scene, 0.5f));
    std::vector<std::string> order;
    for (const DrawItem& item : list.Opaque()) {
        order.push_back(placed[static_cast<std::size_t>(std::lround(item.color.r * 10))].name);
    }
    EXPECT_EQ(order,
              (std::vector<std::string>{"Nearest", "Near", "Middle", "Middle Too", "Far", "Nan"}));
}

// The scene's lists of cameras and renderers, which the frame reads instead of walking the
// tree, follow objects as they are made (by hand and by copying a template, whose own renderers
// are never listed), shown and hidden, and destroyed alone or with their subtree; what is drawn
// is always what is listed, active and enabled. Each step is applied in turn to one scene.
TEST_F(SceneDrawListTest, TheScenesListsFollowObjectsAsTheyComeAndGo) {
    GameObject& block = scene.CreateTemplate("Block");
    block.AddComponent<MeshRenderer>();
    GameObject& blockChild = scene.CreateObject("Block Child", &block.GetTransform());
    // One unit beyond its parent, so when the copy is placed at z = 3 its child stands at z = 4,
    // the depth by which the loop below knows it.
    blockChild.GetTransform().SetLocalPosition({0, 0, 1});
    // With full alpha a sprite goes into the opaque list, which is why the steps can expect it
    // among the meshes there.
    blockChild.AddComponent<SpriteRenderer>().color = {1, 1, 1, 1};
    GameObject& eye = scene.CreateObject("Eye");
    eye.GetTransform().SetPosition({0, 0, -10});
    Camera& camera = eye.AddComponent<Camera>();
    MeshRenderer& parent = AddMesh("Parent", {0, 0, 1}, {1, 0, 0, 1});
    MeshRenderer& child = AddMesh("Child", {0, 0, 2}, {0, 1, 0, 1}, &parent.GetTransform());
    // Set by the second step and used by later ones, so the steps depend on each other and must
    // keep their order.
    GameObject* copy = nullptr;

    const struct {
        const char* what;
        std::function<void()> apply;
        // These count what the scene lists, whether or not it can be seen: hiding the parent
        // leaves three meshes listed while only the copy's objects are drawn.
        std::size_t cameras, meshes, sprites;
        bool seen;                       // an enabled camera looks
        std::vector<std::string> drawn;  // near to far
    } steps[] = {
        {"made by hand", [] {}, 1, 2, 0, true, {"Parent", "Child"}},
        {"a template copied",
         [&] {
             copy = &scene.Instantiate(block);
             copy->GetTransform().SetPosition({0, 0, 3});
             copy->GetComponent<MeshRenderer>()->sharedMaterial = std::make_shared<Material>();
         },
         1,
         3,
         1,
         true,
         {"Parent", "Child", "Block(Clone)", "Block Child"}},
        {"the parent hidden",
         [&] { parent.GetGameObject().SetActive(false); },
         1,
         3,
         1,
         true,
         {"Block(Clone)", "Block Child"}},
        {"the parent shown, the child's renderer off",
         [&] {
             parent.GetGameObject().SetActive(true);
             child.SetEnabled(false);
         },
         1,
         3,
         1,
         true,
         {"Parent", "Block(Clone)", "Block Child"}},
        {"the child's renderer on, the camera off",
         [&] {
             child.SetEnabled(true);
             // The camera stays listed though it is disabled. Nothing may be drawn in this step,
             // so Collect must also empty what the step before left in the list.
             camera.SetEnabled(false);
         },
         1,
         3,
         1,
         false,
         {}},
        {"the camera on, the copy's renderer destroyed",
         [&] {
             camera.SetEnabled(true);
             // Only the renderer goes. The copy itself stays, and so does its child, whose sprite
             // must still be drawn.
             scene.Destroy(*copy->GetComponent<MeshRenderer>());
             // A frame runs between each destruction and the checks, which expect the destroyed
             // things to have left the lists by then.
             Step();
         },
         1,
         2,
         1,
         true,
         {"Parent", "Child", "Block Child"}},
        {"the parent destroyed with its child",
         [&] {
             // One call must take both meshes off the list, the parent's and its child's, bringing
             // the count from 2 to 0.
             scene.Destroy(parent.GetGameObject());
             Step();
         },
         1,
         0,
         1,
         true,
         {"Block Child"}},
        {"the copy and the camera destroyed",
         [&] {
             scene.Destroy(*copy);
             scene.Destroy(eye);
             Step();
         },
         0,
         0,
         0,
         false,
         {}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.apply();
        EXPECT_EQ(scene.Cameras().size(), step.cameras);
        EXPECT_EQ(scene.MeshRenderers().size(), step.meshes);
        EXPECT_EQ(scene.SpriteRenderers().size(), step.sprites);
        EXPECT_EQ(list.Collect(scene, 1), step.seen);
        // Each object stands at its own depth: 1 to 4 in the order of the names.
        const char* names[] = {"Parent", "Child", "Block(Clone)", "Block Child"};
        std::vector<std::string> drawn;
        for (const DrawItem& item : list.Opaque()) {
            // The item's model matrix takes the object's origin to its world position, whose z
            // from 1 to 4 picks the name at z - 1.
            const long z = std::lround(item.model.TransformPoint({}).z);
            drawn.push_back(z >= 1 && z <= 4 ? names[z - 1] : "somewhere else");
        }
        EXPECT_EQ(drawn, step.drawn);
    }
}

// The camera (at z = -10, looking along +z, 60 degrees high, a square screen, 0.3 to 1000)
// leaves out what lies wholly outside its view by the bounding sphere of the mesh, however
// the object is scaled, and keeps what reaches into it.
TEST_F(SceneDrawListTest, LeavesOutWhatLiesWhollyOutsideTheView) {
    AddCamera();
    // The far plane lies at z = 990, so 990.5 is within a unit mesh's reach and 1000 is not. At z
    // = -12 a mesh is 2 behind the eye, and only scaling by 5 brings its sphere past the near
    // plane. At x = 14 the centre is 2.45 beyond the edge, about 2.1 from the slanted side plane:
    // too far at scale 1, but not at scale 6.
    const struct {
        const char* name;
        Vector3 position;
        float scale;
        bool drawn;
    } cases[] = {
        {"In front", {0, 0, 10}, 1, true},
        {"Behind the camera", {0, 0, -12}, 1, false},
        {"Behind but large enough to reach in", {0, 0, -12}, 5, true},
        {"Past the far plane", {0, 0, 1000}, 1, false},
        {"Reaching back over the far plane", {0, 0, 990.5f}, 1, true},
        // At depth 20 the view is 20 * tan(30 degrees) = 11.5 from the axis.
        {"Far to the right", {14, 0, 10}, 1, false},
        {"Far to the left", {-14, 0, 10}, 1, false},
        {"High above", {0, 14, 10}, 1, false},
        {"Low below", {0, -14, 10}, 1, false},
        {"Just over the right edge", {12, 0, 10}, 1, true},
        {"Wide enough to reach in from the side", {14, 0, 10}, 6, true},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Red is the case's index over 20, so the loop below can mark which cases were drawn
        // without relying on the order of the list.
        MeshRenderer& mesh =
            AddMesh(cases[i].name, cases[i].position, {static_cast<float>(i) / 20, 0, 0, 1});
        mesh.GetTransform().SetLocalScale({cases[i].scale, cases[i].scale, cases[i].scale});
    }
    // A width-to-height ratio of 1 makes the sideways limit equal to the upright one, so the same
    // distance of 14 serves all four sides.
    ASSERT_TRUE(list.Collect(scene, 1));
    std::vector<bool> drawn(std::size(cases), false);
    for (const DrawItem& item : list.Opaque()) {
        drawn[static_cast<std::size_t>(std::lround(item.color.r * 20))] = true;
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(drawn[i], cases[i].drawn) << cases[i].name;
    }
}

TEST_F(SceneDrawListTest, SeeThroughThingsDrawFarToNearAfterTheOpaqueOnes) {
    AddCamera();
    AddMesh("Near", {0, 0, 2}, {1, 0, 0, 0.5f});
    AddMesh("Far", {0, 0, 20}, {0, 1, 0, 0.5f});
    AddMesh("Middle", {0, 0, 8}, {0, 0, 1, 0.5f});
    AddMesh("Solid", {0, 0, 8}, {1, 1, 1, 1});
    // Zero alpha keeps a mesh out of both lists: of the five meshes and one sprite, one ends up
    // opaque and four see-through.
    AddMesh("Invisible", {0, 0, 8}, {1, 1, 1, 0});
    GameObject& sprite = scene.CreateObject("Sprite");
    // The sprite is left at the origin, at depth 10, nearer than the mesh at z = 2, so it must
    // come last. Its alpha of 0.9 is enough to make it see-through.
    sprite.AddComponent<SpriteRenderer>().color = {1, 1, 1, 0.9f};
    ASSERT_TRUE(list.Collect(scene, 0.5f));
    ASSERT_EQ(list.Opaque().size(), 1u);
    ASSERT_EQ(list.Transparent().size(), 4u);
    EXPECT_EQ(list.Transparent()[0].color.g, 1);  // far
    EXPECT_EQ(list.Transparent()[1].color.b, 1);  // middle
    EXPECT_EQ(list.Transparent()[2].color.r, 1);  // near
    EXPECT_EQ(list.Transparent()[3].mesh, PrimitiveMesh::Quad);
    EXPECT_EQ(list.Transparent()[3].emission, 1);  // sprites are unlit
}

}  // namespace
}  // namespace sizeway
