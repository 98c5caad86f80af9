#pragma once

// What the 3D view draws this frame, read from the scene's render data: every enabled
// MeshRenderer and SpriteRenderer on an active object (from the scene's lists of them, not a walk
// of the tree), with its world matrix and surface, and the main camera's view and projection. What
// lies wholly outside the view (by the bounding sphere of its mesh) is left out. Opaque items come
// near to far; see-through items (colour alpha below 1) are sorted far to near so they blend over
// what lies behind them.
//
// Material parameters read: "_Emission" (0..1, how much of the colour shows unlit) and
// "_Glossiness" (0..1, strength of the highlight). Sprites are drawn as unlit unit quads.
//
// The lists keep their storage from frame to frame, so a steady scene allocates nothing here.

#include <cstdint>
#include <vector>

#include "core/render/MeshRenderer.h"
#include "platform/gl/Matrix4.h"

namespace sizeway {

class Scene;
class Transform;

struct DrawItem {
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    Matrix4 model;
    float normalMatrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    Color color;
    float emission = 0;
    float glossiness = 0;
    /// Distance along the camera's view axis (for sorting).
    float viewDepth = 0;
    /// Place in the scene's renderer lists (the order the renderers were added, meshes before
    /// sprites), which settles equal depths.
    uint32_t order = 0;
};

class SceneDrawList {
  public:
    /// Collects the scene as the main camera sees it on a screen of `aspect` (width / height);
    /// false (and empty lists) when the scene has no enabled camera.
    bool Collect(const Scene& scene, float aspect);

    /// Opaque items, near to far (what they hide then fails the depth test before it is
    /// shaded, which a software rasterizer feels most); equal depths in the order the renderers
    /// were added, and anything at a depth that is not a number last.
    const std::vector<DrawItem>& Opaque() const { return opaque_; }
    /// See-through items, far to near.
    const std::vector<DrawItem>& Transparent() const { return transparent_; }
    /// World to clip space.
    const Matrix4& ViewProjection() const { return viewProjection_; }
    Vector3 CameraPosition() const { return cameraPosition_; }
    /// Distances from the camera where things start to fade into the sky, and are gone: the
    /// second half of the camera's range.
    float FogStart() const { return fogStart_; }
    float FogEnd() const { return fogEnd_; }

  private:
    void AddMesh(const MeshRenderer& renderer);
    void Add(const Transform& transform, PrimitiveMesh mesh, Color color, float emission,
             float glossiness);
    /// Whether a sphere of `radius` about `seen` (in view space) lies wholly outside the view.
    bool Outside(Vector3 seen, float radius) const;

    std::vector<DrawItem> opaque_;
    std::vector<DrawItem> transparent_;
    Matrix4 view_;
    Matrix4 viewProjection_;
    Vector3 cameraPosition_;
    float fogStart_ = 0;
    float fogEnd_ = 0;
    // The view's bounds: its near and far distances, and the tangents of half its width and
    // height as angles.
    float near_ = 0;
    float far_ = 0;
    float tanHalfWidth_ = 0;
    float tanHalfHeight_ = 0;
};

}  // namespace sizeway
