/*
 * Turns level starts, wins and failures into log lines and, with sendStats on, into progression
 * reports and named events. The sending paths go through Connect, which finds the SDK on demand,
 * so StartLevel also works without an earlier Init. StartLevel clears the outcome flag; the first
 * outcome after it sets the flag, and further ones are dropped until the next start.
 */
#include "services/AnalyticsAndStats.h"

#include "core/base/Log.h"
#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(AnalyticsAndStats)

void AnalyticsAndStats::Describe(TypeBuilder<AnalyticsAndStats>& type) {
    type.Field("guiMaster", &AnalyticsAndStats::guiMaster);
    type.Field("levelMaster", &AnalyticsAndStats::levelMaster);
    type.Field("sendStats", &AnalyticsAndStats::sendStats);
    type.Field("startLevelEventName", &AnalyticsAndStats::startLevelEventName);
    type.Field("levelCompleteEventName", &AnalyticsAndStats::levelCompleteEventName);
    type.Field("levelFailedEventName", &AnalyticsAndStats::levelFailedEventName);
    type.Operation("Init", &AnalyticsAndStats::Init);
    type.Operation("StartLevel", &AnalyticsAndStats::StartLevel);
    type.Operation("LevelCompleted", &AnalyticsAndStats::LevelCompleted);
    type.Operation("LevelFailed", &AnalyticsAndStats::LevelFailed);
}

bool AnalyticsAndStats::Connect() {
    if (_sdk) return true;
    _sdk = QuorrinSDK::Live();
    if (!_sdk) {
        // Both pointers were obtained through the SDK object, so they are dropped together with
        // it.
        _quorrinLevel = nullptr;
        _eventService = nullptr;
        // The flag is never reset, so a scene without the SDK gets this line once per component,
        // not at every report.
        if (!_toldNoSdk)
            Log::Write("AnalyticsAndStats on " + GetGameObject().Name() +
                       ": sendStats is on but the scene has no QuorrinSDK object; nothing is sent");
        _toldNoSdk = true;
        return false;
    }
    _eventService = _sdk->clients.events.get();
    // A missing event client still counts as connected: the level record goes on reporting, and
    // SendLevelEvent returns early.
    if (!_eventService) return true;
    _eventService->SetLogging(true);
    _eventService->Initialize(EventServiceClient::ApiKey());
    return true;
}

ILevel* AnalyticsAndStats::Record() const {
    return _sdk ? _quorrinLevel : nullptr;
}

void AnalyticsAndStats::Init(int currentLevel) {
    if (!sendStats || !Connect()) return;
    _quorrinLevel = &QuorrinSDK::Analytics()->GetLevel(currentLevel);
}

void AnalyticsAndStats::StartLevel() {
    _outcomeReported = false;
    Log::Write("SDK START LEVEL");
    if (!sendStats || !Connect()) return;
    // Without a levelMaster the record fetched by Init or an earlier start stays in use.
    if (levelMaster)
        _quorrinLevel = &QuorrinSDK::Analytics()->GetLevel(levelMaster->GetCurrentLevelNumber());
    if (auto* level = Record()) level->ProgressionStart();
    SendLevelEvent(startLevelEventName);
}

void AnalyticsAndStats::LevelCompleted() {
    if (_outcomeReported) return;
    // Set before the sendStats test, so an outcome counts as reported even when it is only logged.
    _outcomeReported = true;
    const int coins = LevelCoins();
    Log::Write("SDK LEVEL COMPLETE" + std::to_string(coins));
    if (!sendStats || !Connect()) return;
    // ProgressionComplete itself reports score 0 and the time; the coins follow as a separate
    // report through Score.
    if (auto* level = Record()) level->ProgressionComplete().Score(coins);
    SendLevelEvent(levelCompleteEventName);
}

void AnalyticsAndStats::LevelFailed() {
    if (_outcomeReported) return;
    _outcomeReported = true;
    const int coins = LevelCoins();
    Log::Write("SDK LEVEL FAILED " + std::to_string(coins));
    if (!sendStats || !Connect()) return;
    if (auto* level = Record()) level->ProgressionFailed().Score(coins);
    SendLevelEvent(levelFailedEventName);
}

void AnalyticsAndStats::SendLevelEvent(const std::string& eventName) {
    if (!_sdk || !_eventService || !levelMaster) return;
    _eventService->LogEvent(eventName, {{"level", levelMaster->GetCurrentLevelNumber()}});
}

}  // namespace sizeway
