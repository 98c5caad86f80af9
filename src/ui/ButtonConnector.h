#pragma once

// Connects a window's button by name: a click raises buttonClickedEvent, and every closing of
// the window (whichever control closed it) raises windowClosedEvent. The scene binds what both
// channels do.

#include <string>

#include "core/object/EventChannel.h"
#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

struct ButtonConnector {
    SIZEWAY_DECLARE_RECORD(ButtonConnector)

    /// Name of the button's scene object.
    std::string buttonName;
    /// Raised when the button is clicked.
    EventChannel<> buttonClickedEvent;
    /// Raised when the window that bound the button has closed.
    EventChannel<> windowClosedEvent;

    static void Describe(TypeBuilder<ButtonConnector>& type);
};

}  // namespace sizeway
