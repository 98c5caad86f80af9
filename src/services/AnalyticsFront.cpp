/*
 * Level records are matched by decimal text and held by pointer, so a returned reference stays
 * valid when the vector grows.
 */
#include "services/AnalyticsFront.h"

#include <string>

namespace sizeway {

ILevel& AnalyticsFront::GetLevel(int levelNumber) {
    const std::string number = std::to_string(levelNumber);
    for (const std::unique_ptr<AnalyticsLevel>& level : _analyticsLevels) {
        if (level->LevelNumber() == number) return *level;
    }
    _analyticsLevels.push_back(std::make_unique<AnalyticsLevel>(number, internal_, clock_));
    return *_analyticsLevels.back();
}

}  // namespace sizeway
