#pragma once

// The restart window. Besides the level's counts it says why the race was lost: the obstacle
// that knocked the player's runner out, in that obstacle's own colour and words, and the gesture
// that passes it, taken from the road part kind table (track/RoadPartKind.h) so that a new kind
// brings its own sentence. A race lost at the finish says the bot was first.

#include <optional>
#include <string>

#include "core/base/Math.h"
#include "core/reflect/ReflectionFwd.h"
#include "runners/HumanPlayer.h"
#include "ui/WindowBase.h"

namespace sizeway {

class RestartWindow : public WindowBase {
  public:
    SIZEWAY_DECLARE_COMPONENT(RestartWindow, WindowBase)

    /// The player's runner, whose body keeps what knocked it out; optional (without it the
    /// window names no cause).
    Handle<HumanPlayer> humanPlayer;
    /// Names of the title's and the cause's text elements in the visual object.
    std::string titleFieldName = "Title";
    std::string causeFieldName = "CauseField";
    /// The title after a knock-out or a fall, and after a race lost at the finish.
    std::string knockedOutTitle = "Knocked out!";
    std::string lostTitle = "So close!";

    /// The cause as the window says it; empty without humanPlayer or its body.
    std::string CauseSentence() const;
    /// The colour of the obstacle in CauseSentence.
    Color CauseColour() const;
    /// "#rrggbb" as an opaque colour; white for anything else.
    static Color ParseColour(const std::string& hex);

    /// Base binding, then the title and the cause.
    void InitContextData() override;

    static void Describe(TypeBuilder<RestartWindow>& type);

  private:
    /// What ended the race: the knock-out's part with the scale it met, the finish for a race
    /// lost there, the open road for a runner that fell without a part; none without a body.
    std::optional<CharacterMaster::KnockOut> Cause() const;
    const CharacterMaster* Body() const;
};

}  // namespace sizeway
