/*
 * Adds up one hat's unlock progress until it passes the threshold, after which further updates are
 * ignored, and formats it as a percentage.
 */
#include "progression/HatSaveLoadData.h"

#include <algorithm>
#include <cmath>

#include "core/base/NumberText.h"
#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(HatSaveLoadData)

void HatSaveLoadData::Describe(TypeBuilder<HatSaveLoadData>& type) {
    type.Field("name", &HatSaveLoadData::name);
    type.Field("progress", &HatSaveLoadData::progress);
    type.Field("isOpened", &HatSaveLoadData::isOpened);
}

bool HatSaveLoadData::UpdateProgress(float newDelta) {
    if (isOpened) return false;
    progress += newDelta;
    // With steps of 0.25 the sum 0.75 stays locked and the fourth step, 1.0, opens the hat.
    if (progress > kOpenThreshold) {
        isOpened = true;
        return true;
    }
    return false;
}

std::string HatSaveLoadData::GetFormattedProgress() const {
    // Only the text is capped: a stored 1.2 shows as "100.0%".
    const float percent = std::min(progress, 1.0f) * 100.0f;
    // One decimal, halves rounded away from zero; the separator is always '.', whatever the
    // process locale says.
    const double rounded = std::round(static_cast<double>(percent) * 10.0) / 10.0;
    return FormatFixed(rounded, 1) + "%";
}

void HatSaveLoadData::Reset() {
    // The name stays, because records are matched to hats by it.
    progress = 0;
    isOpened = false;
}

}  // namespace sizeway
