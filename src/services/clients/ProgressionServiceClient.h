#pragma once

// The progression analytics service: progression events (a level's start, completion or
// failure, optionally with a score) and custom events (optionally with a value). This one
// records them in its file as {"name": "progression", "status", "level", "score"?} and
// {"name", "value"?}, and its start as {"name": "initialize"}. A client of the real service
// overrides the three operations.

#include <filesystem>
#include <optional>
#include <string>

#include "services/clients/JsonLinesFile.h"

namespace sizeway {

/// The stage of a level a progression event reports.
enum class ProgressionStatus { Start, Complete, Fail };

/// "start", "complete" or "fail".
const char* ProgressionStatusName(ProgressionStatus status);

class ProgressionServiceClient {
  public:
    /// Records into `file`; an empty path records nothing.
    explicit ProgressionServiceClient(std::filesystem::path file = {}) : file_(std::move(file)) {}
    virtual ~ProgressionServiceClient() = default;

    /// Starts the service.
    virtual void Initialize();
    /// A progression event for `levelName`, with `score` when given.
    virtual void ProgressionEvent(ProgressionStatus status, const std::string& levelName,
                                  std::optional<int> score);
    /// A custom event, with `value` when given.
    virtual void CustomEvent(const std::string& eventName, std::optional<float> value);

  private:
    JsonLinesFile file_;
};

}  // namespace sizeway
