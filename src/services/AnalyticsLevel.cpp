/*
 * Translates a level's start, end and score into analytics manager calls under one padded name.
 * ProgressionStart stores the time that PostTime later subtracts, so it has to run before either
 * ending; each call returns the record so that calls can be chained.
 */
#include "services/AnalyticsLevel.h"

#include <algorithm>
#include <cctype>

namespace sizeway {

// The name is built from the LevelNumber_ member, not the moved-from parameter. This relies on
// LevelNumber_ being declared before _formattedLevelNumber.
AnalyticsLevel::AnalyticsLevel(std::string levelNumber, AnalyticsManager& analyticsManager,
                               const Time& clock)
    : _analyticsManager(analyticsManager),
      clock_(clock),
      LevelNumber_(std::move(levelNumber)),
      _formattedLevelNumber(FormatLevelNumber(LevelNumber_)) {}

std::string AnalyticsLevel::FormatLevelNumber(const std::string& levelNumber) {
    // A minus sign makes the text not all digits, so -3 becomes Level_-3 without padding. The
    // lambda takes unsigned char because std::isdigit is undefined for negative char values.
    const bool digits =
        !levelNumber.empty() && std::all_of(levelNumber.begin(), levelNumber.end(),
                                            [](unsigned char c) { return std::isdigit(c) != 0; });
    std::string number = levelNumber;
    if (digits && number.size() < 4) number.insert(0, 4 - number.size(), '0');
    return "Level_" + number;
}

ILevel& AnalyticsLevel::ProgressionStart() {
    _levelStartedDate = Now();
    _analyticsManager.LevelStarted(_formattedLevelNumber);
    return *this;
}

ILevel& AnalyticsLevel::ProgressionComplete() {
    _analyticsManager.LevelPassed(_formattedLevelNumber, 0);
    return PostTime();
}

ILevel& AnalyticsLevel::ProgressionFailed() {
    _analyticsManager.LevelFailed(_formattedLevelNumber, 0);
    return PostTime();
}

ILevel& AnalyticsLevel::PostTime() {
    // A start at 12.5 s and an end at 40 s report 27.5. With no start, the time counts from 0.
    _analyticsManager.CustomEvent("Time:" + _formattedLevelNumber, Now() - _levelStartedDate);
    return *this;
}

ILevel& AnalyticsLevel::Score(int score) {
    _analyticsManager.CustomEvent(_formattedLevelNumber, static_cast<float>(score));
    return *this;
}

}  // namespace sizeway
