/*
 * Binds the record's scale for each difficulty and its glide time to field names for reflection;
 * the values are plain data with no checks here.
 */
#include "track/BotRoadSettings.h"

#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(BotRoadSettings)

void BotRoadSettings::Describe(TypeBuilder<BotRoadSettings>& type) {
    type.Field("easyLevelScaleFactor", &BotRoadSettings::easyLevelScaleFactor);
    type.Field("normalLevelScaleFactor", &BotRoadSettings::normalLevelScaleFactor);
    type.Field("hardLevelScaleFactor", &BotRoadSettings::hardLevelScaleFactor);
    type.Field("customScaleTime", &BotRoadSettings::customScaleTime);
}

}  // namespace sizeway
