#pragma once

// Storage for routine frames. Starting a routine needs a coroutine frame; the pool hands out
// frames of the sizes seen before from per-size free lists, so that routines started in steady
// play (a drag's smoothing, a bot's scale glide, an effect) do not reach the heap each time.
// Frames are kept for reuse, never returned: the pool holds at most the peak number of routines
// alive at once. Everything runs on the main thread. Sanitizer builds use the heap directly, so
// that a use of a finished routine's frame is still caught.

#include <cstddef>

namespace sizeway {

class RoutineFramePool {
  public:
    /// A block of at least `size` bytes, suitably aligned for any routine frame.
    static void* Allocate(std::size_t size);
    /// Gives back a block that Allocate returned for the same `size`.
    static void Release(void* block, std::size_t size) noexcept;
    /// False in sanitizer builds, where every frame comes from the heap.
    static bool Pooling();
};

}  // namespace sizeway
