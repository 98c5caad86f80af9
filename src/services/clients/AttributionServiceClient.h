#pragma once

// The attribution service: started once with the publisher's configuration, then sent named
// events with string parameters. This one records the start as
// {"name": "start", "configuration"} and each event as {"name", "values"} in its file. A client
// of the real service overrides the two operations.

#include <filesystem>
#include <map>
#include <string>

#include "services/clients/JsonLinesFile.h"

namespace sizeway {

class AttributionServiceClient {
  public:
    /// Records into `file`; an empty path records nothing.
    explicit AttributionServiceClient(std::filesystem::path file = {}) : file_(std::move(file)) {}
    virtual ~AttributionServiceClient() = default;

    /// Initialises and starts the client with the publisher's configuration.
    virtual void Start(const std::map<std::string, std::string>& configuration) {
        file_.AppendNamed("start", "configuration", configuration);
    }
    /// Sends event `eventName` with `parameters`.
    virtual void SendEvent(const std::string& eventName,
                           const std::map<std::string, std::string>& parameters) {
        file_.AppendNamed(eventName, "values", parameters);
    }

  private:
    JsonLinesFile file_;
};

}  // namespace sizeway
