/*
 * Awake builds the manager and the front over it, then publishes this object; Start begins the
 * reporting.
 */
#include "services/QuorrinSDK.h"

#include "core/io/Storage.h"
#include "core/object/Scene.h"
#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(QuorrinSDK)

QuorrinSDK::~QuorrinSDK() {
    // A later instance may have taken over live_, and destroying an older one must not clear it.
    if (live_ == this) live_ = nullptr;
}

AnalyticsFront* QuorrinSDK::Analytics() {
    return live_ ? live_->front_.get() : nullptr;
}

void QuorrinSDK::Awake() {
    Component::Awake();
    const Storage* storage = GetScene().GetStorage();
    clients.FillWithFileClients(storage ? storage->DataDirectory() / kAnalyticsFolder
                                        : std::filesystem::path());
    // Must precede the front, which is constructed from *internal_.
    internal_ = std::make_unique<AnalyticsManager>(clients, GetScene().GetPreferences());
    front_ = std::make_unique<AnalyticsFront>(*internal_, GetScene().GetTime());
    live_ = this;
}

void QuorrinSDK::Start() {
    Component::Start();
    internal_->Initialize(GetScene());
}

}  // namespace sizeway
