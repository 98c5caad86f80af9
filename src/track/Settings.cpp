/*
 * Lists the tuning fields for the reflection system, each under its member's own name; the default
 * values stay in the header.
 */
#include "track/Settings.h"

#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(Settings)

void Settings::Describe(TypeBuilder<Settings>& type) {
    type.Field("boardSpeed", &Settings::boardSpeed);
    type.Field("speedScaleRatio", &Settings::speedScaleRatio);
    type.Field("distanceToEasierBot", &Settings::distanceToEasierBot);
    type.Field("distanceToHarderBot", &Settings::distanceToHarderBot);
    type.Field("useHaptic", &Settings::useHaptic);
}

}  // namespace sizeway
