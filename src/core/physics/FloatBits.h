#pragma once

// Bit-for-bit comparisons of values held in registers, for the step's hot paths.
//
// math::SameBits compares memory: a value just computed is written out a float at a time and
// read back wider, and that read waits until the writes land. These compare each float's bits
// as an integer instead, with the same answer (-0 differs from +0, a NaN equals only the very
// same NaN).

#include <cstdint>
#include <cstring>

#include "core/base/Math.h"

namespace sizeway::floatbits {

inline uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

/// True when `a` and `b` have the same bits.
inline bool Same(float a, float b) {
    return Bits(a) == Bits(b);
}

inline bool Same(Vector3 a, Vector3 b) {
    return ((Bits(a.x) ^ Bits(b.x)) | (Bits(a.y) ^ Bits(b.y)) | (Bits(a.z) ^ Bits(b.z))) == 0;
}

inline bool Same(Quaternion a, Quaternion b) {
    return ((Bits(a.x) ^ Bits(b.x)) | (Bits(a.y) ^ Bits(b.y)) | (Bits(a.z) ^ Bits(b.z)) |
            (Bits(a.w) ^ Bits(b.w))) == 0;
}

}  // namespace sizeway::floatbits
