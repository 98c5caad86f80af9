#pragma once

// The global haptics switch. A request for a pulse produces none on the desktop and headless
// front ends, which have no vibration to drive; the flag is kept for a front end that has one.

namespace sizeway {

class HapticMaster {
  public:
    HapticMaster() = delete;

    /// False until the game's start-up copies the Settings value in.
    static inline bool useHaptic = false;

    /// Stores the flag.
    static void Init(bool initUseHaptic) { useHaptic = initUseHaptic; }
    /// Requests one haptic pulse; produces none here.
    static void Haptic() {}
};

}  // namespace sizeway
