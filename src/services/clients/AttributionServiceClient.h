#pragma once

// The attribution service: started once with the publisher's configuration, then sent named
// events with string parameters.

#include <map>
#include <string>

namespace sizeway {

class AttributionServiceClient {
  public:
    virtual ~AttributionServiceClient() = default;

    /// Initialises and starts the client with the publisher's configuration.
    virtual void Start(const std::map<std::string, std::string>& configuration) = 0;
    /// Sends event `eventName` with `parameters`.
    virtual void SendEvent(const std::string& eventName,
                           const std::map<std::string, std::string>& parameters) = 0;
};

}  // namespace sizeway
