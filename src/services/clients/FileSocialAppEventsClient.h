#pragma once

// The social platform's app-events client: records {"name": "initialize"} and
// {"name": "activate_app"} in social.jsonl. Initialisation always succeeds.

#include <filesystem>

#include "services/clients/JsonLinesFile.h"
#include "services/clients/SocialAppEventsClient.h"

namespace sizeway {

class FileSocialAppEventsClient : public SocialAppEventsClient {
  public:
    explicit FileSocialAppEventsClient(std::filesystem::path file) : file_(std::move(file)) {}

    bool IsInitialized() const override { return initialized_; }
    void Initialize(std::function<void(bool succeeded)> done) override {
        file_.Append({{"name", "initialize"}});
        initialized_ = true;
        if (done) done(true);
    }
    void ActivateApp() override { file_.Append({{"name", "activate_app"}}); }

  private:
    JsonLinesFile file_;
    bool initialized_ = false;
};

}  // namespace sizeway
