#pragma once

// A 4x4 matrix in column-major order, as GLSL reads it (element (row r, column c) at m[c * 4 + r]).
//
// The engine's space is left-handed: +x right, +y up, +z forward (into the screen). The view
// matrix keeps that handedness (camera looks along +z), and the projection maps view z in
// [near, far] to depth [-1, 1] without a mirror, so a triangle keeps its turning sense from
// view space to the screen.

#include "core/base/Math.h"

namespace sizeway {

struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4 Identity() { return {}; }
    /// Translation × rotation × scale: a model matrix from a world placement.
    static Matrix4 TranslationRotationScale(Vector3 position, Quaternion rotation, Vector3 scale);
    /// World to camera space for a camera at `position` turned by `rotation`.
    static Matrix4 View(Vector3 position, Quaternion rotation);
    /// Camera space to clip space; `fieldOfView` is vertical, in degrees.
    static Matrix4 Perspective(float fieldOfView, float aspect, float nearPlane, float farPlane);

    float At(int row, int column) const { return m[column * 4 + row]; }
    float& At(int row, int column) { return m[column * 4 + row]; }

    friend Matrix4 operator*(const Matrix4& a, const Matrix4& b);
    /// The point `p` (w = 1) transformed; `w` receives the homogeneous coordinate.
    Vector3 TransformPoint(Vector3 p, float* w = nullptr) const;
};

/// The 3x3 matrix (column-major) that turns model-space normals into world space for a
/// rotation and a scale: rotation × scale⁻¹. A zero scale axis is taken as a very thin one.
void NormalMatrix(Quaternion rotation, Vector3 scale, float out[9]);

}  // namespace sizeway
