#pragma once

// Runs a scene without a window: every frame lasts the same time, so a run with the same seed
// and input is the same run every time. Nothing is drawn and no person gives input; an
// automatic player acts through the run's frame hook. The run ends after its frames, or when
// the scene asks to quit.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/FrontEnd.h"

namespace sizeway {

class HeadlessFrontEnd : public FrontEnd {
  public:
    /// A portrait phone screen in pixels.
    static constexpr Vector2 kScreenSize{1080, 1920};

    explicit HeadlessFrontEnd(float frameTime = 1.0f / 60.0f, Vector2 screenSize = kScreenSize)
        : frameTime_(frameTime), screenSize_(screenSize) {}

    /// Always succeeds.
    bool Open(std::string& error) override;
    /// Always "".
    const std::string& Warning() const override { return warning_; }
    /// Calls `turn` until it returns false; always true.
    bool Run(std::function<bool()> turn) override;
    /// Nothing arrives; always true.
    bool PollEvents(InterfaceInput& input) override;
    /// The screen size given at construction.
    Vector2 DrawableSize() const override { return screenSize_; }
    /// The screen stands for a phone kPhonePoints across: 3 for the default screen.
    float PixelRatio() const override;
    /// Points across the short side of the phone a headless screen stands for.
    static constexpr float kPhonePoints = 360;
    /// The frame time given at construction.
    float FrameTime() override { return frameTime_; }
    /// The desktop's per-user data directory.
    std::filesystem::path DataDirectory() const override;
    /// Draws nothing.
    void Draw(Scene& scene) override;
    /// There is no picture: false with `error` set.
    bool SaveScreenshot(const std::string& path, std::string& error) override;
    /// Nothing to show; does not wait.
    void Present(const Scene& scene) override;
    void Close() override {}
    /// Mixes the frame's sound to the sink (StreamAudio) or into memory (CaptureAudio); with
    /// neither, the mixer still advances, so sounds end as they would on a device.
    void PlayAudio(AudioMixer& mixer, float seconds) override;

    /// Keeps the mix of every later frame (interleaved stereo at kAudioSampleRate).
    void CaptureAudio(bool capture) { captureAudio_ = capture; }
    /// Receives `frames` frames of interleaved stereo at kAudioSampleRate.
    using AudioSink = std::function<void(const float* samples, std::size_t frames)>;
    /// Hands the mix of every later frame to `sink` block by block as it is made, instead of
    /// keeping it: a run of any length then holds one block of sound. An empty sink stops it.
    void StreamAudio(AudioSink sink) { sink_ = std::move(sink); }
    bool HearsSound() const override { return captureAudio_ || sink_; }
    /// The mix kept so far.
    const std::vector<float>& CapturedAudio() const { return audio_; }

  private:
    float frameTime_;
    Vector2 screenSize_;
    std::string warning_;
    bool captureAudio_ = false;
    AudioSink sink_;
    std::vector<float> audio_;
    double pendingFrames_ = 0;
};

}  // namespace sizeway
