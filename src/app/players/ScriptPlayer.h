#pragma once

// A player who replays timed pointer events from a script (format in docs/automatic-players.md):
// each event is queued before the first frame that starts at or after its time, counted in real
// seconds since the run started. Unless the script says "buttons off" it also taps the window
// buttons as every player does; its own events use pointer 1 unless a line names another.

#include <cstddef>
#include <string>
#include <vector>

#include "app/players/AutomaticPlayer.h"

namespace sizeway {

class ScriptPlayer : public AutomaticPlayer {
  public:
    enum class Kind { Down, Move, Up };
    /// One coordinate: pixels, or a share of the screen's width or height ("50%").
    struct Coordinate {
        float value = 0;
        bool share = false;
    };
    struct Event {
        double time = 0;
        Kind kind = Kind::Down;
        Coordinate x;
        Coordinate y;
        int pointerId = 1;
    };

    /// The largest script file that is read: 4 MB, some hundred thousand events. A larger file,
    /// or a stream that delivers more (/dev/zero), is refused before it fills the memory.
    static constexpr std::size_t kMaxScriptBytes = std::size_t{4} << 20;

    ScriptPlayer() : AutomaticPlayer("script") {}

    /// Reads a script from `text`; false with `error` set to "<source>:<line>: <what>" on the
    /// first fault (the player is left as it was).
    bool Parse(const std::string& text, const std::string& source, std::string& error);
    /// Reads the script file at `path`; false with `error` set when it cannot be read or parsed.
    bool Load(const std::string& path, std::string& error);
    /// The events in the order they are replayed.
    const std::vector<Event>& Events() const { return events_; }

  protected:
    void EveryFrame(Scene& scene, InterfaceInput& input) override;
    void Race(Scene& scene, InterfaceInput& input) override {
        (void)scene;
        (void)input;
    }

  private:
    std::vector<Event> events_;
    std::size_t next_ = 0;
};

}  // namespace sizeway
