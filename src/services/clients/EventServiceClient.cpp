/*
 * Gates recording on an API key: Initialize notes whether the key is non-empty, and LogEvent drops
 * events until one is.
 */
#include "services/clients/EventServiceClient.h"

#include <cstdlib>

#include "core/base/Log.h"

namespace sizeway {

std::string EventServiceClient::ApiKey() {
    const char* value = std::getenv(kApiKeyVariable);
    return value ? std::string(value) : std::string();
}

void EventServiceClient::Initialize(const std::string& apiKey) {
    configured_ = !apiKey.empty();
    // The missing-key line appears once per client, while a later call with a key still opens it.
    if (configured_ || toldNotConfigured_) return;
    toldNotConfigured_ = true;
    Log::Write(std::string("Event analytics service: not configured (") + kApiKeyVariable +
               " is not set); events are not recorded");
}

void EventServiceClient::LogEvent(const std::string& eventName,
                                  const std::map<std::string, int>& values) {
    if (!configured_) return;
    file_.AppendNamed(eventName, "values", values);
    // Logging governs only this echo: race with {level: 3} prints "Event analytics: race level=3".
    if (!logging_) return;
    std::string line = "Event analytics: " + eventName;
    for (const auto& [key, value] : values) line += " " + key + "=" + std::to_string(value);
    Log::Write(line);
}

}  // namespace sizeway
