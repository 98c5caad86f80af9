#pragma once

// The progression analytics service: progression events (a level's start, completion or
// failure, optionally with a score) and custom events (optionally with a value).

#include <optional>
#include <string>

#include "services/clients/ProgressionStatus.h"

namespace sizeway {

class ProgressionServiceClient {
  public:
    virtual ~ProgressionServiceClient() = default;

    virtual void Initialize() = 0;
    /// A progression event for `levelName`, with `score` when given.
    virtual void ProgressionEvent(ProgressionStatus status, const std::string& levelName,
                                  std::optional<int> score) = 0;
    /// A custom event, with `value` when given.
    virtual void CustomEvent(const std::string& eventName, std::optional<float> value) = 0;
};

}  // namespace sizeway
