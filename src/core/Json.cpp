/*
 * Builds JSON by appending to one string, without a tree in between. Every value and key first
 * passes through BeforeValue, which places commas from a stack holding one flag per open
 * container. The caller keeps the order valid: each End matches its Begin, and in an object each
 * value follows a Key.
 */
#include "core/Json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/NumberText.h"

namespace sizeway {

void JsonWriter::BeforeValue() {
    // Writing a:1, b:2 in an object: Key(a) finds the flag false and sets it, Int(1) only uses up
    // afterKey_, and Key(b) finds the flag true and adds the comma.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (hasValue_.empty()) return;
    if (hasValue_.back()) text_ += ',';
    hasValue_.back() = true;
}

void JsonWriter::Clear() {
    text_.clear();
    hasValue_.clear();
    afterKey_ = false;
}

void JsonWriter::BeginObject() {
    BeforeValue();
    text_ += '{';
    // Pushed after BeforeValue, which had to see the flag of the enclosing container.
    hasValue_.push_back(false);
}

void JsonWriter::EndObject() {
    text_ += '}';
    hasValue_.pop_back();
}

void JsonWriter::BeginArray() {
    BeforeValue();
    text_ += '[';
    hasValue_.push_back(false);
}

void JsonWriter::EndArray() {
    text_ += ']';
    hasValue_.pop_back();
}

void JsonWriter::Key(std::string_view key) {
    BeforeValue();
    AppendQuotedJson(text_, key);
    text_ += ':';
    afterKey_ = true;
}

void JsonWriter::Null() {
    BeforeValue();
    text_ += "null";
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    text_ += value ? "true" : "false";
}

void JsonWriter::Int(int64_t value) {
    BeforeValue();
    // The longest 64-bit value takes 20 characters with its sign, so the conversion cannot run out
    // of room.
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text_.append(digits, static_cast<std::size_t>(end - digits));
}

void JsonWriter::Float(float value) {
    BeforeValue();
    // Whole numbers below 100,000, most numbers of a save: their shortest text is their digits
    // (scientific notation is never shorter there), and FormatFloat's exact decimal expansion
    // would allocate.
    if (value == std::trunc(value) && std::fabs(value) < 100000.0f &&
        !(value == 0 && std::signbit(value))) {
        // Enough for the longest case, -99999, at six characters.
        char digits[8];
        const char* end =
            std::to_chars(digits, digits + sizeof digits, static_cast<int>(value)).ptr;
        text_.append(digits, static_cast<std::size_t>(end - digits));
        return;
    }
    text_ += FormatFloat(value);
}

void JsonWriter::Double(double value) {
    BeforeValue();
    if (!std::isfinite(value)) {
        text_ += '0';
        return;
    }
    text_ += FormatShortest(value);
}

void JsonWriter::String(std::string_view value) {
    BeforeValue();
    AppendQuotedJson(text_, value);
}

void JsonWriter::Raw(std::string_view json) {
    BeforeValue();
    text_ += json;
}

std::string FormatFloat(float value) {
    if (!std::isfinite(value)) return "0";
    // "-0" would read back as the integer 0 and lose its sign.
    if (value == 0 && std::signbit(value)) return "-0.0";
    return FormatShortest(value);
}

std::string QuoteJson(std::string_view value) {
    std::string out;
    out.reserve(value.size() + 2);
    AppendQuotedJson(out, value);
    return out;
}

void AppendQuotedJson(std::string& out, std::string_view value) {
    out += '"';
    for (char c : value) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

}  // namespace sizeway
