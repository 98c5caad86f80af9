#pragma once

// A scene built in code and stepped with a fixed frame time, for component tests.

#include <gtest/gtest.h>

#include <memory>

#include "core/base/Log.h"
#include "core/base/Random.h"
#include "core/object/Scene.h"

namespace sizeway::testing {

class SceneFixture : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    SceneFixture() { Random::Seed(1); }
    // The scene goes before the test's own members, which its components may point at.
    void TearDown() override { owned_.reset(); }

    /// Runs `frames` frames of `delta` real seconds each.
    void Step(int frames = 1, float delta = kFrame) {
        for (int i = 0; i < frames; ++i) scene.RunFrame(delta);
    }
    /// Runs frames until `seconds` of real time have passed.
    void StepSeconds(float seconds, float delta = kFrame) {
        Step(static_cast<int>(seconds / delta + 0.5f), delta);
    }

    LogCapture log;

  private:
    std::unique_ptr<Scene> owned_ = std::make_unique<Scene>();

  protected:
    Scene& scene = *owned_;
};

}  // namespace sizeway::testing
