#pragma once

// The attribution service's client: records the start as {"name": "start", "configuration"}
// and each event as {"name", "values"} in attribution.jsonl.

#include <filesystem>

#include "services/clients/AttributionServiceClient.h"
#include "services/clients/JsonLinesFile.h"

namespace sizeway {

class FileAttributionServiceClient : public AttributionServiceClient {
  public:
    explicit FileAttributionServiceClient(std::filesystem::path file) : file_(std::move(file)) {}

    void Start(const std::map<std::string, std::string>& configuration) override {
        file_.Append({{"name", "start"}, {"configuration", configuration}});
    }
    void SendEvent(const std::string& eventName,
                   const std::map<std::string, std::string>& parameters) override {
        file_.Append({{"name", eventName}, {"values", parameters}});
    }

  private:
    JsonLinesFile file_;
};

}  // namespace sizeway
