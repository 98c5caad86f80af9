#pragma once

// Counts heap allocations made by the benchmark program, so a benchmark can show that its steady
// path allocates nothing. The counting operator new lives in AllocationCounter.cpp, once for the
// whole program.

#include <cstdint>

namespace sizeway::bench {

/// Heap allocations since the program started.
uint64_t AllocationCount();

}  // namespace sizeway::bench
