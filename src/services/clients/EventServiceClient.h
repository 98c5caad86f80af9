#pragma once

// The event analytics service as the game reaches it: one shared client, opened with an API
// key, that logs named events with a map of integer values.

#include <map>
#include <string>

namespace sizeway {

class EventServiceClient {
  public:
    virtual ~EventServiceClient() = default;

    /// Switches the client's own diagnostic lines on or off.
    virtual void SetLogging(bool enabled) = 0;
    /// Opens the service with `apiKey` (empty: not configured).
    virtual void Initialize(const std::string& apiKey) = 0;
    /// Sends event `eventName` with `values`.
    virtual void LogEvent(const std::string& eventName,
                          const std::map<std::string, int>& values) = 0;
};

}  // namespace sizeway
