#pragma once

// The clients of the analytics services, one per service, owned together by the publisher SDK
// object. Users read them at each call, so a client may be replaced before it is first used.

#include <filesystem>
#include <memory>

#include "services/clients/AttributionServiceClient.h"
#include "services/clients/EventServiceClient.h"
#include "services/clients/ProgressionServiceClient.h"
#include "services/clients/SocialAppEventsClient.h"

namespace sizeway {

struct AnalyticsClients {
    std::unique_ptr<EventServiceClient> events;
    std::unique_ptr<ProgressionServiceClient> progression;
    std::unique_ptr<AttributionServiceClient> attribution;
    std::unique_ptr<SocialAppEventsClient> social;

    /// Gives every missing client the one that records into `directory`
    /// (<service>.jsonl; an empty path records nothing).
    void FillWithFileClients(const std::filesystem::path& directory);
};

}  // namespace sizeway
