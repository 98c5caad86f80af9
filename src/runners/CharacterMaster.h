#pragma once

// A runner's body. Stand-in: holds only what race progress reads; the body's own behaviour comes
// with the runners subsystem.

#include "core/Reflection.h"

namespace sizeway {

class CharacterMaster : public Component {
  public:
    SIZEWAY_COMPONENT(CharacterMaster, Component)

    /// The runner's forward coordinate on its track.
    virtual float GetCurrentZ() const { return 0; }
};

}  // namespace sizeway
