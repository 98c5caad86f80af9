#pragma once

// What the tutorial watches of the race: the channel raised when the player's runner dies, and
// that runner's scale. The game's controller provides both; the tutorial knows nothing more of it.

#include <optional>

#include "core/object/EventChannel.h"
#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

class TutorialRace : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(TutorialRace, Component)

    /// Raised when the player's runner died.
    virtual EventChannel<>& EndGameChannel() = 0;
    /// The player's runner's current scale; nothing when the game has no player runner.
    virtual std::optional<float> PlayerScale() const = 0;
};

}  // namespace sizeway
