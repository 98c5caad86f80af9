#include "progression/HatSaveLoadData.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace sizeway {

bool HatSaveLoadData::UpdateProgress(float newDelta) {
    if (isOpened) return false;
    progress += newDelta;
    if (progress > kOpenThreshold) {
        isOpened = true;
        return true;
    }
    return false;
}

std::string HatSaveLoadData::GetFormattedProgress() const {
    const float percent = std::min(progress, 1.0f) * 100.0f;
    // One decimal, halves rounded away from zero; the separator is always '.', whatever the
    // process locale says.
    const double rounded = std::round(static_cast<double>(percent) * 10.0) / 10.0;
    char buffer[64];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, 1);
    return std::string(buffer, result.ptr) + "%";
}

void HatSaveLoadData::Reset() {
    progress = 0;
    isOpened = false;
}

}  // namespace sizeway
