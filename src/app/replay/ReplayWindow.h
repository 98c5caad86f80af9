#pragma once

// The window a replay is watched in: the desktop front end, except that the pointer events of
// the person at the window never reach the game (the recording's do), and the keys it answers
// (' ' pauses and goes on, '.' steps one frame) are kept for the playback to read.

#include <memory>
#include <string>

#include "platform/FrontEnd.h"

namespace sizeway {

class ReplayWindow : public FrontEnd {
  public:
    /// Shows the playback of `scene` in `window` (not yet open), which it owns.
    ReplayWindow(std::unique_ptr<FrontEnd> window, Scene& scene);

    bool Open(std::string& error) override { return window_->Open(error); }
    const std::string& Warning() const override { return window_->Warning(); }
    bool Run(std::function<bool()> turn) override { return window_->Run(std::move(turn)); }
    /// Reads the window's events into an input of its own, which nothing dispatches; false
    /// when the window is closed (or Escape pressed).
    bool PollEvents(InterfaceInput& input) override;
    Vector2 DrawableSize() const override { return window_->DrawableSize(); }
    Rect SafeArea() const override { return window_->SafeArea(); }
    float PixelRatio() const override { return window_->PixelRatio(); }
    float FrameTime() override { return window_->FrameTime(); }
    std::filesystem::path DataDirectory() const override { return window_->DataDirectory(); }
    void Draw(Scene& scene) override { window_->Draw(scene); }
    bool SaveScreenshot(const std::string& path, std::string& error) override {
        return window_->SaveScreenshot(path, error);
    }
    void Present(const Scene& scene) override { window_->Present(scene); }
    void PlayAudio(AudioMixer& mixer, float seconds) override {
        window_->PlayAudio(mixer, seconds);
    }
    bool HearsSound() const override { return window_->HearsSound(); }
    std::string TakeKeys() override { return window_->TakeKeys(); }
    void Close() override { window_->Close(); }

  private:
    std::unique_ptr<FrontEnd> window_;
    Scene& scene_;
};

}  // namespace sizeway
