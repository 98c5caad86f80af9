/*
 * Collects error lines for JSON reading, each prefixed with the place it concerns. Push deepens
 * the current path by a key or an index, Path joins the parts, Where adds the source name, and
 * Error appends the finished line to errors_ instead of throwing. DescribeJson separately puts a
 * JSON value into words.
 */
#include "core/ReadContext.h"

namespace sizeway {

void ReadContext::Push(std::string_view key) {
    path_.emplace_back(key);
}

void ReadContext::Push(std::size_t index) {
    path_.push_back(std::to_string(index));
}

std::string ReadContext::Path() const {
    if (path_.empty()) return "/";
    std::string out;
    for (const std::string& part : path_) {
        out += '/';
        out += part;
    }
    return out;
}

// With source "a.json" and parts "items" and "2" the result is "a.json: /items/2"; at the root it
// is just "a.json", and without a source just the path.
std::string ReadContext::Where() const {
    if (source_.empty()) return Path();
    return path_.empty() ? source_ : source_ + ": " + Path();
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

std::string DescribeJson(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::string:
            return "a string \"" + value.get<std::string>() + "\"";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            return "the number " + value.dump();
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "an array";
        default:
            return "an unreadable value";
    }
}

}  // namespace sizeway
