#pragma once

// What a front end draws a frame with. One frame: Begin, DrawScene, DrawInterface, End, in that
// order, from the scene's render step; ReadPixels after End and before the frame is presented.
// The GLES3 back end (GlRenderer) serves the desktop window and, later, WebGL2.

#include <cstdint>
#include <vector>

namespace sizeway {

class Scene;

class Renderer {
  public:
    virtual ~Renderer() = default;

    /// Starts a frame on a drawable of `width` × `height` pixels, cleared to the sky colour.
    virtual void Begin(int width, int height) = 0;
    /// Draws the 3D view as the scene's main camera sees it (nothing without a camera).
    virtual void DrawScene(const Scene& scene) = 0;
    /// Draws every active canvas over the 3D view.
    virtual void DrawInterface(const Scene& scene) = 0;
    /// Finishes the frame.
    virtual void End() = 0;
    /// The finished frame as RGBA bytes, rows from the bottom; false when it cannot be read.
    virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
};

}  // namespace sizeway
