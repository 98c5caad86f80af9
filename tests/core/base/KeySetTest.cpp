// The per-step key set: membership through growth and resets, and no allocation once a step's
// keys fit in the room earlier steps made.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/base/KeySet.h"
#include "support/AllocationCounter.h"

namespace sizeway {
namespace {

// Keys like the physics world's pairs: two ids side by side, many sharing their high half.
uint64_t Key(uint32_t a, uint32_t b) {
    return (uint64_t{a} << 32) | b;
}

TEST(KeySet, HoldsWhatWasInsertedThroughGrowthAndResets) {
    KeySet set;
    EXPECT_FALSE(set.Contains(Key(1, 2))) << "a set never reset is empty";
    set.Reset(4);
    std::vector<uint64_t> keys;
    for (uint32_t i = 1; i <= 300; ++i) keys.push_back(Key(i % 7 + 1, i));  // past the room of 4
    for (uint64_t key : keys) EXPECT_TRUE(set.Insert(key));
    for (uint64_t key : keys) EXPECT_FALSE(set.Insert(key)) << "inserted twice";
    EXPECT_EQ(set.Size(), keys.size());
    for (uint64_t key : keys) EXPECT_TRUE(set.Contains(key));
    EXPECT_FALSE(set.Contains(Key(1, 301)));
    EXPECT_FALSE(set.Contains(Key(9, 1)));

    set.Reset(2);
    EXPECT_EQ(set.Size(), 0u);
    for (uint64_t key : keys) EXPECT_FALSE(set.Contains(key)) << "a reset empties the set";
    EXPECT_TRUE(set.Insert(keys[5]));
    EXPECT_TRUE(set.Contains(keys[5]));
}

TEST(KeySet, RefillingWithinEarlierRoomAllocatesNothing) {
    KeySet set;
    set.Reset(500);
    const uint64_t before = testing::AllocationCount();
    for (int step = 0; step < 10; ++step) {
        set.Reset(400);
        for (uint32_t i = 1; i <= 400; ++i) set.Insert(Key(static_cast<uint32_t>(step + 1), i));
    }
    EXPECT_EQ(testing::AllocationCount(), before);
}

// The tracker resets its set of dropped pairs to the smallest room and lets it grow when a step
// drops many: growing again into room an earlier step made must not allocate either.
TEST(KeySet, GrowingPastResetsRoomAgainAllocatesNothing) {
    KeySet set;
    const auto fill = [&set](uint32_t step) {
        set.Reset(0);
        for (uint32_t i = 1; i <= 200; ++i) set.Insert(Key(step, i));
    };
    fill(1);
    const uint64_t before = testing::AllocationCount();
    for (uint32_t step = 2; step < 12; ++step) fill(step);
    EXPECT_EQ(testing::AllocationCount(), before);
    for (uint32_t i = 1; i <= 200; ++i) EXPECT_TRUE(set.Contains(Key(11, i)));
    EXPECT_FALSE(set.Contains(Key(10, 1)));
}

}  // namespace
}  // namespace sizeway
