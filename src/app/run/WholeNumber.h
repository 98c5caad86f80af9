#pragma once

#include <charconv>
#include <string>

namespace sizeway {

// Reads a whole number of type T from all of text: no sign for unsigned types, no spaces, no
// trailing characters. Returns false and leaves out unchanged when the text is not one.
template <class T>
bool ParseWholeNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
}

}  // namespace sizeway
