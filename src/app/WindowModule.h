#pragma once

// Where the desktop window comes from. The window (SDL2, OpenGL ES 3, the renderer) is a shared
// module of its own, sizeway-window.so next to the program, loaded only when a window is asked
// for: a headless run then neither links nor loads SDL, GL or the display and sound libraries,
// and starts in a fraction of the time. A program that has the desktop front end linked in (the
// tests) uses that one and loads nothing.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/FrontEnd.h"

namespace sizeway {

class WindowModule {
  public:
    /// The module's file: sizeway-window.so in the running program's folder.
    static std::filesystem::path Path();
    /// A desktop front end of `width` × `height` window units, not yet open; null with `error`
    /// set (one line: the module's path and why it could not be loaded) when there is none. The
    /// module, once loaded, stays for the rest of the process.
    static std::unique_ptr<FrontEnd> MakeFrontEnd(int width, int height, std::string& error);
};

}  // namespace sizeway
