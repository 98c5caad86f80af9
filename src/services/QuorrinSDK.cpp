#include "services/QuorrinSDK.h"

#include "core/Scene.h"
#include "core/Storage.h"

namespace sizeway {

QuorrinSDK::~QuorrinSDK() {
    if (live_ == this) live_ = nullptr;
}

Quorrin::FenlowSDK::Analytics::AnalyticsManager* QuorrinSDK::Analytics() {
    return live_ ? live_->front_.get() : nullptr;
}

void QuorrinSDK::Awake() {
    Component::Awake();
    const Storage* storage = GetScene().GetStorage();
    clients.FillWithFileClients(storage ? storage->DataDirectory() / kAnalyticsFolder
                                        : std::filesystem::path());
    internal_ = std::make_unique<QuorrinInternal>(clients, GetScene().GetPreferences());
    front_ = std::make_unique<Quorrin::FenlowSDK::Analytics::AnalyticsManager>(
        internal_->Analytics(), GetScene().GetTime());
    live_ = this;
}

void QuorrinSDK::Start() {
    Component::Start();
    internal_->Analytics().Initialize(GetScene());
}

}  // namespace sizeway
