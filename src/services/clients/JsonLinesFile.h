#pragma once

// Appends one JSON object per line to a file, creating its directory when missing, so that a
// designer can read what an analytics service would have received. A failed write logs one
// line (once per file) and never stops the game.

#include <filesystem>

#include <nlohmann/json.hpp>

namespace sizeway {

class JsonLinesFile {
  public:
    /// Records into `file`; an empty path records nothing.
    explicit JsonLinesFile(std::filesystem::path file) : file_(std::move(file)) {}

    /// Appends `object` as one line.
    void Append(const nlohmann::json& object);
    const std::filesystem::path& File() const { return file_; }

  private:
    std::filesystem::path file_;
    bool failed_ = false;
};

}  // namespace sizeway
