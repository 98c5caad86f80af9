#pragma once

// The event service's API key is a setting of the build's environment, never part of the code:
// it is read from SIZEWAY_EVENT_API_KEY when the service is opened, and never logged or stored.

#include <cstdlib>
#include <string>

namespace sizeway {

struct EventServiceSettings {
    static constexpr const char* kApiKeyVariable = "SIZEWAY_EVENT_API_KEY";

    /// The key, or empty when the variable is not set.
    static std::string ApiKey() {
        const char* value = std::getenv(kApiKeyVariable);
        return value ? std::string(value) : std::string();
    }
};

}  // namespace sizeway
