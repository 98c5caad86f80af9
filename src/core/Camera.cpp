/*
 * Projects world points to screen pixels and picks a scene's main camera. The projection uses the
 * object's position and rotation and leaves its scale out. The lookup is a depth-first walk over
 * the roots that shares one fallback pointer between them.
 */
#include "core/Camera.h"

#include <cmath>

#include "core/GameObject.h"
#include "core/Reflection.h"
#include "core/Scene.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(Camera)

void Camera::Describe(TypeBuilder<Camera>& type) {
    type.Field("fieldOfView", &Camera::fieldOfView);
    type.Field("nearClipPlane", &Camera::nearClipPlane);
    type.Field("farClipPlane", &Camera::farClipPlane);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world, float screenWidth, float screenHeight) const {
    const Transform& t = GetTransform();
    Vector3 view = t.Rotation().Inverse() * (world - t.Position());
    // A point in the camera's own plane would divide by almost zero, so it is put at the screen's
    // centre.
    if (std::fabs(view.z) < 1e-6f || screenHeight <= 0) {
        return {screenWidth * 0.5f, screenHeight * 0.5f, view.z};
    }
    float halfHeight = std::tan(fieldOfView * 0.5f * math::kDegToRad);
    float aspect = screenWidth / screenHeight;
    // With a 90 degree field of view halfHeight is 1, so on a square screen 100 pixels wide the
    // view point (1, 0, 2) gives ndcX 0.5 and x 75.
    float ndcX = view.x / (view.z * halfHeight * aspect);
    float ndcY = view.y / (view.z * halfHeight);
    return {(ndcX * 0.5f + 0.5f) * screenWidth, (ndcY * 0.5f + 0.5f) * screenHeight, view.z};
}

namespace {

// Depth first in hierarchy order: the first active camera tagged "MainCamera"; `first` notes the
// first active camera met on the way. Walks the tree itself so that the lookup allocates nothing.
Camera* FindMain(const Transform& transform, Camera*& first) {
    const GameObject& object = transform.GetGameObject();
    // An inactive object ends the walk for everything below it.
    if (!object.ActiveInHierarchy()) return nullptr;
    for (const auto& component : object.Components()) {
        auto* camera = dynamic_cast<Camera*>(component.get());
        if (!camera || !camera->IsActiveAndEnabled()) continue;
        if (object.CompareTag("MainCamera")) return camera;
        if (!first) first = camera;
    }
    for (const Transform* child : transform.Children()) {
        if (Camera* found = FindMain(*child, first)) return found;
    }
    return nullptr;
}

}  // namespace

Camera* Camera::Main(const Scene& scene) {
    Camera* first = nullptr;
    for (const Transform* root : scene.Roots()) {
        if (Camera* found = FindMain(*root, first)) return found;
    }
    return first;
}

}  // namespace sizeway
