#pragma once

// The unit primitives a MeshRenderer names, as triangle lists with outward normals. Sizes (in
// local units, centred on the origin):
//   Box       1 × 1 × 1;
//   Sphere    diameter 1;
//   Cylinder  diameter 1, height 2 along y;
//   Capsule   diameter 1, height 2 along y, ends included (as the CapsuleCollider's default);
//   Cone      base diameter 1 at y = -0.5, tip at y = +0.5;
//   Quad      1 × 1 in the xy plane, facing -z (towards a camera that looks along +z).
// Triangles turn counter-clockwise on the screen when seen from outside, the GL default front.
// Built once at start; nothing here touches GL.

#include <cstdint>
#include <vector>

#include "core/render/MeshRenderer.h"

namespace sizeway {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
};

class PrimitiveGeometry {
  public:
    /// The triangles of `mesh`.
    static MeshData Build(PrimitiveMesh mesh);
    /// The radius of the smallest sphere about the origin that holds `mesh`.
    static float BoundingRadius(PrimitiveMesh mesh);

    /// Segments around the y axis of the round primitives.
    static constexpr int kSegments = 32;
};

}  // namespace sizeway
