#pragma once

// The publisher SDK's internal holder: the internal analytics manager that every level report
// of the SDK's front goes through.

#include "services/Quorrin/Internal/Analytics/AnalyticsManager.h"

namespace sizeway {

class QuorrinInternal {
  public:
    QuorrinInternal(AnalyticsClients& clients, Preferences* preferences)
        : analytics_(clients, preferences) {}

    /// The internal analytics manager.
    Quorrin::Internal::Analytics::AnalyticsManager& Analytics() { return analytics_; }

  private:
    Quorrin::Internal::Analytics::AnalyticsManager analytics_;
};

}  // namespace sizeway
