#pragma once

// The attribution service's adapter, a scene component that holds the publisher configuration
// it starts the attribution client with. It reports only the app's install and launches; the
// level and custom reports write a line saying that this adapter does not implement them.

#include <string>

#include "core/Reflection.h"
#include "services/Quorrin/Internal/Analytics/IAnalyticsManager.h"
#include "services/clients/AttributionServiceClient.h"

namespace sizeway::Quorrin::Internal::Analytics {

class AttributionManager : public Component, public IAnalyticsManager {
  public:
    SIZEWAY_COMPONENT(AttributionManager, Component)

    /// Publisher configuration handed to the attribution client at Initialize.
    std::string appToken;
    std::string environment = "sandbox";
    /// The service's standard events for an install and an app start, and the name of their
    /// single (empty) parameter.
    std::string installEventName = "install";
    std::string sessionEventName = "app_start";
    std::string eventParameterName = "source";

    /// The client it sends through (set by the SDK before Initialize).
    void SetClient(AttributionServiceClient* client) { client_ = client; }

    bool IsInitialized() const override { return isInitialized_; }
    void SetIsInitialized(bool initialized) override { isInitialized_ = initialized; }
    void Initialize() override;
    void InterstitialShowed(const std::string&) override {}
    void RewardVideoValidated(const std::string&) override {}
    void BannerLoaded(const std::string&) override {}
    void ApplicationInstalled() override;
    void ApplicationSession() override;
    void SendAttResult(const std::string&) override {}
    void LevelStarted(const std::string& levelName) override;
    void LevelPassed(const std::string& levelName, int score) override;
    void LevelFailed(const std::string& levelName, int score) override;
    void CustomEvent(const std::string& eventName) override;
    void CustomEvent(const std::string& eventName, float eventValue) override;

    static void Describe(TypeBuilder<AttributionManager>& type) {
        type.Field("appToken", &AttributionManager::appToken);
        type.Field("environment", &AttributionManager::environment);
        type.Field("installEventName", &AttributionManager::installEventName);
        type.Field("sessionEventName", &AttributionManager::sessionEventName);
        type.Field("eventParameterName", &AttributionManager::eventParameterName);
    }

  private:
    static void NotImplemented(const char* operation);
    void SendStandardEvent(const std::string& eventName);

    AttributionServiceClient* client_ = nullptr;
    bool isInitialized_ = false;
};

}  // namespace sizeway::Quorrin::Internal::Analytics
