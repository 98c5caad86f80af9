#pragma once

// The scale camera. Stand-in: holds only the operations the game controller uses; the camera's
// own behaviour comes with the runners subsystem.

#include "core/Reflection.h"

namespace sizeway {

class CameraMaster : public Component {
  public:
    SIZEWAY_COMPONENT(CameraMaster, Component)

    /// Back to the start position.
    virtual void Clear() {}
    /// Follows a drag value in [-1, 1].
    virtual void ChangeScale(float newScale) { (void)newScale; }
};

}  // namespace sizeway
