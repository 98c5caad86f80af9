#pragma once

// The game's bridge to analytics. Every level start, win and failure writes a log line
// ("SDK START LEVEL", "SDK LEVEL COMPLETE<coins>", "SDK LEVEL FAILED <coins>"); with sendStats on
// it also drives the SDK front's record of the level in play and sends a named event with the
// level number to the event service. The record follows the level in play: it is fetched for
// the current number at every level start, so each level is reported under its own name.

#include <string>

#include "core/reflect/ReflectionFwd.h"
#include "services/ILevel.h"
#include "services/QuorrinSDK.h"
#include "services/clients/EventServiceClient.h"
#include "track/LevelMaster.h"
#include "ui/GuiMaster.h"

namespace sizeway {

class AnalyticsAndStats : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(AnalyticsAndStats, Component)

    /// Source of the level's coin count.
    Handle<GuiMaster> guiMaster;
    /// Source of the level number.
    Handle<LevelMaster> levelMaster;
    /// Master switch: without it nothing is sent (the log lines are still written).
    bool sendStats = false;
    /// The front's record of the level in play.
    ILevel* _quorrinLevel = nullptr;
    /// The event service's shared client.
    EventServiceClient* _eventService = nullptr;
    std::string startLevelEventName = "start_level";
    std::string levelCompleteEventName = "level_complete";
    std::string levelFailedEventName = "level_failed";

    /// Fetches the record of `currentLevel` and opens the event service (with sendStats).
    virtual void Init(int currentLevel);
    /// A race started (also a restart).
    virtual void StartLevel();
    /// The player won; dropped when this race's outcome was already reported.
    virtual void LevelCompleted();
    /// The player lost or died; dropped when this race's outcome was already reported.
    virtual void LevelFailed();
    /// True once the outcome of the race in play has been reported (until the next start).
    bool IsOutcomeReported() const { return _outcomeReported; }
    /// Sends `eventName` with "level" = the level number in play.
    void SendLevelEvent(const std::string& eventName);

    static void Describe(TypeBuilder<AnalyticsAndStats>& type);

  private:
    /// Finds the SDK and opens the event service when not done yet; false without an SDK.
    bool Connect();
    int LevelCoins() const { return guiMaster ? guiMaster->GetLevelCoins() : 0; }
    /// The record, valid only while the SDK object lives.
    ILevel* Record() const;

    Handle<QuorrinSDK> _sdk;
    bool _toldNoSdk = false;
    bool _outcomeReported = false;
};

}  // namespace sizeway
