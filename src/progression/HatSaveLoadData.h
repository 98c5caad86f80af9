#pragma once

// One hat's persisted unlock record, written by name in this order. The hat opens once its
// progress exceeds 0.99 in 32-bit float arithmetic; progress is not clamped.

#include <string>

#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

struct HatSaveLoadData {
    SIZEWAY_DECLARE_RECORD(HatSaveLoadData)

    /// Progress above which a hat opens (strict, as a 32-bit float).
    static constexpr float kOpenThreshold = 0.99f;

    /// The hat's name: the key by which records and hats are matched.
    std::string name;
    /// Unlock progress, 0 at start; may end above 1.
    float progress = 0;
    /// True once the hat is unlocked.
    bool isOpened = false;

    /// Adds `newDelta` to a locked hat's progress; true when that opened it. An open hat is left
    /// alone and gives false.
    bool UpdateProgress(float newDelta);
    /// Progress as stored.
    float GetProgress() const { return progress; }
    /// min(progress, 1) x 100 with one decimal and a percent sign ("25.0%").
    std::string GetFormattedProgress() const;
    /// Back to locked with no progress.
    void Reset();

    static void Describe(TypeBuilder<HatSaveLoadData>& type);
};

}  // namespace sizeway
