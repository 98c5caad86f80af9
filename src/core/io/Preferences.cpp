/*
 * Keeps a typed key-value map in memory and mirrors it to one JSON file. The constructor runs
 * Load, which reads the file's bytes and has ReadValues decode each entry into values_ and report
 * the first fault found. On a fault Load renames the file aside and saves the readable entries,
 * or, if the rename fails, sets heldBack_. Getters read only the map; setters and deletes change
 * it and then call Save, which rebuilds the whole document. Once set, heldBack_ makes every later
 * Save of the object fail before it touches the disk.
 */
#include "core/io/Preferences.h"

#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "core/base/Json.h"
#include "core/base/Log.h"
#include "core/io/Storage.h"

namespace sizeway {

namespace {

using Json = nlohmann::json;

// Save writes these tags and DecodeEntry looks them up, so changing one makes entries in existing
// files undecodable and Load treats those files as damaged.
constexpr const char* kStringTag = "s";
constexpr const char* kIntTag = "i";

// Receives the parser's report of where and why text is not JSON, without exceptions (the web
// build cannot catch them).
class SyntaxErrorReporter : public nlohmann::json_sax<Json> {
  public:
    std::string message;

    // The value events return true to keep the parser going; false would stop it before it reaches
    // the error, with the message still empty.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& error) override {
        // Drop the library's "[json.exception.parse_error.101] " tag; keep line, column, reason.
        const std::string_view text = error.what();
        // The tag opens the text, so the first "] " is its end, and the + 2 skips both characters.
        // Text without a tag is kept whole.
        const size_t tagEnd = text.find("] ");
        message = tagEnd == std::string_view::npos ? text : text.substr(tagEnd + 2);
        return false;
    }
};

// Parses the text a second time, because the parse in ReadValues yields only a discarded value
// without a reason. The result is empty for valid JSON.
std::string SyntaxError(const std::string& text) {
    SyntaxErrorReporter reporter;
    Json::sax_parse(text, &reporter);
    return reporter.message;
}

// The unsigned test must come first: is_number_integer also holds for unsigned numbers, and
// 18446744073709551615 read as int64_t would turn into -1 and pass the range check. Fractions and
// exponent forms, even 5.0, are refused.
std::optional<int> ToInt(const Json& number) {
    if (number.is_number_unsigned()) {
        const uint64_t value = number.get<uint64_t>();
        if (value > static_cast<uint64_t>(INT_MAX)) return std::nullopt;
        return static_cast<int>(value);
    }
    if (!number.is_number_integer()) return std::nullopt;
    const int64_t value = number.get<int64_t>();
    if (value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

// One stored entry, {"s": text} or {"i": integer}; false when it is neither.
bool DecodeEntry(const Json& entry, std::variant<std::string, int>& out) {
    // Exactly one member is required, so {"s": "a", "i": 1} is refused rather than one type being
    // picked.
    if (!entry.is_object() || entry.size() != 1) return false;
    if (auto text = entry.find(kStringTag); text != entry.end()) {
        if (!text->is_string()) return false;
        out = text->get<std::string>();
        return true;
    }
    auto number = entry.find(kIntTag);
    if (number == entry.end()) return false;
    std::optional<int> value = ToInt(*number);
    if (!value) return false;
    out = *value;
    return true;
}

// Whether the JSON pointer `path` lies in the top-level entry `key` ("/key" or below it).
bool IsWithin(const std::string& path, const std::string& key) {
    // The length test also guards path[0]: an empty path is shorter than "/" plus any key, so it
    // matches no entry.
    if (path.size() < key.size() + 1 || path[0] != '/' || path.compare(1, key.size(), key) != 0)
        return false;
    // The key must end where the path ends or a "/" follows. For key "a", "/a" and "/a/s" match
    // but "/ab" does not.
    return path.size() == key.size() + 1 || path[key.size() + 1] == '/';
}

std::string Started(size_t kept) {
    if (kept == 0) return "started empty";
    return "started with the " + std::to_string(kept) + " readable entries";
}

// Reads every sound entry of a stored file into `values`; returns what was wrong with the file,
// empty if nothing was.
std::string ReadValues(const StoredFile& stored,
                       std::map<std::string, std::variant<std::string, int>>& values) {
    if (stored.state == StoredFile::State::Unreadable) return stored.problem;
    const Json document = Json::parse(stored.bytes, nullptr, false);
    if (document.is_discarded()) return "not JSON: " + SyntaxError(stored.bytes);
    if (!document.is_object()) return "the top level is not a JSON object";
    std::string fault;
    size_t dropped = 0;
    // Searches the raw bytes, since the parsed object holds one value per key and no longer shows
    // a repeat.
    const std::optional<JsonLapse> lapse = FindJsonLapse(stored.bytes);
    for (const auto& [key, entry] : document.items()) {
        std::variant<std::string, int> value;
        if (DecodeEntry(entry, value)) {
            values[key] = std::move(value);
            continue;
        }
        // Only the first bad entry is named; with three, dropped ends at 3 and the text adds "and
        // 2 more".
        if (dropped++ == 0) {
            fault = "key \"" + key + "\" is not {\"s\": text} or {\"i\": 32-bit integer}";
        }
    }
    if (dropped > 1) fault += " (and " + std::to_string(dropped - 1) + " more bad entries)";
    if (!lapse) return fault;
    // Neither value of a repeated entry is trusted; the kept copy holds both.
    for (const auto& [key, unused] : document.items()) {
        // Runs after the decoding loop, which may already have stored this key. Erasing is
        // harmless to the iteration because it walks document, not values.
        if (IsWithin(lapse->path, key)) values.erase(key);
    }
    const std::string place = lapse->path.empty() ? "" : lapse->path + ": ";
    return place + lapse->message + (fault.empty() ? "" : "; " + fault);
}

}  // namespace

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
    Load();
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
    auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    // No conversion between types: get_if gives null for an integer, so a stored 5 yields the
    // fallback, not "5".
    const std::string* text = std::get_if<std::string>(&found->second);
    return text ? *text : fallback;
}

int Preferences::GetInt(const std::string& key, int fallback) const {
    auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    const int* number = std::get_if<int>(&found->second);
    return number ? *number : fallback;
}

bool Preferences::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

std::vector<std::string> Preferences::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& entry : values_) keys.push_back(entry.first);
    return keys;
}

