/*
 * Tracks a reader's place in a JSON document as one growing string and gathers faults as finished
 * lines. Each Push notes the path's length in marks_ before appending, so Pop only has to cut the
 * string back, and pushes and pops must pair up. A fault's place is copied into its line at once,
 * so later moves leave it unchanged.
 */
#include "core/reflect/ReadContext.h"

#include <charconv>

namespace sizeway {

void ReadContext::Push(std::string_view key) {
    marks_.push_back(path_.size());
    path_ += '/';
    path_ += key;
}

void ReadContext::Push(std::size_t index) {
    marks_.push_back(path_.size());
    // Room for the slash and the 20 digits of the largest 64-bit index.
    char digits[24];
    digits[0] = '/';
    const char* end = std::to_chars(digits + 1, digits + sizeof digits, index).ptr;
    path_.append(digits, static_cast<std::size_t>(end - digits));
}

std::string ReadContext::Path() const {
    return marks_.empty() ? std::string("/") : path_;
}

std::string ReadContext::Where() const {
    std::string where;
    AppendWhere(where);
    return where;
}

void ReadContext::AppendWhere(std::string& out) const {
    if (source_.empty()) {
        out += marks_.empty() ? std::string_view("/") : std::string_view(path_);
    } else if (marks_.empty()) {
        out += source_;
    } else {
        out += source_;
        out += ": ";
        out += path_;
    }
}

void ReadContext::Error(std::string_view message) {
    ErrorAt(Where(), message);
}

void ReadContext::ErrorAt(std::string_view where, std::string_view message) {
    std::string line(where);
    line += ": ";
    line += message;
    errors_.push_back(std::move(line));
}

}  // namespace sizeway
