#pragma once

// Runs a scene without a window: every frame lasts the same real time, so a run with the same
// seed and input is the same run every time. Each frame, as the window does it:
//   1. the screen size goes to the InterfaceInput;
//   2. the run's beforeFrame hook (an automatic player) may queue pointer events;
//   3. the input dispatches them;
//   4. the scene runs one frame.
// The run ends after its frames, or when the scene asks to quit.

#include <functional>

#include "core/Math.h"

namespace sizeway {

class Scene;
class InterfaceInput;

/// How long a headless run lasts and who plays it.
struct HeadlessRun {
    /// Frames to run; -1: until the scene asks to quit.
    long frames = -1;
    /// Called each frame right before the input dispatches (may be empty).
    std::function<void(Scene&, InterfaceInput&)> beforeFrame;
};

class HeadlessFrontEnd {
  public:
    /// A portrait phone screen in pixels.
    static constexpr Vector2 kScreenSize{1080, 1920};

    explicit HeadlessFrontEnd(float frameTime = 1.0f / 60.0f, Vector2 screenSize = kScreenSize)
        : frameTime_(frameTime), screenSize_(screenSize) {}

    /// Runs frames as the header describes; returns the frames run.
    long Run(Scene& scene, InterfaceInput& input, const HeadlessRun& run);

  private:
    float frameTime_;
    Vector2 screenSize_;
};

}  // namespace sizeway
