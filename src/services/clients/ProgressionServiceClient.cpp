#include "services/clients/ProgressionServiceClient.h"

namespace sizeway {

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    return "unknown";
}

void ProgressionServiceClient::Initialize() {
    file_.Append({{"name", "initialize"}});
}

void ProgressionServiceClient::ProgressionEvent(ProgressionStatus status,
                                                const std::string& levelName,
                                                std::optional<int> score) {
    nlohmann::json object{
        {"name", "progression"}, {"status", ProgressionStatusName(status)}, {"level", levelName}};
    if (score) object["score"] = *score;
    file_.Append(object);
}

void ProgressionServiceClient::CustomEvent(const std::string& eventName,
                                           std::optional<float> value) {
    nlohmann::json object{{"name", eventName}};
    if (value) object["value"] = *value;
    file_.Append(object);
}

}  // namespace sizeway
