/*
 * Builds the matrices that take a point from model space through world and camera space to clip
 * space, and the matrix for its normals. Points are column vectors, so in a product the right
 * factor acts first: projection * view * model. The model, view and normal matrices all start from
 * the axes that RotationColumns yields.
 */
#include "platform/gl/Matrix4.h"

#include <cmath>

namespace sizeway {

namespace {

// Columns of the rotation matrix of `q`: the images of the x, y and z axes.
void RotationColumns(Quaternion q, Vector3 columns[3]) {
    q.Axes(columns[0], columns[1], columns[2]);
}

// Keeps the result finite: 0.5 gives 2, while 0 gives 1e6. The sign survives, so a thin mirrored
// axis stays mirrored.
float Inverse(float s) {
    constexpr float kThin = 1e-6f;
    if (std::fabs(s) >= kThin) return 1.0f / s;
    return s < 0 ? -1.0f / kThin : 1.0f / kThin;
}

}  // namespace

Matrix4 Matrix4::TranslationRotationScale(Vector3 position, Quaternion rotation, Vector3 scale) {
    Vector3 axes[3];
    RotationColumns(rotation, axes);
    // Scaling the columns applies the scale along the object's own axes, before the rotation.
    axes[0] = axes[0] * scale.x;
    axes[1] = axes[1] * scale.y;
    axes[2] = axes[2] * scale.z;
    Matrix4 r;
    for (int c = 0; c < 3; ++c) {
        r.At(0, c) = axes[c].x;
        r.At(1, c) = axes[c].y;
        r.At(2, c) = axes[c].z;
    }
    r.At(0, 3) = position.x;
    r.At(1, 3) = position.y;
    r.At(2, 3) = position.z;
    return r;
}

Matrix4 Matrix4::View(Vector3 position, Quaternion rotation) {
    // The inverse of a rotation is its transpose: the rows are the camera's axes.
    Vector3 axes[3];
    RotationColumns(rotation, axes);
    Matrix4 r;
    for (int row = 0; row < 3; ++row) {
        r.At(row, 0) = axes[row].x;
        r.At(row, 1) = axes[row].y;
        r.At(row, 2) = axes[row].z;
        // The position is projected on each camera axis: an unturned camera at z = -10 gives 10
        // here, so the world origin lies 10 ahead.
        r.At(row, 3) = -Vector3::Dot(axes[row], position);
    }
    return r;
}

// The planes must differ, and near must be above zero. With near 1 and far 3 the depth row is 2 *
// z - 3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1.
Matrix4 Matrix4::Perspective(float fieldOfView, float aspect, float nearPlane, float farPlane) {
    float f = 1.0f / std::tan(fieldOfView * 0.5f * math::kDegToRad);
    float range = farPlane - nearPlane;
    Matrix4 r;
    r.At(0, 0) = f / (aspect > 0 ? aspect : 1.0f);
    r.At(1, 1) = f;
    r.At(2, 2) = (farPlane + nearPlane) / range;
    r.At(2, 3) = -2.0f * farPlane * nearPlane / range;
    // Copies view z into w for the perspective divide; the identity's 1 at (3, 3) has to be
    // cleared for that.
    r.At(3, 2) = 1;
    r.At(3, 3) = 0;
    return r;
}

Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
    Matrix4 r;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a.At(row, k) * b.At(k, column);
            r.At(row, column) = sum;
        }
    }
    return r;
}

Vector3 Matrix4::TransformPoint(Vector3 p, float* w) const {
    float v[4] = {p.x, p.y, p.z, 1};
    float out[4] = {0, 0, 0, 0};
    for (int row = 0; row < 4; ++row) {
        for (int k = 0; k < 4; ++k) out[row] += At(row, k) * v[k];
    }
    if (w) *w = out[3];
    // The result is not divided by w, so after a projection the caller has to do it.
    return {out[0], out[1], out[2]};
}

// Dividing by the scale keeps normals perpendicular: under scale (2, 1, 1) the normal (1, 1, 0)
// becomes (0.5, 1, 0), still square to the stretched edge (2, -1, 0). Results need normalizing.
void NormalMatrix(Quaternion rotation, Vector3 scale, float out[9]) {
    Vector3 axes[3];
    RotationColumns(rotation, axes);
    const float inverse[3] = {Inverse(scale.x), Inverse(scale.y), Inverse(scale.z)};
    for (int c = 0; c < 3; ++c) {
        out[c * 3 + 0] = axes[c].x * inverse[c];
        out[c * 3 + 1] = axes[c].y * inverse[c];
        out[c * 3 + 2] = axes[c].z * inverse[c];
    }
}

}  // namespace sizeway
