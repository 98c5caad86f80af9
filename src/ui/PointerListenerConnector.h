#pragma once

// Connects a window's pointer area (a PointerListener) by name: pointer down and up on it raise
// the two channels, which the scene binds.

#include <string>

#include "core/object/EventChannel.h"
#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

struct PointerListenerConnector {
    SIZEWAY_DECLARE_RECORD(PointerListenerConnector)

    /// Name of the pointer area's scene object.
    std::string pointerListenerName;
    /// Raised when a pointer goes down on the area.
    EventChannel<> onPointerDown;
    /// Raised when that pointer goes up.
    EventChannel<> onPointerUp;

    static void Describe(TypeBuilder<PointerListenerConnector>& type);
};

}  // namespace sizeway
