#pragma once

// The global haptics switch. A request for a pulse produces none on the desktop and headless
// front ends, which have no vibration to drive; a front end that has one (a phone's browser)
// installs its pulse.

#include <functional>

namespace sizeway {

class HapticMaster {
  public:
    HapticMaster() = delete;

    /// False until the game's start-up copies the Settings value in.
    static inline bool useHaptic = false;

    /// Stores the flag.
    static void Init(bool initUseHaptic) { useHaptic = initUseHaptic; }
    /// Requests one haptic pulse: produced only while `useHaptic` is on and a pulse is installed.
    static void Haptic() {
        if (useHaptic && pulse) pulse();
    }
    /// What produces one pulse; empty where the device has no vibration.
    static inline std::function<void()> pulse;
};

}  // namespace sizeway
