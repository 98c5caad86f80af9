#include "platform/gl/SceneDrawList.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/object/GameObject.h"
#include "core/object/Scene.h"
#include "core/render/Camera.h"
#include "core/render/SpriteRenderer.h"
#include "platform/gl/PrimitiveGeometry.h"

namespace sizeway {

namespace {

// Alpha from here up counts as opaque, so a value a rounding error short of 1 is neither sorted
// nor blended: 0.9995 is opaque, 0.99 see-through.
constexpr float kOpaque = 0.999f;

// The depth items are ordered by: one placed at NaN counts as the farthest, so that the order
// stays an order.
float SortDepth(const DrawItem& item) {
    return std::isnan(item.viewDepth) ? std::numeric_limits<float>::infinity() : item.viewDepth;
}

}  // namespace

bool SceneDrawList::Collect(const Scene& scene, float aspect) {
    opaque_.clear();
    transparent_.clear();
    const Camera* camera = Camera::Main(scene);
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
    // The scene keeps its renderers in lists, so a frame reads them without walking the tree.
    for (const MeshRenderer* renderer : scene.MeshRenderers()) {
        if (renderer->IsActiveAndEnabled()) AddMesh(*renderer);
    }
    for (const SpriteRenderer* sprite : scene.SpriteRenderers()) {
        if (sprite->IsActiveAndEnabled()) {
            Add(sprite->GetTransform(), PrimitiveMesh::Quad, sprite->color, 1, 0);
        }
    }
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        const float da = SortDepth(a), db = SortDepth(b);
        return da < db || (da == db && a.order < b.order);
    });
    std::sort(transparent_.begin(), transparent_.end(),
              [](const DrawItem& a, const DrawItem& b) { return SortDepth(a) > SortDepth(b); });
    return true;
}

void SceneDrawList::AddMesh(const MeshRenderer& renderer) {
    const Material* material = renderer.DrawnMaterial();
    if (!material) {
        Add(renderer.GetTransform(), renderer.mesh, Color{0.8f, 0.8f, 0.8f, 1}, 0, 0);
        return;
    }
    Add(renderer.GetTransform(), renderer.mesh, material->color, material->GetFloat("_Emission"),
        material->GetFloat("_Glossiness"));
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
