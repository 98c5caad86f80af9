#include "platform/gl/PrimitiveGeometry.h"

#include <cmath>

namespace sizeway {

namespace {

constexpr float kPi = 3.14159265358979f;

// A point of a profile swept around the y axis: its distance from the axis, its height and its
// normal within the profile plane (outward component, up component).
struct ProfilePoint {
    float radius;
    float y;
    float normalOut;
    float normalUp;
};

// Adds a triangle, turned so that it faces the way its vertex normals point. In the engine's
// left-handed space a triangle that turns counter-clockwise on the screen has cross(b - a, c - a)
// pointing away from the viewer, so that product must point against the normals. Degenerate
// triangles (at a pole) are left out.
void AddTriangle(MeshData& mesh, uint16_t a, uint16_t b, uint16_t c) {
    const MeshVertex& va = mesh.vertices[a];
    const MeshVertex& vb = mesh.vertices[b];
    const MeshVertex& vc = mesh.vertices[c];
    Vector3 face = Vector3::Cross(vb.position - va.position, vc.position - va.position);
    if (face.Length() < 1e-9f) return;
    Vector3 outward = va.normal + vb.normal + vc.normal;
    bool swap = Vector3::Dot(face, outward) > 0;
    mesh.indices.insert(mesh.indices.end(), {a, swap ? c : b, swap ? b : c});
}

void AddQuad(MeshData& mesh, uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    AddTriangle(mesh, a, b, c);
    AddTriangle(mesh, a, c, d);
}

// Sweeps one strip of profile points around the y axis; neighbouring strips share no vertices,
// so a new strip is a hard edge.
void Lathe(MeshData& mesh, const std::vector<ProfilePoint>& strip) {
    const int rings = static_cast<int>(strip.size());
    const auto first = static_cast<uint16_t>(mesh.vertices.size());
    for (const ProfilePoint& p : strip) {
        for (int s = 0; s <= PrimitiveGeometry::kSegments; ++s) {
            float angle = 2.0f * kPi * static_cast<float>(s) / PrimitiveGeometry::kSegments;
            float c = std::cos(angle), sn = std::sin(angle);
            Vector3 normal = Vector3{p.normalOut * c, p.normalUp, p.normalOut * sn}.Normalized();
            mesh.vertices.push_back({{p.radius * c, p.y, p.radius * sn}, normal});
        }
    }
    const int row = PrimitiveGeometry::kSegments + 1;
    for (int r = 0; r + 1 < rings; ++r) {
        for (int s = 0; s < PrimitiveGeometry::kSegments; ++s) {
            auto at = [&](int ring, int segment) {
                return static_cast<uint16_t>(first + ring * row + segment);
            };
            AddQuad(mesh, at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
        }
    }
}

// Rings of a half sphere of radius 0.5 whose centre is at `centreY`, from the pole to the
// equator; `up` is +1 for the upper half, -1 for the lower.
void Hemisphere(MeshData& mesh, float centreY, float up) {
    constexpr int kRings = 8;
    std::vector<ProfilePoint> points;
    for (int i = 0; i <= kRings; ++i) {
        float polar = 0.5f * kPi * static_cast<float>(i) / kRings;
        float out = std::sin(polar), vertical = std::cos(polar) * up;
        points.push_back({0.5f * out, centreY + 0.5f * vertical, out, vertical});
    }
    Lathe(mesh, points);
}

MeshData Box() {
    MeshData mesh;
    const Vector3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    for (Vector3 n : normals) {
        // Two axes across the face.
        Vector3 u = std::fabs(n.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
        Vector3 v = Vector3::Cross(n, u);
        const auto first = static_cast<uint16_t>(mesh.vertices.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
            mesh.vertices.push_back({(n + u * c[0] + v * c[1]) * 0.5f, n});
        }
        AddQuad(mesh, first, first + 1, first + 2, first + 3);
    }
    return mesh;
}

MeshData Sphere() {
    MeshData mesh;
    Hemisphere(mesh, 0, 1);
    Hemisphere(mesh, 0, -1);
    return mesh;
}

MeshData Cylinder() {
    MeshData mesh;
    Lathe(mesh, {{0, 1, 0, 1}, {0.5f, 1, 0, 1}});
    Lathe(mesh, {{0.5f, 1, 1, 0}, {0.5f, -1, 1, 0}});
    Lathe(mesh, {{0.5f, -1, 0, -1}, {0, -1, 0, -1}});
    return mesh;
}

MeshData Capsule() {
    MeshData mesh;
    Hemisphere(mesh, 0.5f, 1);
    Lathe(mesh, {{0.5f, 0.5f, 1, 0}, {0.5f, -0.5f, 1, 0}});
    Hemisphere(mesh, -0.5f, -1);
    return mesh;
}

MeshData Cone() {
    MeshData mesh;
    // The side's normal leans up by the slope: radius 0.5 over height 1.
    Lathe(mesh, {{0, 0.5f, 1, 0.5f}, {0.5f, -0.5f, 1, 0.5f}});
    Lathe(mesh, {{0.5f, -0.5f, 0, -1}, {0, -0.5f, 0, -1}});
    return mesh;
}

MeshData Quad() {
    MeshData mesh;
    const Vector3 n{0, 0, -1};
    mesh.vertices = {
        {{-0.5f, -0.5f, 0}, n}, {{0.5f, -0.5f, 0}, n}, {{0.5f, 0.5f, 0}, n}, {{-0.5f, 0.5f, 0}, n}};
    AddQuad(mesh, 0, 1, 2, 3);
    return mesh;
}

}  // namespace

MeshData PrimitiveGeometry::Build(PrimitiveMesh mesh) {
    switch (mesh) {
        case PrimitiveMesh::Box:
            return Box();
        case PrimitiveMesh::Sphere:
            return Sphere();
        case PrimitiveMesh::Cylinder:
            return Cylinder();
        case PrimitiveMesh::Capsule:
            return Capsule();
        case PrimitiveMesh::Cone:
            return Cone();
        case PrimitiveMesh::Quad:
            return Quad();
    }
    return Box();
}

float PrimitiveGeometry::BoundingRadius(PrimitiveMesh mesh) {
    switch (mesh) {
        case PrimitiveMesh::Box:
            return 0.8660254f;  // half the diagonal of the unit cube
        case PrimitiveMesh::Sphere:
            return 0.5f;
        case PrimitiveMesh::Cylinder:
            return 1.118034f;  // a rim: 0.5 across, 1 up
        case PrimitiveMesh::Capsule:
            return 1.0f;
        case PrimitiveMesh::Cone:
        case PrimitiveMesh::Quad:
            return 0.70710678f;  // the base's rim, a corner
    }
    return 1.118034f;
}

}  // namespace sizeway
