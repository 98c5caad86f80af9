/*
 * Turns a race event into a pulse length and hands it to the installed callback, unless a check
 * drops the request first.
 */
#include "runners/HapticMaster.h"

namespace sizeway {

int HapticMaster::PulseMilliseconds(HapticEvent event) {
    switch (event) {
        case HapticEvent::Strike:
            return 20;
        case HapticEvent::Knock:
            return 40;
        case HapticEvent::Win:
        case HapticEvent::Hat:
            return 60;
        case HapticEvent::Pickup:
        case HapticEvent::Finish:
        default:
            return 0;
    }
}

void HapticMaster::Haptic(HapticEvent event, double realSeconds) {
    const int milliseconds = PulseMilliseconds(event);
    if (!useHaptic || milliseconds <= 0 || !pulse) return;
    // A dropped request leaves lastPulse_ unchanged: requests at 0, 0.2 and 0.3 s pulse at 0 and
    // 0.3.
    if (realSeconds - lastPulse_ < kMinimumGap) return;
    lastPulse_ = realSeconds;
    pulse(milliseconds);
}

}  // namespace sizeway
