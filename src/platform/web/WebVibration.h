#pragma once

// The page's vibration. navigator.vibrate is missing on every iPhone and refused in a frame of
// another origin, and before the person's first tap Chromium refuses it with a warning on the
// console; in all those cases no pulse is asked for and nothing else changes (the game's own
// visual feedback of the event still shows).

namespace sizeway {

class WebVibration {
  public:
    WebVibration() = delete;

    /// One pulse of `milliseconds` where the browser vibrates and the page may ask it to.
    static void Pulse(int milliseconds);
};

}  // namespace sizeway
