/*
 * Describes the camera's fields for reflection, projects world points to pixels and picks a
 * scene's main camera. WorldToScreenPoint takes its vertical field from FieldOfViewFor, so
 * projected points follow the widening on narrow screens. Main scans the scene's cameras on each
 * call and keeps no result.
 */
#include "core/render/Camera.h"

#include <cmath>

#include "core/object/GameObject.h"
#include "core/object/Scene.h"
#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(Camera)

void Camera::Describe(TypeBuilder<Camera>& type) {
    type.Field("fieldOfView", &Camera::fieldOfView);
    type.Field("nearClipPlane", &Camera::nearClipPlane);
    type.Field("farClipPlane", &Camera::farClipPlane);
    type.Field("minAspect", &Camera::minAspect);
}

float Camera::FieldOfViewFor(float aspect) const {
    // The negated comparisons also send a NaN aspect or minAspect to the plain field of view.
    if (!(minAspect > 0) || !(aspect > 0) || aspect >= minAspect) return fieldOfView;
    // Widening works on the tangent, which is proportional to the view's height: 60 degrees with
    // minAspect 0.5625 on a 0.45 screen gives 0.577 * 1.25 = 0.722, about 71.6 degrees.
    const float halfHeight = std::tan(fieldOfView * 0.5f * math::kDegToRad) * (minAspect / aspect);
    return 2.0f * std::atan(halfHeight) / math::kDegToRad;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world, float screenWidth, float screenHeight) const {
    const Transform& t = GetTransform();
    Vector3 view = t.Rotation().Inverse() * (world - t.Position());
    // Avoids dividing by a depth near zero or by an empty screen's height; the centre is returned
    // with the real depth.
    if (std::fabs(view.z) < 1e-6f || screenHeight <= 0) {
        return {screenWidth * 0.5f, screenHeight * 0.5f, view.z};
    }
    float aspect = screenWidth / screenHeight;
    float halfHeight = std::tan(FieldOfViewFor(aspect) * 0.5f * math::kDegToRad);
    // Behind the camera the negative depth mirrors x and y, so callers must check z first.
    float ndcX = view.x / (view.z * halfHeight * aspect);
    float ndcY = view.y / (view.z * halfHeight);
    return {(ndcX * 0.5f + 0.5f) * screenWidth, (ndcY * 0.5f + 0.5f) * screenHeight, view.z};
}

namespace {

// Whether `a` comes before `b` in hierarchy order, components of one object in their order.
bool Precedes(const Scene& scene, const Camera& a, const Camera& b) {
    const Transform& ta = a.GetTransform();
    const Transform& tb = b.GetTransform();
    if (&ta != &tb) return scene.PrecedesInHierarchy(ta, tb);
    for (const auto& component : a.GetGameObject().Components()) {
        if (component.get() == &a) return true;
        if (component.get() == &b) return false;
    }
    return false;
}

}  // namespace

Camera* Camera::Main(const Scene& scene) {
    Camera* tagged = nullptr;
    Camera* first = nullptr;
    for (Camera* camera : scene.Cameras()) {
        if (!camera->IsActiveAndEnabled()) continue;
        // Comparing each candidate makes the result independent of the order of Cameras().
        if (!first || Precedes(scene, *camera, *first)) first = camera;
        if (camera->GetGameObject().CompareTag("MainCamera") &&
            (!tagged || Precedes(scene, *camera, *tagged))) {
            tagged = camera;
        }
    }
    return tagged ? tagged : first;
}

}  // namespace sizeway
