/*
 * Converts between Euler angles, axis and angle, and quaternions, taking and returning degrees but
 * computing in radians.
 */
#include "core/base/Math.h"

namespace sizeway {

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.Normalized();
    // A quaternion stores the half angle: 90 degrees about y gives y = w = 0.707.
    float half = degrees * math::kDegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(Vector3 degrees) {
    Quaternion qx = AngleAxis(degrees.x, {1, 0, 0});
    Quaternion qy = AngleAxis(degrees.y, {0, 1, 0});
    Quaternion qz = AngleAxis(degrees.z, {0, 0, 1});
    return qy * qx * qz;
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of qy * qx * qz.
    float sinX = 2.0f * (w * x - y * z);
    // Rounding can push sinX just past 1, where asin returns NaN, so pitch is pinned to plus or
    // minus 90 degrees there.
    float pitch = std::fabs(sinX) >= 1.0f ? std::copysign(1.5707963f, sinX) : std::asin(sinX);
    float yaw = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
    float roll = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
    // asin and atan2 also return negative angles; a full turn is added, so -90 becomes 270.
    auto wrap = [](float deg) { return deg < 0 ? deg + 360.0f : deg; };
    return {wrap(pitch * math::kRadToDeg), wrap(yaw * math::kRadToDeg),
            wrap(roll * math::kRadToDeg)};
}

Quaternion Quaternion::Normalized() const {
    float length = std::sqrt(x * x + y * y + z * z + w * w);
    if (length < 1e-9f) return Identity();
    return {x / length, y / length, z / length, w / length};
}

}  // namespace sizeway
