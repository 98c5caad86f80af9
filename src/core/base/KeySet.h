#pragma once

// A set of nonzero 64-bit keys for per-step bookkeeping: cleared and filled again every step,
// it keeps its storage, so a step that fits in what earlier steps needed allocates nothing.
// Open addressing with linear probing, at most half full.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sizeway {

class KeySet {
  public:
    /// Empties the set and makes room for `count` keys. Only the part of the storage that much
    /// needs is cleared, so one crowded step does not make every later one pay for its room.
    void Reset(std::size_t count) {
        std::size_t capacity = 16;
        while (capacity < 2 * count) capacity *= 2;
        if (slots_.size() < capacity) slots_.resize(capacity);
        std::fill(slots_.begin(), slots_.begin() + static_cast<std::ptrdiff_t>(capacity), 0);
        mask_ = capacity - 1;
        size_ = 0;
        limit_ = capacity / 2;
    }
    /// Adds `key` (nonzero); false when it was already there. Grows past the room Reset made.
    bool Insert(uint64_t key) {
        if (size_ >= limit_) Grow();
        for (std::size_t at = Home(key);; at = (at + 1) & mask_) {
            if (slots_[at] == key) return false;
            if (slots_[at] != 0) continue;
            slots_[at] = key;
            ++size_;
            return true;
        }
    }
    bool Contains(uint64_t key) const {
        if (limit_ == 0) return false;
        for (std::size_t at = Home(key);; at = (at + 1) & mask_) {
            if (slots_[at] == key) return true;
            if (slots_[at] == 0) return false;
        }
    }
    std::size_t Size() const { return size_; }

  private:
    std::size_t Home(uint64_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask_;
    }
    void Grow() {
        const std::size_t used = limit_ == 0 ? 0 : mask_ + 1;
        // The keys wait in storage kept for the purpose, so that growing again into room an
        // earlier step already made allocates nothing.
        moving_.assign(slots_.begin(), slots_.begin() + static_cast<std::ptrdiff_t>(used));
        Reset(used == 0 ? 8 : used);
        for (uint64_t key : moving_) {
            if (key != 0) Insert(key);
        }
    }

    std::vector<uint64_t> slots_;
    std::vector<uint64_t> moving_;  // the keys while the set grows
    std::size_t mask_ = 0;
    std::size_t size_ = 0;
    std::size_t limit_ = 0;
};

}  // namespace sizeway
