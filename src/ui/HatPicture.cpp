#include "ui/HatPicture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "core/object/Scene.h"
#include "core/render/MeshRenderer.h"
#include "core/ui/Image.h"
#include "core/ui/RectTransform.h"

namespace sizeway {

namespace {

// One shape of a part's front view, in model units.
struct Piece {
    float x0, y0, x1, y1;
    float depth;  // model z: larger is nearer the viewer
    Color color;
    std::string_view sprite;  // the interface shape (see the renderer's sprite names)
};

// A disc thinner than this share of its width is a brim or a ring rather than a body.
constexpr float kFlatShare = 0.1f;
// A flat disc is drawn as if seen a little from above, this share of its width tall, so that a
// brim or a halo does not shrink to a line.
constexpr float kFlatSeenHeight = 0.3f;
// A flat disc whose underside is this far above the hat's base floats (a halo): it is a ring.
constexpr float kFloatingGap = 0.1f;

// The mesh's half size along its own axes at scale 1 (see the renderer's unit primitives).
Vector3 UnitHalfSize(PrimitiveMesh mesh) {
    switch (mesh) {
        case PrimitiveMesh::Cylinder:
        case PrimitiveMesh::Capsule:
            return {0.5f, 1.0f, 0.5f};
        case PrimitiveMesh::Quad:
            return {0.5f, 0.5f, 0.0f};
        default:
            return {0.5f, 0.5f, 0.5f};
    }
}

// Position, rotation and scale of `object` relative to `root` (a chain of local placements).
void PlacementIn(const GameObject& root, const GameObject& object, Vector3& position,
                 Quaternion& rotation, Vector3& scale) {
    position = {0, 0, 0};
    rotation = Quaternion::Identity();
    scale = {1, 1, 1};
    for (const Transform* t = &object.GetTransform(); t && &t->GetGameObject() != &root;
         t = t->Parent()) {
        const Vector3 s = t->LocalScale();
        position =
            t->LocalPosition() +
            t->LocalRotation() * Vector3{position.x * s.x, position.y * s.y, position.z * s.z};
        rotation = t->LocalRotation() * rotation;
        scale = {scale.x * s.x, scale.y * s.y, scale.z * s.z};
    }
}

// The model stands on y = 0 (the crown of the head): what lies below is inside the head.
Piece Shape(PrimitiveMesh mesh, Vector3 position, float hx, float hy, Color color) {
    const float x0 = position.x - hx, x1 = position.x + hx;
    const float bottom = position.y - hy, top = position.y + hy;
    switch (mesh) {
        case PrimitiveMesh::Cone:
            return {x0, bottom, x1, top, position.z, color, "triangle"};
        case PrimitiveMesh::Sphere:
        case PrimitiveMesh::Capsule:
            // Sunk into the head, only the upper half shows: a cap's or a helmet's dome.
            if (bottom < 0 && position.y >= 0)
                return {x0, position.y, x1, top, position.z, color, "dome"};
            return {x0, bottom, x1, top, position.z, color, "dot"};
        case PrimitiveMesh::Cylinder: {
            if (hy >= kFlatShare * hx) return {x0, bottom, x1, top, position.z, color, "part"};
            const float seen = std::max(hy, kFlatSeenHeight * hx);
            if (bottom > kFloatingGap)
                return {x0,    position.y - seen, x1, position.y + seen, position.z,
                        color, "outline_round"};
            // A brim lies behind what stands on it.
            return {x0, position.y - seen, x1, position.y + seen, position.z - 1, color, "dot"};
        }
        default:
            return {x0, bottom, x1, top, position.z, color, "part"};
    }
}

void AddPieces(const GameObject& root, const MeshRenderer& renderer, std::vector<Piece>& pieces) {
    const Material* material = renderer.DrawnMaterial();
    const Color color = material ? material->color : Color{1, 1, 1, 1};
    Vector3 position, scale;
    Quaternion rotation;
    PlacementIn(root, renderer.GetGameObject(), position, rotation, scale);
    const Vector3 unit = UnitHalfSize(renderer.mesh);
    const Vector3 half{unit.x * std::abs(scale.x), unit.y * std::abs(scale.y),
                       unit.z * std::abs(scale.z)};
    // The outline of the rotated part, as the box around its rotated half-size axes.
    const Vector3 ax = rotation * Vector3{half.x, 0, 0};
    const Vector3 ay = rotation * Vector3{0, half.y, 0};
    const Vector3 az = rotation * Vector3{0, 0, half.z};
    const float hx = std::abs(ax.x) + std::abs(ay.x) + std::abs(az.x);
    const float hy = std::abs(ax.y) + std::abs(ay.y) + std::abs(az.y);
    pieces.push_back(Shape(renderer.mesh, position, hx, hy, color));
}

}  // namespace

void HatPicture::Draw(const GameObject& model, GameObject& area, bool locked) {
    Scene& scene = area.GetScene();
    for (Transform* child : area.GetTransform().Children()) {
        if (child->GetGameObject().Name() == kPartName) scene.Destroy(child->GetGameObject());
    }
    std::vector<Piece> pieces;
    for (const MeshRenderer* renderer : model.GetComponentsInChildren<MeshRenderer>(true))
        AddPieces(model, *renderer, pieces);
    if (pieces.empty()) return;

    float x0 = pieces[0].x0, y0 = pieces[0].y0, x1 = pieces[0].x1, y1 = pieces[0].y1;
    for (const Piece& p : pieces) {
        x0 = std::min(x0, p.x0);
        y0 = std::min(y0, p.y0);
        x1 = std::max(x1, p.x1);
        y1 = std::max(y1, p.y1);
    }
    const auto* areaRect = area.GetComponent<RectTransform>();
    const Rect box = areaRect ? areaRect->LocalRect() : Rect{0, 0, 100, 100};
    const float extent = std::max({x1 - x0, y1 - y0, 1e-4f});
    const float units = kFill * std::min(box.width, box.height) / extent;
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;

    // Farther parts first, so nearer ones are drawn over them.
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const Piece& a, const Piece& b) { return a.depth < b.depth; });
    for (const Piece& p : pieces) {
        GameObject& part = scene.CreateObject(kPartName, &area.GetTransform());
        auto& rect = part.AddComponent<RectTransform>();
        rect.anchoredPosition = {((p.x0 + p.x1) * 0.5f - cx) * units,
                                 ((p.y0 + p.y1) * 0.5f - cy) * units};
        // At least a line's width, so a flat brim still shows.
        rect.sizeDelta = {std::max((p.x1 - p.x0) * units, 2.0f),
                          std::max((p.y1 - p.y0) * units, 4.0f)};
        auto& image = part.AddComponent<Image>();
        image.color = p.color;
        image.raycastTarget = false;
        image.sprite = std::string(p.sprite) + (locked ? "_gray" : "");
    }
}

