/*
 * Recycles coroutine frames through linked lists threaded through the free blocks themselves,
 * turning to the heap when a class has no block to reuse.
 */
#include "core/object/RoutineFramePool.h"

#include <array>
#include <new>

#include "core/base/Sanitizers.h"

namespace sizeway {

namespace {

constexpr bool kPooled = !kAddressSanitizer;

// Sizes are rounded up to steps of 64 bytes; larger frames than the last class use the heap.
constexpr std::size_t kStep = 64;
constexpr std::size_t kClasses = 32;

struct FreeBlock {
    FreeBlock* next;
};

std::array<FreeBlock*, kClasses>& FreeLists() {
    static std::array<FreeBlock*, kClasses> lists{};
    return lists;
}

// Rounds up: 1 to 64 bytes give class 1 and 65 gives 2. 1984 bytes give 31, the last pooled class.
std::size_t ClassOf(std::size_t size) {
    return (size + kStep - 1) / kStep;
}

}  // namespace

void* RoutineFramePool::Allocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (!kPooled || c >= kClasses) return ::operator new(size);
    FreeBlock*& head = FreeLists()[c];
    if (head) {
        FreeBlock* block = head;
        head = block->next;
        return block;
    }
    // Takes the whole class size, since the block may later serve a larger request of its class.
    return ::operator new(c* kStep);
}

bool RoutineFramePool::Pooling() {
    return kPooled;
}

void RoutineFramePool::Release(void* block, std::size_t size) noexcept {
    const std::size_t c = ClassOf(size);
    if (!kPooled || c >= kClasses) {
        ::operator delete(block);
        return;
    }
    // The link overwrites the start of the block.
    auto* free = static_cast<FreeBlock*>(block);
    free->next = FreeLists()[c];
    FreeLists()[c] = free;
}

}  // namespace sizeway
