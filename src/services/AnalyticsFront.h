#pragma once

// The publisher SDK's analytics front, reached as QuorrinSDK::Analytics(): one level record per
// level number, kept as long as the SDK object lives (the whole run of the app). Each record
// reports through the SDK's internal analytics manager.

#include <memory>
#include <vector>

#include "core/base/Time.h"
#include "services/AnalyticsLevel.h"
#include "services/AnalyticsManager.h"

namespace sizeway {

class AnalyticsFront {
  public:
    /// A front whose records report to `internal`, timed by `clock`'s real time.
    AnalyticsFront(AnalyticsManager& internal, const Time& clock)
        : internal_(internal), clock_(clock) {}

    /// The record of `levelNumber`, made on first request.
    ILevel& GetLevel(int levelNumber);
    /// How many records have been made.
    int LevelCount() const { return static_cast<int>(_analyticsLevels.size()); }

  private:
    AnalyticsManager& internal_;
    const Time& clock_;
    std::vector<std::unique_ptr<AnalyticsLevel>> _analyticsLevels;
};

}  // namespace sizeway
