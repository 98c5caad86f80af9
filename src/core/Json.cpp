#include "core/Json.h"

#include <cmath>
#include <cstdio>

#include "core/NumberText.h"

namespace sizeway {

void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (hasValue_.empty()) return;
    if (hasValue_.back()) text_ += ',';
    hasValue_.back() = true;
}

void JsonWriter::BeginObject() {
    BeforeValue();
    text_ += '{';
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
    text_ += QuoteJson(key);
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
    text_ += std::to_string(value);
}

void JsonWriter::Float(float value) {
    BeforeValue();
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
    text_ += QuoteJson(value);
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
    return out;
}

}  // namespace sizeway
