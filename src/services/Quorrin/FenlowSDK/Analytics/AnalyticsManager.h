#pragma once

// The publisher SDK's analytics front: one level record per level number, kept as long as the
// SDK object lives (the whole run of the app).

#include <memory>
#include <vector>

#include "core/Time.h"
#include "services/Quorrin/FenlowSDK/Analytics/Level.h"
#include "services/Quorrin/Internal/Analytics/AnalyticsManager.h"

namespace sizeway::Quorrin::FenlowSDK::Analytics {

class AnalyticsManager {
  public:
    AnalyticsManager(Internal::Analytics::AnalyticsManager& internal, const Time& clock)
        : internal_(internal), clock_(clock) {}

    /// The record of `levelNumber`, made on first request.
    ILevel& GetLevel(int levelNumber);
    int LevelCount() const { return static_cast<int>(_analyticsLevels.size()); }

  private:
    Internal::Analytics::AnalyticsManager& internal_;
    const Time& clock_;
    std::vector<std::unique_ptr<Level>> _analyticsLevels;
};

}  // namespace sizeway::Quorrin::FenlowSDK::Analytics
