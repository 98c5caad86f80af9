#pragma once

// The global haptics switch and what each event of a race feels like. A pulse marks a moment the
// player should feel, never a stream: a blow or a drop that fells the runner, a brick wall broken
// through, a win, a hat unlocked. Coins and keys do not pulse (a level holds dozens, and a pulse
// each would be noise), nor does reaching the finish, which the win that follows marks. At most
// four pulses a second reach the device whatever asks: a request sooner than kMinimumGap after the
// last pulse is dropped. Every event keeps its own visual feedback, so a device without vibration
// (desktop, headless, an iPhone's browser) loses nothing but the pulse.

#include <cstdint>
#include <functional>
#include <limits>

namespace sizeway {

/// A moment of the race that may be felt.
enum class HapticEvent : uint8_t {
    Pickup,  ///< a coin or a key collected
    Strike,  ///< a brick wall broken through
    Knock,   ///< the runner felled: knocked down, back or aside, or dropped into a hole
    Finish,  ///< the finish reached
    Win,     ///< the race won
    Hat,     ///< a hat unlocked, as its picture comes up
};

class HapticMaster {
  public:
    HapticMaster() = delete;

    /// Real seconds a pulse must follow the last one by: at most four a second.
    static constexpr double kMinimumGap = 0.25;

    /// False until the game's start-up copies the Settings value in.
    static inline bool useHaptic = false;

    /// Stores the flag and forgets the last pulse (a new game may pulse at once).
    static void Init(bool initUseHaptic) {
        useHaptic = initUseHaptic;
        lastPulse_ = -std::numeric_limits<double>::infinity();
    }
    /// Milliseconds of vibration `event` asks for; 0: none.
    static int PulseMilliseconds(HapticEvent event);
    /// Requests the pulse of `event` at `realSeconds` (real time since start-up): produced only
    /// while `useHaptic` is on, the event has a pulse, one is installed, and the last pulse is
    /// at least kMinimumGap ago.
    static void Haptic(HapticEvent event, double realSeconds);
    /// What produces one pulse of the given milliseconds; empty where the device has no
    /// vibration.
    static inline std::function<void(int milliseconds)> pulse;

  private:
    static inline double lastPulse_ = -std::numeric_limits<double>::infinity();
};

}  // namespace sizeway
