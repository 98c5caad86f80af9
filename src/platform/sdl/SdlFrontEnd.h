#pragma once

// The desktop front end: an SDL2 window with an OpenGL ES 3.0 context, vsync and the scene's
// target frame rate. Window events: the mouse's left button and SDL finger events become
// pointer events of the InterfaceInput (see PointerMapping for positions and ids); Escape or
// closing the window ends the run. The scene's render step draws through the GlRenderer.
// The sound device opens once the first frame is on the screen: finding it can take a tenth of
// a second (longer where there is no sound server), which the first picture need not wait for.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/FrontEnd.h"
#include "platform/sdl/PointerMapping.h"
#include "platform/sdl/SdlAudioDevice.h"

namespace sizeway {

class GlRenderer;

class SdlFrontEnd : public FrontEnd {
  public:
    /// The window's size when none is asked for (0 × 0), before it is fitted to the display.
    static constexpr int kDefaultWidth = 720;
    static constexpr int kDefaultHeight = 1280;

    /// A window of `width` × `height` window units, opened by Open; 0 × 0: the default size,
    /// fitted to the display.
    explicit SdlFrontEnd(int width = 0, int height = 0);
    ~SdlFrontEnd() override;
    SdlFrontEnd(const SdlFrontEnd&) = delete;
    SdlFrontEnd& operator=(const SdlFrontEnd&) = delete;

    /// Opens the window and the renderer; false with `error` set when no display, GL context
    /// or shader is available.
    bool Open(std::string& error) override;
    const std::string& Warning() const override { return warning_; }
    /// Calls `turn` until it returns false; always true.
    bool Run(std::function<bool()> turn) override;
    /// Handles the window events that arrived; false on Escape or when the window closes.
    bool PollEvents(InterfaceInput& input) override;
    Vector2 DrawableSize() const override { return pointers_.DrawableSize(); }
    float PixelRatio() const override { return pointers_.PixelRatio(); }
    float FrameTime() override;
    /// The desktop's per-user data directory.
    std::filesystem::path DataDirectory() const override;
    void Draw(Scene& scene) override;
    bool SaveScreenshot(const std::string& path, std::string& error) override;
    /// Swaps the window's buffers; without vsync, waits out the rest of the frame.
    void Present(const Scene& scene) override;
    /// Closes the renderer and the window.
    void Close() override;
    /// Space and '.' as typed since the last call (for a replay's playback).
    std::string TakeKeys() override;
    /// GL draw calls and uniform calls of the last frame drawn (0 before the first).
    int DrawCalls() const;
    int UniformCalls() const;
    /// Queues the frame's sound on the audio device (mixed and dropped without one). The first
    /// call after a frame was presented opens the device; a device that cannot be had is said
    /// in one line on standard error, and the game plays silent.
    void PlayAudio(AudioMixer& mixer, float seconds) override;

  private:
    void FitDefaultSize();
    /// Handles one window event; false when it ends the run.
    bool HandleEvent(const void* event, InterfaceInput& input);
    /// Passes a left-button press, release or drag on to the interface as the mouse pointer.
    void HandleMouse(const void* event, InterfaceInput& input);
    /// Passes a finger's touch, move or lift on to the interface as that finger's pointer.
    void HandleFinger(const void* event, InterfaceInput& input);
    void UpdateSizes(InterfaceInput& input);

    int width_;
    int height_;
    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    std::unique_ptr<GlRenderer> renderer_;
    PointerMapping pointers_;
    SdlAudioDevice audio_;
    bool audioTried_ = false;
    std::string warning_;
    std::string keys_;
    bool mouseDown_ = false;
    bool presented_ = false;
    uint64_t lastTick_ = 0;   // performance counter at the previous FrameTime
    uint64_t frameTick_ = 0;  // performance counter at the start of this frame
};

}  // namespace sizeway
