#pragma once

// The scene's clock. The front end reports each frame's real duration; the clock derives the
// scaled duration from the time scale. Headless runs report a fixed duration, so real time there
// advances with the frames and a run is reproducible.

#include <cstdint>

namespace sizeway {

class Time {
  public:
    /// Scaled duration of the current frame in seconds.
    float DeltaTime() const { return deltaTime_; }
    /// Real duration of the current frame in seconds.
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// Scaled seconds since the scene started.
    double SceneTime() const { return time_; }
    /// Real seconds since the application started.
    double RealtimeSinceStartup() const { return realtime_; }

    float TimeScale() const { return timeScale_; }
    /// Sets the global time scale; negative values are taken as 0.
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

    /// Scaled seconds between physics steps.
    float FixedDeltaTime() const { return fixedDeltaTime_; }
    /// Sets the physics step; values at or below 0 are ignored.
    void SetFixedDeltaTime(float step) {
        if (step > 0) fixedDeltaTime_ = step;
    }

    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int rate) { targetFrameRate_ = rate; }

    /// Longest frame the clock accepts; a longer one (a slow device, a stall) plays as this
    /// long, so the game slows down rather than let a runner move farther in one frame than it
    /// overlaps a thin obstacle or the finish (at 3 frames a second a runner passed through
    /// walls and the finish, and the race never ended).
    static constexpr float kMaximumDeltaTime = 0.1f;
    float MaximumDeltaTime() const { return maximumDeltaTime_; }

    uint64_t FrameCount() const { return frameCount_; }

    /// Starts a frame that lasted `unscaledDelta` real seconds. Called by the scene's frame.
    void BeginFrame(float unscaledDelta) {
        if (unscaledDelta < 0) unscaledDelta = 0;
        if (unscaledDelta > maximumDeltaTime_) unscaledDelta = maximumDeltaTime_;
        unscaledDeltaTime_ = unscaledDelta;
        deltaTime_ = unscaledDelta * timeScale_;
        realtime_ += unscaledDelta;
        time_ += deltaTime_;
        ++frameCount_;
    }

  private:
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double time_ = 0;
    double realtime_ = 0;
    float timeScale_ = 1;
    float fixedDeltaTime_ = 0.02f;
    float maximumDeltaTime_ = kMaximumDeltaTime;
    int targetFrameRate_ = -1;
    uint64_t frameCount_ = 0;
};

}  // namespace sizeway