void HatPicture::Reveal(GameObject& area, float fill) {
    // The share is of the picture, not of the area around it, so the fill's middle is the hat's.
    float left = 0, right = 0;
    bool any = false;
    for (Transform* child : area.GetTransform().Children()) {
        const auto* rect = child->GetGameObject().GetComponent<RectTransform>();
        if (child->GetGameObject().Name() != kPartName || !rect) continue;
        const float half = rect->sizeDelta.x * 0.5f;
        left =
            any ? std::min(left, rect->anchoredPosition.x - half) : rect->anchoredPosition.x - half;
        right = any ? std::max(right, rect->anchoredPosition.x + half)
                    : rect->anchoredPosition.x + half;
        any = true;
    }
    const float edge = left + std::clamp(fill, 0.0f, 1.0f) * (right - left);
    for (Transform* child : area.GetTransform().Children()) {
        auto* image = child->GetGameObject().GetComponent<Image>();
        const auto* rect = child->GetGameObject().GetComponent<RectTransform>();
        if (child->GetGameObject().Name() != kPartName || !image || !rect) continue;
        const float partLeft = rect->anchoredPosition.x - rect->sizeDelta.x * 0.5f;
        image->SetFillAmount((edge - partLeft) / std::max(rect->sizeDelta.x, 1e-4f));
    }
}

}  // namespace sizeway
