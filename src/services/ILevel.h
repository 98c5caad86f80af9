#pragma once

// A level's analytics record in the publisher SDK's front. Every operation returns the record,
// so calls can be chained. The game uses ProgressionStart, ProgressionComplete,
// ProgressionFailed, PostTime and Score.

namespace sizeway {

class ILevel {
  public:
    virtual ~ILevel() = default;

    /// The level started: its timer starts and the start is reported.
    virtual ILevel& ProgressionStart() = 0;
    /// The level was won (score 0), then its time is reported.
    virtual ILevel& ProgressionComplete() = 0;
    /// The level was lost (score 0), then its time is reported.
    virtual ILevel& ProgressionFailed() = 0;
    /// Reports the real seconds since the last ProgressionStart.
    virtual ILevel& PostTime() = 0;
    /// Reports `score` under the level's name.
    virtual ILevel& Score(int score) = 0;
};

}  // namespace sizeway
