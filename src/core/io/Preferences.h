#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace sizeway {

// A key-value store of strings and integers kept in one JSON file. Every change is written at
// once (atomically), so a crash never loses a change that returned.
//
// File form: one JSON object, one member per key, whose value names its type:
//     {"Valmora": {"s": "text"}, "SessionCount": {"i": 5}}
// "s" holds a string, "i" a 32-bit integer. Strings are UTF-8; invalid sequences are stored
// as U+FFFD.
//
// A damaged file never stops the game: it is moved aside to the next kept-copy name
// ("<file>.corrupt", "<file>.corrupt.1", ...; the newest kKeptCopies stay), one log line says
// what was wrong and where the copy is, and the store starts with the entries that were still
// readable (none when the file is not JSON), writing them back at once. Anything at the path that
// is not a regular file, or is larger than kMaxStoredFileBytes, counts as damaged and is never
// read. When the damaged file cannot be moved aside it stays in place and this run writes no
// preferences over it. A failed write logs one line with the reason and keeps the values in
// memory, so the next successful write stores them.
class Preferences {
  public:
    // Opens the store kept in `file`, loading it when present.
    explicit Preferences(std::filesystem::path file);

    // The string under `key`; `fallback` when absent or holding an integer.
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    // The integer under `key`; `fallback` when absent or holding a string.
    int GetInt(const std::string& key, int fallback = 0) const;
    // True when `key` holds a value of either type.
    bool HasKey(const std::string& key) const;
    // Every key held, in byte order.
    std::vector<std::string> Keys() const;
    // Stores a string under `key` (replacing a value of either type) and saves.
    void SetString(const std::string& key, std::string value);
    // Stores an integer under `key` (replacing a value of either type) and saves.
    void SetInt(const std::string& key, int value);
    // Removes `key` and saves.
    void DeleteKey(const std::string& key);
    // Removes every key and saves.
    void DeleteAll();
    // Writes every value to the file; false (logged, see LastError) when the write fails.
    bool Save();
    // The reason the last Save failed; empty after a successful one.
    const std::string& LastError() const { return lastError_; }

  private:
    using Value = std::variant<std::string, int>;

    void Load();

    std::filesystem::path file_;
    std::map<std::string, Value> values_;
    std::string lastError_;
    // Set when a damaged file could not be moved aside: writing would destroy it.
    std::string heldBack_;
};

}  // namespace sizeway
