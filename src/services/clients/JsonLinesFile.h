#pragma once

// Appends one JSON object per line to a file, creating its directory when missing, so that a
// designer can read what an analytics service would have received. A failed write logs one
// line (once per file) and never stops the game.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace sizeway {

class JsonLinesFile {
  public:
    /// Records into `file`; an empty path records nothing.
    explicit JsonLinesFile(std::filesystem::path file)
        : file_(std::move(file)), directory_(file_.parent_path()) {}

    /// Appends `object` as one line.
    void Append(const nlohmann::json& object);
    /// Appends {"name": name} as one line.
    void AppendNamed(std::string_view name);
    /// Appends {"name": name, key: values} as one line, `values` as an object.
    void AppendNamed(std::string_view name, const std::string& key,
                     const std::map<std::string, std::string>& values);
    void AppendNamed(std::string_view name, const std::string& key,
                     const std::map<std::string, int>& values);
    const std::filesystem::path& File() const { return file_; }

    // A line written field by field into a buffer the file keeps, the same text `Append` makes
    // of an object with these members, so that a frequent record allocates nothing once the
    // buffer has grown. Members must come in the order of their keys (as an object sorts them).
    /// Starts a line: an empty object.
    void BeginLine();
    /// Adds the member `key` (plain ASCII, no character to escape) with a string value.
    void Member(std::string_view key, std::string_view value);
    /// Adds the member `key` with a whole number.
    void Member(std::string_view key, long long value);
    /// Adds the member `key` with a number, written as an object's double is (null when not
    /// finite).
    void Member(std::string_view key, double value);
    /// Ends the line and appends it.
    void EndLine();

  private:
    void Key(std::string_view key);
    void Write(std::string_view line);

    std::filesystem::path file_;
    std::filesystem::path directory_;
    std::string line_;
    bool failed_ = false;
};

}  // namespace sizeway
