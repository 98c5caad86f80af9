#pragma once

#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

/// The bot's choices for one road part, set by the designer per part.
struct BotRoadSettings {
    SIZEWAY_DECLARE_RECORD(BotRoadSettings)

    /// Scale the bot aims for on this part at the easy difficulty.
    float easyLevelScaleFactor = 0;
    /// Scale the bot aims for at the normal difficulty.
    float normalLevelScaleFactor = 0;
    /// Scale the bot aims for at the hard difficulty.
    float hardLevelScaleFactor = 0;
    /// Below 0: the bot takes the scale at once; otherwise it glides there over its own time.
    float customScaleTime = 0;

    static void Describe(TypeBuilder<BotRoadSettings>& type);
};

}  // namespace sizeway
