#pragma once

// The rotations about one axis that a runner's pose asked for last, by the bits of their angles.
// A running body turns its limbs by a few angles each frame (the arms swing as the legs do,
// mirrored; the arms' lift and the lean change only with the clip), so most turns are one made
// a moment ago; a new angle is made by Quaternion::AngleAxis, so the result is the same to the
// bit either way.

#include <array>
#include <cstddef>

#include "core/base/Math.h"

namespace sizeway {

class AxisTurns {
  public:
    explicit AxisTurns(Vector3 axis) : axis_(axis) {}

    /// Quaternion::AngleAxis(degrees, axis), remembered.
    Quaternion About(float degrees) {
        for (const Entry& entry : entries_) {
            if (entry.made && math::SameBits(entry.degrees, degrees)) return entry.turn;
        }
        Entry& entry = entries_[next_];
        next_ = (next_ + 1) % entries_.size();
        entry.degrees = degrees;
        entry.turn = Quaternion::AngleAxis(degrees, axis_);
        entry.made = true;
        return entry.turn;
    }

  private:
    struct Entry {
        float degrees = 0;
        Quaternion turn;
        bool made = false;
    };
    Vector3 axis_;
    std::array<Entry, 4> entries_{};
    std::size_t next_ = 0;
};

}  // namespace sizeway
