#include "platform/gl/SceneDrawList.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Camera.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "core/SpriteRenderer.h"
#include "platform/gl/PrimitiveGeometry.h"

namespace sizeway {

namespace {

constexpr float kOpaque = 0.999f;

// The depth items are ordered by: one placed at NaN counts as the farthest, so that the order
// stays an order.
float SortDepth(const DrawItem& item) {
    return std::isnan(item.viewDepth) ? std::numeric_limits<float>::infinity() : item.viewDepth;
}

// Camera::Main's choice (an enabled camera on an active object tagged "MainCamera", else the
// first enabled one in hierarchy order), found without building a list each frame.
const Camera* FindCamera(const Transform& transform, const Camera*& first) {
    const GameObject& object = transform.GetGameObject();
    if (!object.ActiveInHierarchy()) return nullptr;
    for (const auto& component : object.Components()) {
        const auto* camera = dynamic_cast<const Camera*>(component.get());
        if (!camera || !camera->IsEnabled()) continue;
        if (object.CompareTag("MainCamera")) return camera;
        if (!first) first = camera;
    }
    for (const Transform* child : transform.Children()) {
        if (const Camera* main = FindCamera(*child, first)) return main;
    }
    return nullptr;
}

const Camera* MainCamera(const Scene& scene) {
    const Camera* first = nullptr;
    for (const Transform* root : scene.Roots()) {
        if (const Camera* main = FindCamera(*root, first)) return main;
    }
    return first;
}

}  // namespace

bool SceneDrawList::Collect(const Scene& scene, float aspect) {
    opaque_.clear();
    transparent_.clear();
    const Camera* camera = MainCamera(scene);
    if (!camera) return false;
    const Transform& eye = camera->GetTransform();
    cameraPosition_ = eye.Position();
    fogEnd_ = camera->farClipPlane;
    fogStart_ = camera->farClipPlane * 0.5f;
    view_ = Matrix4::View(cameraPosition_, eye.Rotation());
    const float fieldOfView = camera->FieldOfViewFor(aspect);
    viewProjection_ = Matrix4::Perspective(fieldOfView, aspect, camera->nearClipPlane,
                                           camera->farClipPlane) *
                      view_;
    near_ = camera->nearClipPlane;
    far_ = camera->farClipPlane;
    tanHalfHeight_ = std::tan(fieldOfView * 0.5f * math::kDegToRad);
    tanHalfWidth_ = tanHalfHeight_ * (aspect > 0 ? aspect : 1.0f);
    for (const Transform* root : scene.Roots()) Visit(*root);
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        const float da = SortDepth(a), db = SortDepth(b);
        return da < db || (da == db && a.order < b.order);
    });
    std::sort(transparent_.begin(), transparent_.end(),
              [](const DrawItem& a, const DrawItem& b) { return SortDepth(a) > SortDepth(b); });
    return true;
}

void SceneDrawList::Visit(const Transform& transform) {
    const GameObject& object = transform.GetGameObject();
    if (!object.ActiveInHierarchy()) return;
    for (const auto& component : object.Components()) {
        if (!component->IsEnabled()) continue;
        if (const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get())) {
            const Material* material = renderer->DrawnMaterial();
            if (!material) {
                Add(transform, renderer->mesh, Color{0.8f, 0.8f, 0.8f, 1}, 0, 0);
                continue;
            }
            Add(transform, renderer->mesh, material->color, material->GetFloat("_Emission"),
                material->GetFloat("_Glossiness"));
        } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(component.get())) {
            Add(transform, PrimitiveMesh::Quad, sprite->color, 1, 0);
        }
    }
    for (const Transform* child : transform.Children()) Visit(*child);
}

void SceneDrawList::Add(const Transform& transform, PrimitiveMesh mesh, Color color, float emission,
                        float glossiness) {
    if (color.a <= 0) return;
    const Vector3 position = transform.Position();
    const Vector3 scale = transform.LossyScale();
    const Vector3 seen = view_.TransformPoint(position);
    const float radius =
        PrimitiveGeometry::BoundingRadius(mesh) *
        std::fmax(std::fabs(scale.x), std::fmax(std::fabs(scale.y), std::fabs(scale.z)));
    if (Outside(seen, radius)) return;
    DrawItem item;
    item.mesh = mesh;
    Quaternion rotation = transform.Rotation();
    item.model = Matrix4::TranslationRotationScale(position, rotation, scale);
    NormalMatrix(rotation, scale, item.normalMatrix);
    item.color = color;
    item.emission = math::Clamp01(emission);
    item.glossiness = math::Clamp01(glossiness);
    item.viewDepth = seen.z;
    std::vector<DrawItem>& list = color.a < kOpaque ? transparent_ : opaque_;
    item.order = static_cast<uint32_t>(list.size());
    list.push_back(item);
}

bool SceneDrawList::Outside(Vector3 seen, float radius) const {
    // Distances from the four side planes through the eye, outwards positive; each plane's
    // normal is (1, -tangent) over its length in its own axis and depth. Comparisons with NaN
    // are false, so an item placed at NaN is kept as before.
    auto beyond = [&](float across, float tangent) {
        return (across - tangent * seen.z) / std::sqrt(1 + tangent * tangent) > radius;
    };
    return seen.z + radius < near_ || seen.z - radius > far_ || beyond(seen.x, tanHalfWidth_) ||
           beyond(-seen.x, tanHalfWidth_) || beyond(seen.y, tanHalfHeight_) ||
           beyond(-seen.y, tanHalfHeight_);
}

}  // namespace sizeway
