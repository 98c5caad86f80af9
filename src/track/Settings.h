#pragma once

// The designers' tuning values, one object that every reader refers to. Nothing writes to it
// while the game runs.

#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

class Settings : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(Settings, Component)

    /// Base forward speed of a runner.
    float boardSpeed = 0;
    /// Factor of the speed-from-scale rule.
    float speedScaleRatio = 0;
    /// Gap (bot minus player) above which the bot gets easier.
    float distanceToEasierBot = 20;
    /// Gap below which the bot gets harder.
    float distanceToHarderBot = -20;
    /// The designers' haptics switch, applied at start-up under the player's stored one.
    bool useHaptic = true;

    static void Describe(TypeBuilder<Settings>& type);
};

}  // namespace sizeway
