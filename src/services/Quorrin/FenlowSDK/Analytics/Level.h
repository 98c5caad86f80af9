#pragma once

// The front's record of one level: its number, its name in reports ("Level_" and the number,
// left-padded with zeros to four digits when it is all digits: 7 gives Level_0007, 12345 gives
// Level_12345) and when it last started, in real seconds since the app started.

#include <string>

#include "core/Time.h"
#include "services/Quorrin/FenlowSDK/Analytics/ILevel.h"
#include "services/Quorrin/Internal/Analytics/AnalyticsManager.h"

namespace sizeway::Quorrin::FenlowSDK::Analytics {

class Level : public ILevel {
  public:
    /// A record for `levelNumber` (decimal text) reporting to `analyticsManager`, timed by
    /// `clock`'s real time.
    Level(std::string levelNumber, Internal::Analytics::AnalyticsManager& analyticsManager,
          const Time& clock);

    /// The level's name in reports for `levelNumber`.
    static std::string FormatLevelNumber(const std::string& levelNumber);

    const std::string& LevelNumber() const { return LevelNumber_; }
    const std::string& FormattedLevelNumber() const { return _formattedLevelNumber; }

    ILevel& ProgressionStart() override;
    ILevel& ProgressionComplete() override;
    ILevel& ProgressionFailed() override;
    ILevel& PostTime() override;
    ILevel& Score(int score) override;

  private:
    float Now() const { return static_cast<float>(clock_.RealtimeSinceStartup()); }

    Internal::Analytics::AnalyticsManager& _analyticsManager;
    const Time& clock_;
    std::string LevelNumber_;
    std::string _formattedLevelNumber;
    float _levelStartedDate = 0;
};

}  // namespace sizeway::Quorrin::FenlowSDK::Analytics
