#pragma once

// Small value types of the engine: vectors, quaternions and colours, with the few operations the
// game needs. Plain aggregates, so they copy freely and reflect as JSON arrays.

#include <cmath>
#include <cstdint>
#include <cstring>

namespace sizeway {

struct Vector2 {
    float x = 0, y = 0;

    friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vector2 a, Vector2 b) = default;
};

struct Vector3 {
    float x = 0, y = 0, z = 0;

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }

    friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vector3 operator*(float s, Vector3 a) { return a * s; }
    friend Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    Vector3& operator+=(Vector3 b) { return *this = *this + b; }
    Vector3& operator-=(Vector3 b) { return *this = *this - b; }
    friend bool operator==(Vector3 a, Vector3 b) = default;

    /// Component-wise product (scales).
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    float Length() const { return std::sqrt(Dot(*this, *this)); }
    Vector3 Normalized() const {
        float length = Length();
        return length > 1e-6f ? *this / length : Zero();
    }
};

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    /// Rotation from Euler angles in degrees, applied z, then x, then y (the usual engine order).
    static Quaternion Euler(Vector3 degrees);
    /// Euler angles in degrees that Euler() turns back into this rotation.
    Vector3 EulerAngles() const;
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    Quaternion Normalized() const;
    /// The images of the x, y and z axes (the columns of the rotation's matrix): the same map
    /// as rotating each axis with operator*, in fewer operations.
    void Axes(Vector3& ax, Vector3& ay, Vector3& az) const {
        const float x2 = x + x, y2 = y + y, z2 = z + z;
        const float xx = x * x2, xy = x * y2, xz = x * z2;
        const float yy = y * y2, yz = y * z2, zz = z * z2;
        const float wx = w * x2, wy = w * y2, wz = w * z2;
        ax = {1 - (yy + zz), xy + wz, xz - wy};
        ay = {xy - wz, 1 - (xx + zz), yz + wx};
        az = {xz + wy, yz - wx, 1 - (xx + yy)};
    }

    friend Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
                a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    /// Rotates a vector.
    friend Vector3 operator*(Quaternion q, Vector3 v) {
        Vector3 u{q.x, q.y, q.z};
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * q.w + Vector3::Cross(u, t);
    }
    friend bool operator==(Quaternion a, Quaternion b) = default;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color a, Color b) = default;
};

namespace math {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline bool Approximately(float a, float b, float epsilon = 1e-5f) {
    return std::fabs(a - b) <= epsilon;
}
/// True when `a` and `b` hold the very same bits (-0 differs from +0, a NaN equals itself).
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
// The same, a number at a time in registers: a value just computed is compared where it is,
// instead of being stored and read back whole (a stall for every setter that writes one).
inline uint32_t FloatBits(float value) {
    // A copy rather than std::bit_cast, which the page's library lacks; both compile to a move.
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
inline bool SameBits(float a, float b) {
    return FloatBits(a) == FloatBits(b);
}
inline bool SameBits(Vector2 a, Vector2 b) {
    return ((FloatBits(a.x) ^ FloatBits(b.x)) | (FloatBits(a.y) ^ FloatBits(b.y))) == 0;
}
inline bool SameBits(Vector3 a, Vector3 b) {
    return ((FloatBits(a.x) ^ FloatBits(b.x)) | (FloatBits(a.y) ^ FloatBits(b.y)) |
            (FloatBits(a.z) ^ FloatBits(b.z))) == 0;
}
inline bool SameBits(Quaternion a, Quaternion b) {
    return ((FloatBits(a.x) ^ FloatBits(b.x)) | (FloatBits(a.y) ^ FloatBits(b.y)) |
            (FloatBits(a.z) ^ FloatBits(b.z)) | (FloatBits(a.w) ^ FloatBits(b.w))) == 0;
}
}  // namespace math

}  // namespace sizeway
