#pragma once

// The desktop front end: an SDL2 window with an OpenGL ES 3.0 context, vsync and a 60 frames per
// second target. Each loop turn:
//   1. window events: the mouse's left button and SDL finger events become pointer events of
//      the InterfaceInput (see PointerMapping for positions and ids); Escape or closing the
//      window ends the run;
//   2. the screen size (drawable pixels) goes to the InterfaceInput; the run's beforeFrame hook
//      (an automatic player) may queue its own pointer events; then the input dispatches;
//   3. the scene runs one frame; its render step draws through the GlRenderer;
//   4. after the last frame of a limited run, the picture is saved when asked;
//   5. the frame is presented.

#include <functional>
#include <memory>
#include <string>

#include "platform/sdl/PointerMapping.h"

namespace sizeway {

class Scene;
class InterfaceInput;
class GlRenderer;

/// How long a window run lasts and what it leaves behind.
struct WindowRun {
    /// Frames to run; -1: until the window closes. A limited run gives every frame 1/60 s, so
    /// that it plays the same as a headless run.
    long frames = -1;
    /// Where the last frame is saved as PNG ("" for nowhere).
    std::string screenshot;
    /// Called each turn right before the input dispatches, so an automatic player can press and
    /// drag through the same pointer events as a person (may be empty).
    std::function<void(Scene&, InterfaceInput&)> beforeFrame;
};

class SdlFrontEnd {
  public:
    SdlFrontEnd();
    ~SdlFrontEnd();
    SdlFrontEnd(const SdlFrontEnd&) = delete;
    SdlFrontEnd& operator=(const SdlFrontEnd&) = delete;

    /// Opens the window and the renderer; false with `error` set when no display, GL context
    /// or shader is available.
    bool Open(int width, int height, std::string& error);
    /// A problem that does not stop the game (the font could not be read), or "".
    const std::string& Warning() const { return warning_; }
    /// Runs frames as the header describes; false with `error` set when the picture could not
    /// be saved.
    bool Run(Scene& scene, InterfaceInput& input, const WindowRun& run, std::string& error);
    /// Closes the renderer and the window (also done by the destructor).
    void Close();

  private:
    /// Handles one window event; false when it ends the run.
    bool HandleEvent(const void* event, InterfaceInput& input);
    void UpdateSizes(InterfaceInput& input);
    void Render(Scene& scene);
    bool SaveScreenshot(const std::string& path, std::string& error);

    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    std::unique_ptr<GlRenderer> renderer_;
    PointerMapping pointers_;
    std::string warning_;
    bool mouseDown_ = false;
};

}  // namespace sizeway
