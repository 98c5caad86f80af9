/*
 * Translates reports into calls on the progression client. Level, custom and opt-in reports take
 * the client from Ready, which withholds it until Initialize has run. The two launch reports use
 * the client directly and depend on the preferences store instead, where they keep their state
 * between runs.
 */
#include "services/EventAnalyticsManager.h"

#include "core/base/Saturating.h"

namespace sizeway {

void EventAnalyticsManager::Initialize() {
    if (IsInitialized()) return;
    if (clients_.progression) clients_.progression->Initialize();
    SetIsInitialized(true);
}

ProgressionServiceClient* EventAnalyticsManager::Ready() const {
    // Null covers both an adapter not yet initialised and an absent client, so callers need a
    // single test.
    return IsInitialized() ? clients_.progression.get() : nullptr;
}

void EventAnalyticsManager::ApplicationInstalled() {
    // An absent key reads as 1, so the first run passes; the 0 stored below stops later runs.
    if (!preferences_ || preferences_->GetInt(kFirstLaunchKey, 1) != 1) return;
    if (clients_.progression) clients_.progression->CustomEvent("FirstAppLaunch", std::nullopt);
    preferences_->SetInt(kFirstLaunchKey, 0);
}

void EventAnalyticsManager::ApplicationSession() {
    if (!preferences_) return;
    // Held at the largest int: a counter at its end stays there rather than wrapping negative.
    const int sessions = SaturatingAdd(preferences_->GetInt(kSessionCountKey, 0), 1);
    // The new count is sent, then stored: a stored 4 sends 5 and leaves 5, and a first launch
    // sends 1.
    if (clients_.progression)
        clients_.progression->CustomEvent("AppLaunch", static_cast<float>(sessions));
    preferences_->SetInt(kSessionCountKey, sessions);
}

void EventAnalyticsManager::SendAttResult(const std::string& eventName) {
    if (auto* client = Ready()) client->CustomEvent("att_optin", eventName == "true" ? 1.0f : 0.0f);
}

void EventAnalyticsManager::LevelStarted(const std::string& levelName) {
    if (auto* client = Ready()) client->ProgressionEvent(ProgressionStatus::Start, levelName, {});
}

void EventAnalyticsManager::LevelPassed(const std::string& levelName, int score) {
    if (auto* client = Ready())
        client->ProgressionEvent(ProgressionStatus::Complete, levelName, score);
}

void EventAnalyticsManager::LevelFailed(const std::string& levelName, int score) {
    if (auto* client = Ready()) client->ProgressionEvent(ProgressionStatus::Fail, levelName, score);
}

void EventAnalyticsManager::CustomEvent(const std::string& eventName) {
    // The empty optional marks an event without a value, which differs from sending the value 0.
    if (auto* client = Ready()) client->CustomEvent(eventName, std::nullopt);
}

void EventAnalyticsManager::CustomEvent(const std::string& eventName, float eventValue) {
    if (auto* client = Ready()) client->CustomEvent(eventName, eventValue);
}

}  // namespace sizeway
