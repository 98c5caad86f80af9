#pragma once

// The progression analytics service's adapter: level reports become progression events, custom
// reports custom events. Until Initialize only the two launch reports get through; those keep
// their counters ("FirstLaunch", "SessionCount") in the preferences store.

#include "core/io/Preferences.h"
#include "services/IAnalyticsManager.h"
#include "services/clients/AnalyticsClients.h"

namespace sizeway {

class EventAnalyticsManager : public IAnalyticsManager {
  public:
    static constexpr const char* kFirstLaunchKey = "FirstLaunch";
    static constexpr const char* kSessionCountKey = "SessionCount";

    /// Sends through `clients.progression`; the launch counters live in `preferences` (none:
    /// the launch reports are skipped).
    EventAnalyticsManager(AnalyticsClients& clients, Preferences* preferences)
        : clients_(clients), preferences_(preferences) {}

    /// Initialises the progression service once.
    void Initialize() override;
    /// "FirstAppLaunch" once per device: while "FirstLaunch" (1 when absent) is 1.
    void ApplicationInstalled() override;
    /// "AppLaunch" with the new "SessionCount" (0 when absent, plus 1, held at the largest int).
    void ApplicationSession() override;
    /// "att_optin" with 1 for "true", else 0.
    void SendAttResult(const std::string& eventName) override;
    void LevelStarted(const std::string& levelName) override;
    void LevelPassed(const std::string& levelName, int score) override;
    void LevelFailed(const std::string& levelName, int score) override;
    void CustomEvent(const std::string& eventName) override;
    void CustomEvent(const std::string& eventName, float eventValue) override;

  private:
    /// The client when the adapter may send, else nullptr.
    ProgressionServiceClient* Ready() const;

    AnalyticsClients& clients_;
    Preferences* preferences_;
};

}  // namespace sizeway
