#include "core/Camera.h"

#include <cmath>

#include "core/GameObject.h"
#include "core/Scene.h"

namespace sizeway {

Vector3 Camera::WorldToScreenPoint(Vector3 world, float screenWidth, float screenHeight) const {
    const Transform& t = GetTransform();
    Vector3 view = t.Rotation().Inverse() * (world - t.Position());
    if (std::fabs(view.z) < 1e-6f || screenHeight <= 0) {
        return {screenWidth * 0.5f, screenHeight * 0.5f, view.z};
    }
    float halfHeight = std::tan(fieldOfView * 0.5f * math::kDegToRad);
    float aspect = screenWidth / screenHeight;
    float ndcX = view.x / (view.z * halfHeight * aspect);
    float ndcY = view.y / (view.z * halfHeight);
    return {(ndcX * 0.5f + 0.5f) * screenWidth, (ndcY * 0.5f + 0.5f) * screenHeight, view.z};
}

Camera* Camera::Main(const Scene& scene) {
    Camera* first = nullptr;
    for (Transform* root : scene.Roots()) {
        for (Camera* camera : root->GetGameObject().GetComponentsInChildren<Camera>()) {
            if (!camera->IsActiveAndEnabled()) continue;
            if (camera->GetGameObject().CompareTag("MainCamera")) return camera;
            if (!first) first = camera;
        }
    }
    return first;
}

}  // namespace sizeway
