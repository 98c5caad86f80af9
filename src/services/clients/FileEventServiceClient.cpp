/*
 * Opens on a non-empty key and then writes each event to the file first and, with logging on, to
 * the log as well.
 */
#include "services/clients/FileEventServiceClient.h"

#include "core/Log.h"
#include "services/EventServiceSettings.h"

namespace sizeway {

void FileEventServiceClient::Initialize(const std::string& apiKey) {
    // Decided anew on each call, so a later call with an empty key stops the recording again.
    configured_ = !apiKey.empty();
    if (configured_ || toldNotConfigured_) return;
    // Never reset, so repeated calls without a key leave a single line in the log.
    toldNotConfigured_ = true;
    Log::Write(std::string("Event analytics service: not configured (") +
               EventServiceSettings::kApiKeyVariable + " is not set); events are not recorded");
}

void FileEventServiceClient::LogEvent(const std::string& eventName,
                                      const std::map<std::string, int>& values) {
    if (!configured_) return;
    nlohmann::json object{{"name", eventName}, {"values", values}};
    file_.Append(object);
    if (!logging_) return;
    std::string line = "Event analytics: " + eventName;
    for (const auto& [key, value] : values) line += " " + key + "=" + std::to_string(value);
    Log::Write(line);
}

}  // namespace sizeway
