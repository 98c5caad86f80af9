#pragma once

// Runs a scene without a window: every frame lasts the same real time, so a run with the same
// seed and input is the same run every time.

namespace sizeway {

class Scene;

class HeadlessFrontEnd {
  public:
    explicit HeadlessFrontEnd(float frameTime = 1.0f / 60.0f) : frameTime_(frameTime) {}

    /// Runs `frames` frames (-1: until the scene asks to quit); returns the frames run.
    long Run(Scene& scene, long frames);

  private:
    float frameTime_;
};

}  // namespace sizeway
