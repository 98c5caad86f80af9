#pragma once

// The progression service's client: records progression events as
// {"name": "progression", "status", "level", "score"?} and custom events as
// {"name", "value"?} in progression.jsonl.

#include <filesystem>

#include "services/clients/JsonLinesFile.h"
#include "services/clients/ProgressionServiceClient.h"

namespace sizeway {

class FileProgressionServiceClient : public ProgressionServiceClient {
  public:
    explicit FileProgressionServiceClient(std::filesystem::path file) : file_(std::move(file)) {}

    void Initialize() override { file_.Append({{"name", "initialize"}}); }
    void ProgressionEvent(ProgressionStatus status, const std::string& levelName,
                          std::optional<int> score) override {
        nlohmann::json object{{"name", "progression"},
                              {"status", ProgressionStatusName(status)},
                              {"level", levelName}};
        if (score) object["score"] = *score;
        file_.Append(object);
    }
    void CustomEvent(const std::string& eventName, std::optional<float> value) override {
        nlohmann::json object{{"name", eventName}};
        if (value) object["value"] = *value;
        file_.Append(object);
    }

  private:
    JsonLinesFile file_;
};

}  // namespace sizeway
