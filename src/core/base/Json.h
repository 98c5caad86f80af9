#pragma once

// Compact JSON output. The save file's bytes come from here: no spaces, keys in the order they are
// written, floats in the shortest form that reads back to the same 32-bit value. Parsing is
// nlohmann/json's; JsonOutline and ParsePlainJson serve documents in the plain form a large file
// of the project is written in, faster.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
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

/// What nlohmann's parser lets through without a word, in a document that it accepts.
struct JsonLapse {
    /// The JSON pointer of the place ("/objects/2/name"); empty when it is no place in the
    /// document (a NUL byte).
    std::string path;
    /// What is wrong there.
    std::string message;
};

/// The first lapse of `text`, a document nlohmann's parser accepts (with comments when
/// `comments`), or nothing. The parser ends the document at a NUL byte, so whatever follows one
/// would never be read; and of a key an object repeats it keeps the last value and drops the
/// first (a second "objects" list would drop the first list). Both are faults of the document.
std::optional<JsonLapse> FindJsonLapse(std::string_view text, bool comments = false);

/// The top level of a JSON document that is an object, found without building the document:
/// each member's key and value text, and for a value that is an array the text of each element.
/// Only a document in plain form is outlined: ASCII throughout, no comments, no byte order mark,
/// no \u escapes, no escapes in keys, no key twice in one object, numbers a double holds (integers
/// of at most 18 digits), nesting at most `maxDepth` containers deep, and otherwise valid JSON.
/// Every other document gives nothing, valid or not; nlohmann's parser then has the last word. Each
/// piece of an outlined document is valid JSON that ParsePlainJson reads as nlohmann's parser
/// would.
struct JsonOutline {
    struct Member {
        std::string_view key;
        std::string_view value;
        bool isArray = false;
        std::vector<std::string_view> elements;  ///< when isArray
    };
    std::vector<Member> members;  ///< in document order
};
std::optional<JsonOutline> OutlineJson(std::string_view text, std::size_t maxDepth);

/// Reads a piece of an outlined document (JsonOutline) into `out`: the same value, of the same
/// number types, as nlohmann::json::parse gives. Other text is not checked and must not be given.
void ParsePlainJson(std::string_view piece, nlohmann::json& out);

}  // namespace sizeway
