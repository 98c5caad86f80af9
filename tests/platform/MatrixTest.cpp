#include <gtest/gtest.h>

#include "core/object/GameObject.h"
#include "core/render/Camera.h"
#include "platform/gl/Matrix4.h"
#include "support/SceneFixture.h"

namespace sizeway {
namespace {

class Projection : public testing::SceneFixture {
  protected:
    Projection() {
        GameObject& object = scene.CreateObject("Camera");
        camera = &object.AddComponent<Camera>();
        object.GetTransform().SetPosition({1, 4, -8});
        object.GetTransform().SetRotation(Quaternion::Euler({20, -15, 5}));
        camera->fieldOfView = 55;
    }

    // Where the GL matrices put `world` on a screen of the given size, in pixels from the
    // bottom-left corner, with the depth in -1..1.
    Vector3 OnScreen(Vector3 world, float width, float height) const {
        const Transform& t = camera->GetTransform();
        Matrix4 clip = Matrix4::Perspective(camera->fieldOfView, width / height,
                                            camera->nearClipPlane, camera->farClipPlane) *
                       Matrix4::View(t.Position(), t.Rotation());
        float w = 0;
        Vector3 p = clip.TransformPoint(world, &w);
        return {(p.x / w * 0.5f + 0.5f) * width, (p.y / w * 0.5f + 0.5f) * height, p.z / w};
    }

    Camera* camera;
};

// The renderer must draw a thing where the engine says it is on the screen (the interface puts
// markers over world objects with WorldToScreenPoint).
TEST_F(Projection, AgreesWithTheCamerasWorldToScreenPoint) {
    const Vector3 points[] = {{0, 0, 0}, {3, 1, 10}, {-4, 2, 30}, {0.5f, -1, 2}, {10, 0, 90}};
    for (Vector3 world : points) {
        Vector3 expected = camera->WorldToScreenPoint(world, 720, 1280);
        Vector3 drawn = OnScreen(world, 720, 1280);
        EXPECT_NEAR(drawn.x, expected.x, 0.05f) << world.x << " " << world.y << " " << world.z;
        EXPECT_NEAR(drawn.y, expected.y, 0.05f) << world.x << " " << world.y << " " << world.z;
    }
}

TEST_F(Projection, MapsTheNearAndFarPlanesToTheDepthRange) {
    const Transform& t = camera->GetTransform();
    Vector3 nearPoint = t.Position() + t.Forward() * camera->nearClipPlane;
    Vector3 farPoint = t.Position() + t.Forward() * camera->farClipPlane;
    EXPECT_NEAR(OnScreen(nearPoint, 720, 1280).z, -1, 1e-3f);
    EXPECT_NEAR(OnScreen(farPoint, 720, 1280).z, 1, 1e-3f);
    EXPECT_LT(OnScreen(t.Position() + t.Forward() * 5, 720, 1280).z,
              OnScreen(t.Position() + t.Forward() * 50, 720, 1280).z);
}

TEST(Matrix4Test, ModelMatrixScalesThenRotatesThenMoves) {
    Quaternion turn = Quaternion::Euler({0, 90, 0});
    Matrix4 model = Matrix4::TranslationRotationScale({10, 0, 0}, turn, {2, 3, 4});
    Vector3 p = model.TransformPoint({1, 1, 1});
    Vector3 expected = Vector3{10, 0, 0} + turn * Vector3{2, 3, 4};
    EXPECT_NEAR(p.x, expected.x, 1e-5f);
    EXPECT_NEAR(p.y, expected.y, 1e-5f);
    EXPECT_NEAR(p.z, expected.z, 1e-5f);
}

TEST(Matrix4Test, NormalMatrixKeepsNormalsPerpendicularUnderUnevenScale) {
    // A slanted face of a box squashed in y: its normal must stay perpendicular to the face.
    Quaternion rotation = Quaternion::Euler({10, 30, 0});
    Vector3 scale{1, 0.25f, 2};
    Matrix4 model = Matrix4::TranslationRotationScale({}, rotation, scale);
    float n[9];
    NormalMatrix(rotation, scale, n);
    Vector3 normal{1, 1, 0};
    Vector3 worldNormal{n[0] * normal.x + n[3] * normal.y + n[6] * normal.z,
                        n[1] * normal.x + n[4] * normal.y + n[7] * normal.z,
                        n[2] * normal.x + n[5] * normal.y + n[8] * normal.z};
    const Vector3 along[] = {{1, -1, 0}, {0, 0, 1}};  // directions within the face
    for (Vector3 d : along) {
        Vector3 worldDirection = model.TransformPoint(d) - model.TransformPoint({});
        EXPECT_NEAR(Vector3::Dot(worldNormal, worldDirection), 0, 1e-4f);
    }
}

}  // namespace
}  // namespace sizeway
