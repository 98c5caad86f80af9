#pragma once

// One analytics service's adapter inside the publisher SDK: it turns the SDK's reports into
// that service's events. Every report does nothing unless the adapter overrides it, so an
// adapter writes only what its service receives; the advert impression reports belong to the
// SDK's advertising and no adapter here turns them into anything.

#include <string>

namespace sizeway {

class IAnalyticsManager {
  public:
    virtual ~IAnalyticsManager() = default;

    /// True once Initialize has run.
    virtual bool IsInitialized() const { return isInitialized_; }
    virtual void SetIsInitialized(bool initialized) { isInitialized_ = initialized; }
    /// Starts the adapter's service.
    virtual void Initialize() {}
    virtual void InterstitialShowed(const std::string& /*impressionData*/) {}
    virtual void RewardVideoValidated(const std::string& /*impressionData*/) {}
    virtual void BannerLoaded(const std::string& /*impressionData*/) {}
    /// The app's first launch on this device.
    virtual void ApplicationInstalled() {}
    /// One launch of the app.
    virtual void ApplicationSession() {}
    /// The tracking-consent answer ("true" or anything else).
    virtual void SendAttResult(const std::string& /*eventName*/) {}
    virtual void LevelStarted(const std::string& /*levelName*/) {}
    virtual void LevelPassed(const std::string& /*levelName*/, int /*score*/) {}
    virtual void LevelFailed(const std::string& /*levelName*/, int /*score*/) {}
    virtual void CustomEvent(const std::string& /*eventName*/) {}
    virtual void CustomEvent(const std::string& /*eventName*/, float /*eventValue*/) {}

  private:
    bool isInitialized_ = false;
};

}  // namespace sizeway
