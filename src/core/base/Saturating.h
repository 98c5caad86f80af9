#pragma once

// Counters that stop at the ends of int instead of wrapping. Stored counters (the level, the
// coins, the launch count) can arrive at any value a save may hold; counting on from there must
// neither overflow (undefined behaviour) nor turn a huge count into a negative one.

#include <limits>

namespace sizeway {

/// a + b, held at the largest or smallest int when the true sum lies beyond it.
constexpr int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

}  // namespace sizeway
