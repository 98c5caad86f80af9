#pragma once

// A clip an animator can play: its name and length, for code that waits for an animation.

#include <string>

namespace sizeway {

struct AnimationClip {
    std::string name;
    /// Seconds at playback speed 1.
    float length = 0;
};

}  // namespace sizeway
