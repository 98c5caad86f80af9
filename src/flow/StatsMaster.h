#pragma once

// Race progress: while a race runs it reports, every frame, how much of its road each runner
// still has ahead and the forward gap between the bot and the player (bot minus player).
//
// Clear also stops the reporting: the race controller calls Run at every start but Stop only
// after a death, so without it every race that ends at the finish would leave one more routine
// reporting beside the next race's.

#include "core/reflect/ReflectionFwd.h"
#include "flow/UpdateProgressEvent.h"
#include "runners/CharacterMaster.h"
#include "track/ComplexRoadMaster.h"

namespace sizeway {

class StatsMaster : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(StatsMaster, Component)

    /// The player's share of its road still ahead.
    UpdateProgressEvent onUpdatePlayerProgress;
    /// The bot's share of its road still ahead.
    UpdateProgressEvent onUpdateBotProgress;
    /// Bot's forward coordinate minus the player's: positive while the bot leads.
    UpdateProgressEvent onUpdateDistanceBetweenPlayerAndBot;
    /// The two runners' bodies and roads.
    Handle<CharacterMaster> playerCharMaster;
    Handle<ComplexRoadMaster> playerRoadMaster;
    Handle<CharacterMaster> botCharMaster;
    Handle<ComplexRoadMaster> botRoadMaster;
    /// Set by Init when both player references, or both bot references, are assigned.
    bool _updateCharProgressStats = false;
    bool _updateBotProgressState = false;

    /// Notes which runners can be measured; the argument is not read.
    virtual void Init(int initCoins);
    /// Starts reporting; the first report is sent at once.
    virtual void Run();
    /// Stops every report routine.
    virtual void Stop();
    /// Tears the race down: stops every report routine.
    virtual void Clear();

    static void Describe(TypeBuilder<StatsMaster>& type);

  private:
    /// One report per frame until stopped.
    Routine UpdateProgress();
    /// Sends this frame's reports.
    void Report();
};

}  // namespace sizeway
