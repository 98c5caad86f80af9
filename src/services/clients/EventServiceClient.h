#pragma once

// The event analytics service as the game reaches it: one shared client, opened with an API
// key, that logs named events with a map of integer values. This one records each event as
// {"name", "values"} in its file; it needs the key to open, and without one it says once in the
// log that it is not configured and records nothing. The key is a setting of the build's
// environment (SIZEWAY_EVENT_API_KEY), never part of the code, and is never logged or written.
// A client of the real service overrides the three operations.

#include <filesystem>
#include <map>
#include <string>

#include "services/clients/JsonLinesFile.h"

namespace sizeway {

class EventServiceClient {
  public:
    /// The environment variable that holds the API key.
    static constexpr const char* kApiKeyVariable = "SIZEWAY_EVENT_API_KEY";

    /// Records into `file`; an empty path records nothing.
    explicit EventServiceClient(std::filesystem::path file = {}) : file_(std::move(file)) {}
    virtual ~EventServiceClient() = default;

    /// The key from the environment, or empty when the variable is not set.
    static std::string ApiKey();

    /// Switches the client's own diagnostic lines on or off.
    virtual void SetLogging(bool enabled) { logging_ = enabled; }
    /// Opens the service with `apiKey` (empty: not configured).
    virtual void Initialize(const std::string& apiKey);
    /// Sends event `eventName` with `values`.
    virtual void LogEvent(const std::string& eventName, const std::map<std::string, int>& values);

  private:
    JsonLinesFile file_;
    bool logging_ = false;
    bool configured_ = false;
    bool toldNotConfigured_ = false;
};

}  // namespace sizeway
