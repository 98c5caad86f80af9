/*
 * Parses a text script into timed pointer events and replays them against the scene's real time.
 * Load checks and reads the file, then hands its text to Parse, which sorts the events by time and
 * resets the replay position. EveryFrame moves that position forward, queueing each event that has
 * come due. Coordinates stay as pixels or shares until replay, when the screen size is known.
 */
#include "app/players/ScriptPlayer.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>
#include <sstream>

#include "core/base/NumberText.h"
#include "core/io/Storage.h"
#include "core/object/Scene.h"
#include "core/ui/InterfaceInput.h"

namespace sizeway {

namespace {

bool ParseFloat(const std::string& text, double& out) {
    return ParseDouble(text, out);
}

bool ParseCoordinate(std::string text, ScriptPlayer::Coordinate& out) {
    // The percent sign is removed before the number is parsed, and the share is stored as a
    // fraction: "50%" becomes 0.5, while "50" stays 50 pixels.
    out.share = !text.empty() && text.back() == '%';
    if (out.share) text.pop_back();
    double value = 0;
    if (!ParseFloat(text, value)) return false;
    out.value = static_cast<float>(out.share ? value / 100.0 : value);
    return true;
}

bool ParseKind(const std::string& word, ScriptPlayer::Kind& kind) {
    if (word == "down")
        kind = ScriptPlayer::Kind::Down;
    else if (word == "move")
        kind = ScriptPlayer::Kind::Move;
    else if (word == "up")
        kind = ScriptPlayer::Kind::Up;
    else
        return false;
    return true;
}

// Reads one event line into `event`; the fault is returned, empty when the line is good.
std::string ParseEvent(const std::vector<std::string>& words, ScriptPlayer::Event& event) {
    if (words.size() < 4 || words.size() > 5) {
        return "expected \"SECONDS down|move|up X Y [POINTER]\", got " +
               std::to_string(words.size()) + " words";
    }
    if (!ParseFloat(words[0], event.time) || event.time < 0) {
        return "expected a time in seconds (0 or more), got \"" + words[0] + "\"";
    }
    if (!ParseKind(words[1], event.kind)) {
        return "expected down, move or up, got \"" + words[1] + "\"";
    }
    if (!ParseCoordinate(words[2], event.x)) {
        return "expected an x in pixels or a share like 50%, got \"" + words[2] + "\"";
    }
    if (!ParseCoordinate(words[3], event.y)) {
        return "expected a y in pixels or a share like 50%, got \"" + words[3] + "\"";
    }
    // With only four words the event keeps its default pointer.
    if (words.size() == 5) {
        const std::string& id = words[4];
        auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), event.pointerId);
        // from_chars stops at the first character it cannot use, so the end check is what refuses
        // "1x".
        if (ec != std::errc{} || end != id.data() + id.size() || event.pointerId < 0) {
            return "expected a pointer number (0 or more), got \"" + id + "\"";
        }
    }
    return {};
}

float Place(ScriptPlayer::Coordinate c, float screen) {
    // A share of 0.5 on a screen 1080 high gives 540. Pixel values pass through and are not
    // limited to the screen.
    return c.share ? c.value * screen : c.value;
}

}  // namespace

bool ScriptPlayer::Parse(const std::string& text, const std::string& source, std::string& error) {
    std::vector<Event> events;
    // Taps are on unless the script turns them off, whatever the player was set to before. The
    // last "buttons" line wins and applies to the whole run, not from its place in the script.
    bool buttonsOn = true;
    std::istringstream lines(text);
    std::string line;
    // Blank and comment lines are counted too, so the number in a fault message matches the line
    // in the file.
    for (int number = 1; std::getline(lines, line); ++number) {
        // Everything from the # on is dropped, so a comment may also follow an event on its line.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream wordStream(line);
        std::vector<std::string> words;
        for (std::string word; wordStream >> word;) words.push_back(word);
        if (words.empty()) continue;
        const std::string where = source + ":" + std::to_string(number) + ": ";
        if (words[0] == "buttons") {
            if (words.size() != 2 || (words[1] != "on" && words[1] != "off")) {
                error = where + "expected \"buttons on\" or \"buttons off\"";
                return false;
            }
            buttonsOn = words[1] == "on";
            continue;
        }
        Event event;
        if (std::string fault = ParseEvent(words, event); !fault.empty()) {
            error = where + fault;
            return false;
        }
        events.push_back(event);
    }
    // Events of the same time keep the order in which they were written.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    events_ = std::move(events);
    // Replay starts again at the first event. Events whose time has already passed are all queued
    // on the next frame.
    next_ = 0;
    pressButtons = buttonsOn;
    return true;
}

bool ScriptPlayer::Load(const std::string& path, std::string& error) {
    // A directory opens and reads as nothing, which would pass for an empty script.
    std::error_code ec;
    // The error_code overload does not throw. If the check itself fails it returns false, and the
    // read below reports the problem.
    if (std::filesystem::is_directory(path, ec)) {
        error = path + ": is a directory, not a script";
        return false;
    }
    std::string readError;
    const std::optional<std::string> text =
        ReadFileUpTo(path, kMaxScriptBytes, "a script", &readError);
    if (!text) {
        // A file that cannot be opened or read says only that; a larger one says what it holds.
        const bool unreadable = readError.rfind("cannot ", 0) == 0;
        error = unreadable ? path + ": cannot be read" : readError;
        return false;
    }
    return Parse(*text, path, error);
}

void ScriptPlayer::EveryFrame(Scene& scene, InterfaceInput& input) {
    // The real time at the end of the last frame is the start of the coming one.
    const double now = scene.GetTime().RealtimeSinceStartup() + 1e-6;
    // Asked for every frame, so shares follow a change of the screen size.
    const Vector2 screen = input.ScreenSize();
    // Relies on the sorting done in Parse: the loop stops at the first event not yet due. After a
    // long frame several events may be due, and all of them are queued in order. Because next_
    // only moves forward here, none is queued twice.
    for (; next_ < events_.size() && events_[next_].time <= now; ++next_) {
        const Event& event = events_[next_];
        const Vector2 at{Place(event.x, screen.x), Place(event.y, screen.y)};
        switch (event.kind) {
            case Kind::Down:
                input.PointerDown(event.pointerId, at);
                break;
            case Kind::Move:
                input.PointerMove(event.pointerId, at);
                break;
            case Kind::Up:
                input.PointerUp(event.pointerId, at);
                break;
        }
    }
}

}  // namespace sizeway
