#pragma once

// The publisher SDK object. When created it makes the analytics services' clients (those not
// given already; each records into analytics/<service>.jsonl in the data directory), the
// internal analytics manager and the analytics front, which QuorrinSDK::Analytics() then
// reaches; on its first frame it starts the internal manager (install, launch and activation
// reports). The scene lists it before the game controller, which asks for the front while it
// starts up.

#include <memory>

#include "core/reflect/ReflectionFwd.h"
#include "services/AnalyticsFront.h"
#include "services/AnalyticsManager.h"
#include "services/clients/AnalyticsClients.h"

namespace sizeway {

class QuorrinSDK : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(QuorrinSDK, Component)

    /// Folder of the data directory that the clients record into.
    static constexpr const char* kAnalyticsFolder = "analytics";

    QuorrinSDK() = default;
    /// Stops being the live SDK.
    ~QuorrinSDK() override;

    /// The services' clients; replace one before the SDK starts to send elsewhere.
    AnalyticsClients clients;

    /// The live SDK object, or nullptr when none has been created.
    static QuorrinSDK* Live() { return live_; }
    /// The live SDK's analytics front, or nullptr.
    static AnalyticsFront* Analytics();
    /// The internal analytics manager (nullptr before the object was created).
    AnalyticsManager* Internal() const { return internal_.get(); }

  protected:
    void Awake() override;
    void Start() override;

  private:
    static inline QuorrinSDK* live_ = nullptr;
    std::unique_ptr<AnalyticsManager> internal_;
    std::unique_ptr<AnalyticsFront> front_;
};

}  // namespace sizeway
