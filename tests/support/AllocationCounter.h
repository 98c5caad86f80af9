#pragma once

// Counts the heap allocations of a test or benchmark program (operator new is replaced once for
// the whole program, in AllocationCounter.cpp), so a test can show a path allocates nothing.

#include <cstdint>

namespace sizeway::testing {

/// Heap allocations since the program started.
uint64_t AllocationCount();

}  // namespace sizeway::testing
