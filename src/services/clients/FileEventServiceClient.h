#pragma once

// The event service's client: records each event as {"name", "values"} in events.jsonl. It
// needs an API key to open; without one it says once in the log that it is not configured and
// records nothing. The key itself is never logged or written.

#include <filesystem>

#include "services/clients/EventServiceClient.h"
#include "services/clients/JsonLinesFile.h"

namespace sizeway {

class FileEventServiceClient : public EventServiceClient {
  public:
    explicit FileEventServiceClient(std::filesystem::path file) : file_(std::move(file)) {}

    void SetLogging(bool enabled) override { logging_ = enabled; }
    void Initialize(const std::string& apiKey) override;
    void LogEvent(const std::string& eventName, const std::map<std::string, int>& values) override;

  private:
    JsonLinesFile file_;
    bool logging_ = false;
    bool configured_ = false;
    bool toldNotConfigured_ = false;
};

}  // namespace sizeway
