#pragma once

// A hidden tap counter: enough taps open the debug tools through onStartDebug. The count never
// resets, so every tap after the threshold raises the channel again.

#include "core/object/EventChannel.h"
#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

class DebugMaster : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(DebugMaster, Component)

    /// Taps so far.
    int count = 0;
    /// Taps from which onStartDebug is raised.
    int activateCount = 10;
    /// Raised by every tap from the activateCount-th on.
    EventChannel<> onStartDebug;

    /// Counts one tap; raises onStartDebug once the count reaches activateCount.
    void IncreaseCount() {
        ++count;
        if (count >= activateCount) onStartDebug.Raise();
    }

    static void Describe(TypeBuilder<DebugMaster>& type);
};

}  // namespace sizeway
