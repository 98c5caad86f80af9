#pragma once

// A social platform's app-event reporting: initialise (the callback says whether it worked),
// then report app activations.

#include <functional>

namespace sizeway {

class SocialAppEventsClient {
  public:
    virtual ~SocialAppEventsClient() = default;

    virtual bool IsInitialized() const = 0;
    /// Initialises the client; `done` is called with whether that succeeded.
    virtual void Initialize(std::function<void(bool succeeded)> done) = 0;
    /// Reports that the app was activated.
    virtual void ActivateApp() = 0;
};

}  // namespace sizeway
