#include "services/clients/JsonLinesFile.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <system_error>

#include "core/base/Log.h"
#include "core/io/Storage.h"

namespace sizeway {

void JsonLinesFile::AppendNamed(std::string_view name) {
    Append({{"name", std::string(name)}});
}

void JsonLinesFile::AppendNamed(std::string_view name, const std::string& key,
                                const std::map<std::string, std::string>& values) {
    Append({{"name", std::string(name)}, {key, values}});
}

void JsonLinesFile::AppendNamed(std::string_view name, const std::string& key,
                                const std::map<std::string, int>& values) {
    Append({{"name", std::string(name)}, {key, values}});
}

void JsonLinesFile::Append(const nlohmann::json& object) {
    if (file_.empty()) return;
    line_ = object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    line_ += '\n';
    Write(line_);
}

void JsonLinesFile::BeginLine() {
    line_.clear();
    line_ += '{';
}

void JsonLinesFile::Key(std::string_view key) {
    if (line_.size() > 1) line_ += ',';
    line_ += '"';
    line_ += key;
    line_ += "\":";
}

void JsonLinesFile::Member(std::string_view key, std::string_view value) {
    Key(key);
    // Printable ASCII other than the quote and the backslash stands as it is; anything else is
    // escaped (or, not being UTF-8, replaced) by the object's own writer, so the text is the same.
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x80 || c == '"' || c == '\\') {
            line_ += nlohmann::json(std::string(value))
                         .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            return;
        }
    }
    line_ += '"';
    line_ += value;
    line_ += '"';
}

void JsonLinesFile::Member(std::string_view key, long long value) {
    Key(key);
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    line_.append(digits, static_cast<std::size_t>(end - digits));
}

void JsonLinesFile::Member(std::string_view key, double value) {
    Key(key);
    if (!std::isfinite(value)) {
        line_ += "null";
        return;
    }
    // The digits the object's writer uses for a double: the shortest that read back the same,
    // with ".0" on whole numbers and its own exponent form.
    char digits[64];
    const char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, value);
    line_.append(digits, static_cast<std::size_t>(end - digits));
}

void JsonLinesFile::EndLine() {
    if (file_.empty()) return;
    line_ += "}\n";
    Write(line_);
}

void JsonLinesFile::Write(std::string_view line) {
    std::error_code directoryError;
    if (!directory_.empty()) std::filesystem::create_directories(directory_, directoryError);
    // Unbuffered, so a full disk or a file size limit is seen here and not lost in a stream.
    std::string error;
    if (AppendToFile(file_, line, &error)) return;
    if (failed_) return;
    failed_ = true;
    if (directoryError) error += " (" + directoryError.message() + ")";
    Log::Write("Analytics record " + file_.string() + ": cannot be written, " + error +
               "; further failures of this file are not logged");
}

}  // namespace sizeway
