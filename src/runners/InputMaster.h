#pragma once

// The drag input. Stand-in: holds only the channel the game controller uses; the input's own
// behaviour comes with the runners subsystem.

#include "core/Reflection.h"
#include "runners/DragPosChangedEvent.h"

namespace sizeway {

class InputMaster : public Component {
  public:
    SIZEWAY_COMPONENT(InputMaster, Component)

    /// Raised with the drag value in [-1, 1].
    DragPosChangedEvent onDragPosChanged;

    static void Describe(TypeBuilder<InputMaster>& type) {
        type.Field("onDragPosChanged", &InputMaster::onDragPosChanged);
    }
};

}  // namespace sizeway
