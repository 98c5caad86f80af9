#pragma once

// The one entry of the window module (sizeway-window.so): the program looks it up by name after
// loading the module, so it has C linkage and a fixed name. A program that links the desktop
// front end in (the tests) finds it without loading anything.

namespace sizeway {
class FrontEnd;
}

/// A new desktop front end of `width` × `height` window units, not yet open; the caller owns it.
extern "C" sizeway::FrontEnd* SizewayMakeWindowFrontEnd(int width, int height);

/// The name the program looks the entry up by.
inline constexpr const char* kSizewayWindowEntry = "SizewayMakeWindowFrontEnd";
