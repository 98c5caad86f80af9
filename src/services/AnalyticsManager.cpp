/*
 * Fans each report out to a list of adapters through ForEach. The constructor lists its own
 * progression adapter first, and Initialize appends the attribution component if the scene has
 * one. Reports made before Initialize therefore reach only the adapters listed by then. Activation
 * of the social app bypasses the list and goes straight to its client.
 */
#include "services/AnalyticsManager.h"

#include "core/base/Log.h"
#include "core/object/Scene.h"

namespace sizeway {

AnalyticsManager::AnalyticsManager(AnalyticsClients& clients, Preferences* preferences)
    : clients_(clients),
      eventAnalytics_(std::make_unique<EventAnalyticsManager>(clients, preferences)) {
    // The empty handle marks an adapter owned by this manager, which ForEach does not test for
    // destruction.
    _analyticsManagers.push_back({eventAnalytics_.get(), nullptr});
}

void AnalyticsManager::AddAdapter(AttributionManager& adapter) {
    // The client is set before the adapter is listed, so it is in place when Initialize reaches
    // the adapter.
    adapter.SetClient(clients_.attribution.get());
    _analyticsManagers.push_back({&adapter, Handle<AttributionManager>(&adapter)});
}

void AnalyticsManager::ForEach(const std::function<void(IAnalyticsManager&)>& report) {
    for (const Adapter& entry : _analyticsManagers) {
        // A handle that was set but no longer resolves means a destroyed component, whose raw
        // adapter pointer must not be used. Testing the handle alone would also skip the
        // progression adapter, whose handle was never set.
        if (entry.component.Life() && !entry.component) continue;
        report(*entry.adapter);
    }
}

void AnalyticsManager::Initialize(Scene& scene) {
    GameObject* carrier = scene.Find(kAttributionObjectName, true);
    AttributionManager* attribution =
        carrier ? carrier->GetComponent<AttributionManager>() : nullptr;
    // The adapter is added before the loop so that it is initialised with the rest. The launch
    // reports come after the loop because the attribution client has to be started before events
    // are sent through it.
    if (attribution) AddAdapter(*attribution);
    ForEach([](IAnalyticsManager& a) { a.Initialize(); });
    ApplicationInstalled();
    ApplicationSession();
    ActivateSocialApp();
}

void AnalyticsManager::ActivateSocialApp() {
    SocialAppEventsClient* social = clients_.social.get();
    if (!social) return;
    if (social->IsInitialized()) {
        social->ActivateApp();
        return;
    }
    // Activation waits for the result of the initialisation. The callback captures the client
    // pointer and not this manager, so the client must still exist when it runs.
    social->Initialize([social](bool succeeded) {
        if (succeeded)
            social->ActivateApp();
        else
            Log::Write("Social app events: initialisation failed");
    });
}

void AnalyticsManager::InterstitialShowed(const std::string& impressionData) {
    ForEach([&](IAnalyticsManager& a) { a.InterstitialShowed(impressionData); });
}

void AnalyticsManager::RewardVideoValidated(const std::string& impressionData) {
    ForEach([&](IAnalyticsManager& a) { a.RewardVideoValidated(impressionData); });
}

void AnalyticsManager::BannerLoaded(const std::string& impressionData) {
    ForEach([&](IAnalyticsManager& a) { a.BannerLoaded(impressionData); });
}

void AnalyticsManager::ApplicationInstalled() {
    ForEach([](IAnalyticsManager& a) { a.ApplicationInstalled(); });
}

void AnalyticsManager::ApplicationSession() {
    ForEach([](IAnalyticsManager& a) { a.ApplicationSession(); });
}

// The string carries an answer, not an event's name: the progression adapter sends 1 for "true"
// and 0 for anything else.
void AnalyticsManager::SendAttResult(const std::string& eventName) {
    ForEach([&](IAnalyticsManager& a) { a.SendAttResult(eventName); });
}

void AnalyticsManager::LevelStarted(const std::string& levelName) {
    ForEach([&](IAnalyticsManager& a) { a.LevelStarted(levelName); });
}

void AnalyticsManager::LevelPassed(const std::string& levelName, int score) {
    ForEach([&](IAnalyticsManager& a) { a.LevelPassed(levelName, score); });
}

void AnalyticsManager::LevelFailed(const std::string& levelName, int score) {
    ForEach([&](IAnalyticsManager& a) { a.LevelFailed(levelName, score); });
}

void AnalyticsManager::CustomEvent(const std::string& eventName) {
    ForEach([&](IAnalyticsManager& a) { a.CustomEvent(eventName); });
}

void AnalyticsManager::CustomEvent(const std::string& eventName, float eventValue) {
    ForEach([&](IAnalyticsManager& a) { a.CustomEvent(eventName, eventValue); });
}

}  // namespace sizeway
