/*
 * Looks a level's record up by the decimal text of its number, one record after another, and adds
 * a missing one at the end.
 */
#include "services/Quorrin/FenlowSDK/Analytics/AnalyticsManager.h"

#include <string>

namespace sizeway::Quorrin::FenlowSDK::Analytics {

ILevel& AnalyticsManager::GetLevel(int levelNumber) {
    const std::string number = std::to_string(levelNumber);
    for (const std::unique_ptr<Level>& level : _analyticsLevels) {
        if (level->LevelNumber() == number) return *level;
    }
    // The vector holds pointers, so references returned earlier stay valid when it grows.
    _analyticsLevels.push_back(std::make_unique<Level>(number, internal_, clock_));
    return *_analyticsLevels.back();
}

}  // namespace sizeway::Quorrin::FenlowSDK::Analytics
