#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sizeway {

// Plain diagnostic lines: no level, no prefix, no timestamp. The lines the game writes are part
// of its observable behaviour, so tests read them through LogCapture.
// Used from the main thread only.
class Log {
  public:
    using Sink = std::function<void(std::string_view line)>;

    // Sends one line (without its line break) to the current sink.
    static void Write(std::string_view line);
    // Replaces the sink; nullptr restores the default (the line and '\n' to stdout, flushed).
    static void SetSink(Sink sink);

  private:
    friend class LogCapture;
    // Installs a sink and returns the one it replaced (empty means stdout).
    static Sink Exchange(Sink sink);
};

// While alive, every logged line is kept here instead of reaching the previous sink.
// Captures nest: destroying one restores the sink that was current when it was made.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The captured lines, oldest first.
    const std::vector<std::string>& Lines() const { return lines_; }
    // True when some captured line equals `line` exactly.
    bool Contains(std::string_view line) const;

  private:
    std::vector<std::string> lines_;
    Log::Sink previous_;
};

}  // namespace sizeway
