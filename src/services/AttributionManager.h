#pragma once

// The attribution service's adapter, a scene component that holds the publisher configuration
// it starts the attribution client with. It reports only the app's install and launches; the
// level and custom reports write a line saying that this adapter does not implement them.

#include <string>

#include "core/reflect/ReflectionFwd.h"
#include "services/IAnalyticsManager.h"
#include "services/clients/AttributionServiceClient.h"

namespace sizeway {

class AttributionManager : public Component, public IAnalyticsManager {
  public:
    SIZEWAY_DECLARE_COMPONENT(AttributionManager, Component)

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

    /// Starts the attribution client with the publisher configuration.
    void Initialize() override;
    /// The service's standard install event.
    void ApplicationInstalled() override;
    /// The service's standard app-start event.
    void ApplicationSession() override;
    void LevelStarted(const std::string& levelName) override;
    void LevelPassed(const std::string& levelName, int score) override;
    void LevelFailed(const std::string& levelName, int score) override;
    void CustomEvent(const std::string& eventName) override;
    void CustomEvent(const std::string& eventName, float eventValue) override;

    static void Describe(TypeBuilder<AttributionManager>& type);

  private:
    static void NotImplemented(const char* operation);
    void SendStandardEvent(const std::string& eventName);

    AttributionServiceClient* client_ = nullptr;
};

}  // namespace sizeway
