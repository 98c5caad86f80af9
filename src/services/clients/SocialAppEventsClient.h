#pragma once

// A social platform's app-event reporting: initialise (the callback says whether it worked),
// then report app activations. This one records {"name": "initialize"} and
// {"name": "activate_app"} in its file, and its initialisation always succeeds. A client of the
// real platform overrides the three operations.

#include <filesystem>
#include <functional>

#include "services/clients/JsonLinesFile.h"

namespace sizeway {

class SocialAppEventsClient {
  public:
    /// Records into `file`; an empty path records nothing.
    explicit SocialAppEventsClient(std::filesystem::path file = {}) : file_(std::move(file)) {}
    virtual ~SocialAppEventsClient() = default;

    /// True once Initialize has succeeded.
    virtual bool IsInitialized() const { return initialized_; }
    /// Initialises the client; `done` is called with whether that succeeded.
    virtual void Initialize(std::function<void(bool succeeded)> done) {
        file_.AppendNamed("initialize");
        initialized_ = true;
        if (done) done(true);
    }
    /// Reports that the app was activated.
    virtual void ActivateApp() { file_.AppendNamed("activate_app"); }

  private:
    JsonLinesFile file_;
    bool initialized_ = false;
};

}  // namespace sizeway
