#pragma once

// What reading the save from one storage form found: the text, nothing stored yet, or stored
// data that could not be read.

#include <string>

namespace sizeway {

struct StoredText {
    enum class State {
        Found,       ///< `text` holds what was stored (possibly empty)
        Missing,     ///< nothing is stored yet: a first start
        Unreadable,  ///< something is stored but cannot be read; `problem` says why
    };

    State state = State::Missing;
    std::string text;
    std::string problem;

    static StoredText Found(std::string text) { return {State::Found, std::move(text), {}}; }
    static StoredText Missing() { return {State::Missing, {}, {}}; }
    static StoredText Unreadable(std::string problem) {
        return {State::Unreadable, {}, std::move(problem)};
    }
};

}  // namespace sizeway
