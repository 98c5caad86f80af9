#pragma once

// Compact JSON output. The save file's bytes come from here: no spaces, keys in the order they are
// written, floats in the shortest form that reads back to the same 32-bit value. Parsing is
// nlohmann/json's.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sizeway {

class JsonWriter {
  public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    /// Writes an object key; the next value belongs to it.
    void Key(std::string_view key);
    void Null();
    void Bool(bool value);
    void Int(int64_t value);
    void Float(float value);
    void Double(double value);
    void String(std::string_view value);
    /// Inserts already formatted JSON as one value.
    void Raw(std::string_view json);

    /// Starts over with no text, keeping the storage already grown.
    void Clear();

    const std::string& Text() const { return text_; }
    std::string Take() { return std::move(text_); }

  private:
    void BeforeValue();

    std::string text_;
    // One entry per open container: true once it holds a value, so the next needs a comma.
    std::vector<bool> hasValue_;
    bool afterKey_ = false;
};

/// Shortest decimal text that reads back to the same float ("0.33", "1", "-2.5e-07").
/// Not-a-number and infinities, which JSON cannot hold, are written as 0.
std::string FormatFloat(float value);

/// `value` as a JSON string literal, quotes included.
std::string QuoteJson(std::string_view value);
/// Appends QuoteJson(value) to `out`.
void AppendQuotedJson(std::string& out, std::string_view value);

}  // namespace sizeway
