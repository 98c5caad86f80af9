#pragma once

// The desktop front end: an SDL2 window with an OpenGL ES 3.0 context, vsync and a 60 frames per
// second target. Each loop turn feeds input to the scene, runs one frame with the real elapsed
// time and presents what the frame's render step drew.

#include <string>

namespace sizeway {

class Scene;

class SdlFrontEnd {
  public:
    SdlFrontEnd() = default;
    ~SdlFrontEnd();
    SdlFrontEnd(const SdlFrontEnd&) = delete;
    SdlFrontEnd& operator=(const SdlFrontEnd&) = delete;

    /// Opens the window; false with `error` set when no display or GL context is available.
    bool Open(int width, int height, std::string& error);
    /// Runs frames until the window closes or the scene asks to quit.
    void Run(Scene& scene);
    /// Closes the window (also done by the destructor).
    void Close();

  private:
    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
};

}  // namespace sizeway
