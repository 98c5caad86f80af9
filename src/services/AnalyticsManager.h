#pragma once

// The publisher SDK's internal analytics manager: hands each report to every adapter in the
// order they were added (the progression adapter first, then the attribution adapter found at
// start-up). An adapter that is a scene component is skipped once it has been destroyed.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/io/Preferences.h"
#include "services/AttributionManager.h"
#include "services/EventAnalyticsManager.h"
#include "services/clients/AnalyticsClients.h"

namespace sizeway {

class Scene;

class AnalyticsManager {
  public:
    /// Name of the scene object that carries the attribution adapter.
    static constexpr const char* kAttributionObjectName = "AttributionManager";

    /// Creates the manager with its progression adapter.
    AnalyticsManager(AnalyticsClients& clients, Preferences* preferences);

    /// SDK start-up: adds the attribution adapter of `scene`, initialises every adapter, sends
    /// the install and launch reports, and reports the app's activation to the social platform.
    void Initialize(Scene& scene);
    /// Appends an adapter that this manager does not own (a scene component).
    void AddAdapter(AttributionManager& adapter);
    /// How many adapters the reports go to.
    int AdapterCount() const { return static_cast<int>(_analyticsManagers.size()); }

    // Each report below calls the adapters' operation of the same name, in list order.
    void InterstitialShowed(const std::string& impressionData);
    void RewardVideoValidated(const std::string& impressionData);
    void BannerLoaded(const std::string& impressionData);
    void ApplicationInstalled();
    void ApplicationSession();
    void SendAttResult(const std::string& eventName);
    void LevelStarted(const std::string& levelName);
    void LevelPassed(const std::string& levelName, int score);
    void LevelFailed(const std::string& levelName, int score);
    void CustomEvent(const std::string& eventName);
    void CustomEvent(const std::string& eventName, float eventValue);

  private:
    struct Adapter {
        IAnalyticsManager* adapter;
        /// Set for scene components: the adapter is skipped once it is destroyed.
        Handle<AttributionManager> component;
    };

    void ForEach(const std::function<void(IAnalyticsManager&)>& report);
    void ActivateSocialApp();

    AnalyticsClients& clients_;
    std::unique_ptr<EventAnalyticsManager> eventAnalytics_;
    std::vector<Adapter> _analyticsManagers;
};

}  // namespace sizeway
