#pragma once

// Lower bounds in a sorted list of floats, searched outward from a place close to the answer.
//
// The pair search looks up, for each awake collider in sweep order, where the resting ones
// and the statics begin below it; one collider's answer lies close to the last one's, so
// galloping from there takes a few steps where halving the whole list takes a dozen hard to
// predict ones. The answer is std::lower_bound's whenever the list is sorted and holds no
// value that is not a number (the callers check that; a list that is not sorted has no one
// lower bound, and they then halve it as before).

#include <algorithm>
#include <cstddef>

namespace sizeway {

/// The first of `[begin, end)` (sorted, no NaN) not below `key` (not NaN), looked for from
/// `hint` (any place in `[begin, end]`) outward.
inline const float* LowerBoundNear(const float* begin, const float* end, const float* hint,
                                   float key) {
    std::size_t step = 1;
    if (hint != end && *hint < key) {
        // Forward: everything up to `hint` is below the key.
        const float* low = hint + 1;
        while (static_cast<std::size_t>(end - low) > step && low[step - 1] < key) {
            low += step;
            step *= 2;
        }
        const auto left = static_cast<std::size_t>(end - low);
        return std::lower_bound(low, low + std::min(left, step), key);
    }
    // Backward: nothing from `hint` on is below the key.
    const float* high = hint;
    while (static_cast<std::size_t>(high - begin) > step &&
           !(high[-static_cast<std::ptrdiff_t>(step)] < key)) {
        high -= step;
        step *= 2;
    }
    const auto left = static_cast<std::size_t>(high - begin);
    return std::lower_bound(high - std::min(left, step), high, key);
}

}  // namespace sizeway
