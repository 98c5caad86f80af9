/*
 * Checks the vertices and indices that PrimitiveGeometry builds: their extent, bounding sphere,
 * winding, normals and closed surface. One parameterised suite runs each check on every row of the
 * table near the end, which holds the expected values for a mesh. Every test builds its mesh
 * afresh, so they share no state and can run in any order. Indices are read three at a time, as
 * separate triangles. The quad, being open, passes the gap check untested and has a test of its
 * own for the way it faces.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "platform/gl/Matrix4.h"
#include "platform/gl/PrimitiveGeometry.h"

namespace sizeway {
namespace {

// `low` and `high` are opposite corners of the box the mesh must fill exactly, in its own space;
// `closed` says whether its surface has no rim.
struct PrimitiveCase {
    PrimitiveMesh mesh;
    const char* name;
    Vector3 low;
    Vector3 high;
    bool closed;

    // GoogleTest finds this by its name and prints the mesh's name in messages instead of the raw
    // bytes of the struct.
    friend void PrintTo(const PrimitiveCase& c, std::ostream* out) { *out << c.name; }
};

class Primitive : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(Primitive, HasTheDocumentedSize) {
    MeshData data = PrimitiveGeometry::Build(GetParam().mesh);
    ASSERT_FALSE(data.indices.empty());
    // The bounds start inside out, so the first vertex replaces both of them.
    Vector3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
    for (const MeshVertex& v : data.vertices) {
        low = {std::fmin(low.x, v.position.x), std::fmin(low.y, v.position.y),
               std::fmin(low.z, v.position.z)};
        high = {std::fmax(high.x, v.position.x), std::fmax(high.y, v.position.y),
                std::fmax(high.z, v.position.z)};
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR((&low.x)[axis], (&GetParam().low.x)[axis], 1e-4f) << "axis " << axis;
        EXPECT_NEAR((&high.x)[axis], (&GetParam().high.x)[axis], 1e-4f) << "axis " << axis;
    }
    for (uint16_t index : data.indices) ASSERT_LT(index, data.vertices.size());
}

// The view leaves out what lies wholly outside it by this sphere, so no vertex may stick out of
// it; nor should it be much larger, or hidden things would still be drawn.
TEST_P(Primitive, FitsItsBoundingSphereTightly) {
    MeshData data = PrimitiveGeometry::Build(GetParam().mesh);
    const float radius = PrimitiveGeometry::BoundingRadius(GetParam().mesh);
    float farthest = 0;
    for (const MeshVertex& v : data.vertices) farthest = std::fmax(farthest, v.position.Length());
    EXPECT_LE(farthest, radius + 1e-5f);
    // For the box the farthest corner lies at 0.866, so a radius from 0.866 to about 0.884 passes.
    EXPECT_GE(farthest, radius * 0.98f);
}

// Back-face culling drops every triangle that does not turn counter-clockwise on the screen, so
// each must do so when seen from the side its normals point to.
TEST_P(Primitive, EveryTriangleTurnsCounterClockwiseSeenFromOutside) {
    MeshData data = PrimitiveGeometry::Build(GetParam().mesh);
    for (std::size_t i = 0; i < data.indices.size(); i += 3) {
        const MeshVertex& a = data.vertices[data.indices[i]];
        const MeshVertex& b = data.vertices[data.indices[i + 1]];
        const MeshVertex& c = data.vertices[data.indices[i + 2]];
        Vector3 centre = (a.position + b.position + c.position) / 3;
        Vector3 normal = (a.normal + b.normal + c.normal).Normalized();
        // A camera outside, looking back at the triangle along its normal.
        Vector3 forward = -normal;
        // If the view runs nearly straight up or down, its cross product with the y axis would
        // almost vanish and leave no usable right vector, so z takes over as the helper axis.
        Vector3 up = std::fabs(forward.y) > 0.9f ? Vector3{0, 0, 1} : Vector3{0, 1, 0};
        Vector3 right = Vector3::Cross(up, forward).Normalized();
        up = Vector3::Cross(forward, right);
        Matrix4 view;
        const Vector3 eye = centre + normal * 3;
        // The camera's axes become the rows of the rotation, and the last column moves the eye to
        // the origin. Standing 3 units off keeps the triangle between the near plane at 0.1 and
        // the far plane at 100.
        const Vector3 rows[3] = {right, up, forward};
        for (int r = 0; r < 3; ++r) {
            view.At(r, 0) = rows[r].x;
            view.At(r, 1) = rows[r].y;
            view.At(r, 2) = rows[r].z;
            view.At(r, 3) = -Vector3::Dot(rows[r], eye);
        }
        Matrix4 clip = Matrix4::Perspective(60, 1, 0.1f, 100) * view;
        auto screen = [&](Vector3 p) {
            float w = 0;
            Vector3 q = clip.TransformPoint(p, &w);
            return Vector3{q.x / w, q.y / w, 0};
        };
        Vector3 sa = screen(a.position), sb = screen(b.position), sc = screen(c.position);
        // This is twice the signed area, positive for counter-clockwise with y upwards: (0, 0),
        // (1, 0), (0, 1) gives 1. A triangle collapsed to a line gives 0 and fails too.
        float area = (sb.x - sa.x) * (sc.y - sa.y) - (sc.x - sa.x) * (sb.y - sa.y);
        ASSERT_GT(area, 0) << GetParam().name << " triangle " << i / 3;
    }
}

TEST_P(Primitive, NormalsAreUnitLength) {
    for (const MeshVertex& v : PrimitiveGeometry::Build(GetParam().mesh).vertices) {
        ASSERT_NEAR(v.normal.Length(), 1, 1e-4f) << GetParam().name;
    }
}

// A closed surface has every edge twice, once each way; a gap or a flipped triangle breaks that.
TEST_P(Primitive, ClosedShapesHaveNoGaps) {
    if (!GetParam().closed) return;  // the quad's rim is open by design
    MeshData data = PrimitiveGeometry::Build(GetParam().mesh);
    using Point = std::tuple<long, long, long>;
    // Edges are matched by place and not by index, since faces may hold separate vertices at one
    // point with different normals. Rounding to 1/10000 (0.5 becomes 5000) makes nearly equal
    // positions the same key.
    auto key = [&](uint16_t index) {
        Vector3 p = data.vertices[index].position;
        return Point{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
    };
    std::map<std::pair<Point, Point>, int> edges;
    for (std::size_t i = 0; i < data.indices.size(); i += 3) {
        for (int e = 0; e < 3; ++e) {
            Point from = key(data.indices[i + e]), to = key(data.indices[i + (e + 1) % 3]);
            ++edges[{from, to}];
        }
    }
    for (const auto& [edge, count] : edges) {
        auto reverse = edges.find({edge.second, edge.first});
        ASSERT_EQ(count, 1) << GetParam().name << ": an edge used twice the same way";
        ASSERT_TRUE(reverse != edges.end()) << GetParam().name << ": an open edge";
    }
}

// The function at the end names each test after its mesh, so the names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Meshes, Primitive,
    ::testing::Values(
        PrimitiveCase{PrimitiveMesh::Box, "Box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        PrimitiveCase{
            PrimitiveMesh::Sphere, "Sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        PrimitiveCase{
            PrimitiveMesh::Cylinder, "Cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        PrimitiveCase{PrimitiveMesh::Capsule, "Capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        PrimitiveCase{PrimitiveMesh::Cone, "Cone", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        PrimitiveCase{PrimitiveMesh::Quad, "Quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrimitiveQuad, FacesACameraLookingAlongForward) {
    MeshData quad = PrimitiveGeometry::Build(PrimitiveMesh::Quad);
    // A normal along -z points back at a viewer who looks along +z.
    for (const MeshVertex& v : quad.vertices) EXPECT_EQ(v.normal, (Vector3{0, 0, -1}));
}

}  // namespace
}  // namespace sizeway
