#pragma once

// The front's record of one level: its number, its name in reports ("Level_" and the number,
// left-padded with zeros to four digits when it is all digits: 7 gives Level_0007, 12345 gives
// Level_12345) and when it last started, in real seconds since the app started.

#include <string>

#include "core/base/Time.h"
#include "services/AnalyticsManager.h"
#include "services/ILevel.h"

namespace sizeway {

class AnalyticsLevel : public ILevel {
  public:
    /// A record for `levelNumber` (decimal text) reporting to `analyticsManager`, timed by
    /// `clock`'s real time.
    AnalyticsLevel(std::string levelNumber, AnalyticsManager& analyticsManager, const Time& clock);

    /// The level's name in reports for `levelNumber`.
    static std::string FormatLevelNumber(const std::string& levelNumber);

    /// The decimal level number.
    const std::string& LevelNumber() const { return LevelNumber_; }
    /// The level's name in reports.
    const std::string& FormattedLevelNumber() const { return _formattedLevelNumber; }

    /// Takes the start time and reports LevelStarted.
    ILevel& ProgressionStart() override;
    /// Reports LevelPassed with score 0, then the time.
    ILevel& ProgressionComplete() override;
    /// Reports LevelFailed with score 0, then the time.
    ILevel& ProgressionFailed() override;
    /// Reports "Time:" and the name, with the real seconds since the last start.
    ILevel& PostTime() override;
    /// Reports the name with `score`.
    ILevel& Score(int score) override;

  private:
    float Now() const { return static_cast<float>(clock_.RealtimeSinceStartup()); }

    AnalyticsManager& _analyticsManager;
    const Time& clock_;
    std::string LevelNumber_;
    std::string _formattedLevelNumber;
    float _levelStartedDate = 0;
};

}  // namespace sizeway