// Save's result is dropped here and in the other changing methods; a caller learns of a failure
// through LastError.
void Preferences::SetString(const std::string& key, std::string value) {
    values_[key] = std::move(value);
    Save();
}

void Preferences::SetInt(const std::string& key, int value) {
    values_[key] = value;
    Save();
}

void Preferences::DeleteKey(const std::string& key) {
    values_.erase(key);
    Save();
}

// The file is not removed but rewritten as an empty object.
void Preferences::DeleteAll() {
    values_.clear();
    Save();
}

bool Preferences::Save() {
    if (!heldBack_.empty()) {
        lastError_ = heldBack_;
        Log::Write("Preferences not saved, the values stay in memory: " + heldBack_);
        return false;
    }
    Json document = Json::object();
    for (const auto& [key, value] : values_) {
        Json entry = Json::object();
        if (const std::string* text = std::get_if<std::string>(&value)) {
            entry[kStringTag] = *text;
        } else {
            entry[kIntTag] = std::get<int>(value);
        }
        document[key] = std::move(entry);
    }
    // The replace handler matters because dump's default one throws on invalid UTF-8. The map
    // keeps the original bytes, so a getter returns the replaced text only after a reload.
    const std::string text = document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";

    // A missing directory is created here; a failure to do so shows up as the write's error.
    std::error_code ignored;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ignored);

    std::string error;
    // The text goes to a temporary file that is then renamed over the old one, so a failed write
    // leaves the previous file as it was.
    if (!WriteFileAtomic(file_, text, &error)) {
        lastError_ = error;
        Log::Write("Preferences not saved, the values stay in memory: " + error);
        return false;
    }
    lastError_.clear();
    return true;
}

void Preferences::Load() {
    const StoredFile stored = ReadStoredFile(file_);
    // A missing file is no fault, and none is created until the first change.
    if (stored.state == StoredFile::State::Missing) return;

    const std::string fault = ReadValues(stored, values_);
    if (fault.empty()) return;

    std::string keepError;
    // Must precede the Save below, which would otherwise replace the damaged file before a copy of
    // it exists.
    const std::optional<std::filesystem::path> copy = KeepAside(file_, &keepError);
    if (!copy)
        heldBack_ = "the damaged " + file_.string() + " is left in place (" + keepError + ")";
    const std::string where = copy ? "kept a copy at " + copy->string()
                                   : "could not keep a copy (" + keepError +
                                         "), so it is left in place and not written over,";
    Log::Write("Preferences file " + file_.string() + " is damaged (" + fault + "); " + where +
               " and " + Started(values_.size()));
    // The readable entries go back into a sound file at once.
    if (copy && !values_.empty()) Save();
}

}  // namespace sizeway
