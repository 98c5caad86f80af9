#pragma once

// One analytics service's adapter inside the publisher SDK: it turns the SDK's reports into
// that service's events. The advert impression reports belong to the SDK's advertising and are
// not turned into anything here.

#include <string>

namespace sizeway::Quorrin::Internal::Analytics {

class IAnalyticsManager {
  public:
    virtual ~IAnalyticsManager() = default;

    virtual bool IsInitialized() const = 0;
    virtual void SetIsInitialized(bool initialized) = 0;
    /// Starts the adapter's service.
    virtual void Initialize() = 0;
    virtual void InterstitialShowed(const std::string& impressionData) = 0;
    virtual void RewardVideoValidated(const std::string& impressionData) = 0;
    virtual void BannerLoaded(const std::string& impressionData) = 0;
    /// The app's first launch on this device.
    virtual void ApplicationInstalled() = 0;
    /// One launch of the app.
    virtual void ApplicationSession() = 0;
    /// The tracking-consent answer ("true" or anything else).
    virtual void SendAttResult(const std::string& eventName) = 0;
    virtual void LevelStarted(const std::string& levelName) = 0;
    virtual void LevelPassed(const std::string& levelName, int score) = 0;
    virtual void LevelFailed(const std::string& levelName, int score) = 0;
    virtual void CustomEvent(const std::string& eventName) = 0;
    virtual void CustomEvent(const std::string& eventName, float eventValue) = 0;
};

}  // namespace sizeway::Quorrin::Internal::Analytics
