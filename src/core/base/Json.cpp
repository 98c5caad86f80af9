#include "core/base/Json.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>
#include <version>

#include "core/base/NumberText.h"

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

void JsonWriter::Clear() {
    text_.clear();
    hasValue_.clear();
    afterKey_ = false;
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

namespace {

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The powers of ten a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMaxExactPower = 22;
// Significant digits that always make an exact double (10^15 < 2^53).
constexpr int kMaxExactDigits = 15;

// Adds a number's written exponent (the text after its 'e') to `exponent`, moving `at` past it;
// false when there are no digits or the exponent is far beyond any double.
bool AddExponent(const char*& at, const char* end, int& exponent) {
    const bool down = at != end && *at == '-';
    if (at != end && (*at == '-' || *at == '+')) ++at;
    if (at == end || !IsDigit(*at)) return false;
    int written = 0;
    for (; at != end && IsDigit(*at); ++at) {
        written = written * 10 + (*at - '0');
        if (written > 1000) return false;
    }
    exponent += down ? -written : written;
    return true;
}

// The number `text` stands for when it has at most 15 significant digits and a decimal exponent
// of at most 22 either way: both the digits and the power of ten are exact doubles, so one
// multiplication or division rounds it correctly, as a full parser does. Nearly every number of
// a scene is such ("0.35", "-12", "2.5e-3"); a browser's library parses a float only by strtod on
// a copy, which cost a twentieth of the scene's load. False for every other text (the full
// parser has the last word), never a different value.
bool ReadShortDecimal(const char* at, const char* end, double& value) {
    const bool negative = at != end && *at == '-';
    if (negative) ++at;
    uint64_t digits = 0;
    int significant = 0;
    int exponent = 0;
    // Leading zeros are not significant; each digit after the point lowers the exponent.
    const auto take = [&](char c) {
        if (significant == 0 && c == '0') return true;
        if (++significant > kMaxExactDigits) return false;
        digits = digits * 10 + static_cast<uint64_t>(c - '0');
        return true;
    };
    if (at == end || !IsDigit(*at)) return false;
    for (; at != end && IsDigit(*at); ++at) {
        if (!take(*at)) return false;
    }
    if (at != end && *at == '.') {
        ++at;
        if (at == end || !IsDigit(*at)) return false;
        for (; at != end && IsDigit(*at); ++at, --exponent) {
            if (!take(*at)) return false;
        }
    }
    if (at != end && (*at == 'e' || *at == 'E') && !AddExponent(++at, end, exponent)) return false;
    if (at != end) return false;
    if (digits == 0) {
        value = negative ? -0.0 : 0.0;
        return true;
    }
    if (exponent < -kMaxExactPower || exponent > kMaxExactPower) return false;
    const auto exact = static_cast<double>(digits);
    value =
        exponent < 0 ? exact / kExactPowersOfTen[-exponent] : exact * kExactPowersOfTen[exponent];
    if (negative) value = -value;
    return true;
}

// The double a JSON number's text stands for, rounded as nlohmann's parser rounds it (both are
// correctly rounded); false when the text is not wholly a number or the value is out of range.
bool ReadDouble(const char* begin, const char* end, double& value) {
    if (ReadShortDecimal(begin, end, value)) return true;
#if defined(__cpp_lib_to_chars)
    const auto [stop, ec] = std::from_chars(begin, end, value);
    return ec == std::errc() && stop == end;
#else
    // A C++ library without floating-point from_chars: strtod, as nlohmann itself does, on a
    // copy written with the locale's decimal point.
    std::string copy(begin, end);
    const char point = *std::localeconv()->decimal_point;
    for (char& c : copy) {
        if (c == '.') c = point;
    }
    errno = 0;
    char* stop = nullptr;
    value = std::strtod(copy.c_str(), &stop);
    return errno != ERANGE && stop == copy.c_str() + copy.size();
#endif
}

constexpr bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Whether the texts in [begin, end) all differ; may reorder them.
bool AllDifferent(std::vector<std::string_view>::iterator begin,
                  std::vector<std::string_view>::iterator end) {
    if (end - begin <= 8) {
        // Most objects are small: compare each pair rather than sort.
        for (auto a = begin; a != end; ++a) {
            if (std::find(a + 1, end, *a) != end) return false;
        }
        return true;
    }
    std::sort(begin, end);
    return std::adjacent_find(begin, end) == end;
}

// Checks the plain form of JsonOutline, one value at a time; false at anything else.
class PlainScanner {
  public:
    PlainScanner(std::string_view text, std::size_t maxDepth)
        : at_(text.data()), end_(text.data() + text.size()), maxDepth_(maxDepth) {}

    void SkipSpace() {
        while (at_ != end_ && IsSpace(*at_)) ++at_;
    }
    bool AtEnd() const { return at_ == end_; }
    const char* Here() const { return at_; }
    bool Take(char c) {
        if (at_ == end_ || *at_ != c) return false;
        ++at_;
        return true;
    }
    bool Peek(char c) const { return at_ != end_ && *at_ == c; }

    // A string, the opening quote next; `escaped` tells whether it holds an escape.
    bool String(bool& escaped) {
        if (!Take('"')) return false;
        escaped = false;
        while (at_ != end_) {
            const auto c = static_cast<unsigned char>(*at_++);
            if (c == '"') return true;
            if (c < 0x20 || c >= 0x80) return false;
            if (c == '\\') {
                if (at_ == end_) return false;
                switch (*at_++) {
                    case '"':
                    case '\\':
                    case '/':
                    case 'b':
                    case 'f':
                    case 'n':
                    case 'r':
                    case 't':
                        escaped = true;
                        break;
                    default:
                        return false;
                }
            }
        }
        return false;
    }

    bool Number() {
        const char* start = at_;
        Take('-');
        if (Take('0')) {
        } else if (at_ != end_ && *at_ >= '1' && *at_ <= '9') {
            while (at_ != end_ && IsDigit(*at_)) ++at_;
        } else {
            return false;
        }
        bool isFloat = false;
        if (Take('.')) {
            isFloat = true;
            if (at_ == end_ || !IsDigit(*at_)) return false;
            while (at_ != end_ && IsDigit(*at_)) ++at_;
        }
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            isFloat = true;
            ++at_;
            if (!Take('+')) Take('-');
            if (at_ == end_ || !IsDigit(*at_)) return false;
            while (at_ != end_ && IsDigit(*at_)) ++at_;
        }
        if (!isFloat) return at_ - start <= 18;
        double value = 0;
        return ReadDouble(start, at_, value) && std::isfinite(value);
    }

    bool Literal(std::string_view word) {
        if (static_cast<std::size_t>(end_ - at_) < word.size() ||
            std::string_view(at_, word.size()) != word)
            return false;
        at_ += word.size();
        return true;
    }

    // Any value; `depth` counts the containers around it.
    bool Value(std::size_t depth) {
        if (at_ == end_) return false;
        bool escaped = false;
        switch (*at_) {
            case '{':
                return Object(depth + 1);
            case '[':
                return Array(depth + 1, nullptr);
            case '"':
                return String(escaped);
            case 't':
                return Literal("true");
            case 'f':
                return Literal("false");
            case 'n':
                return Literal("null");
            default:
                return Number();
        }
    }

    // An array at `depth`, the bracket next; `elements`, when given, learns each element's text.
    bool Array(std::size_t depth, std::vector<std::string_view>* elements) {
        if (depth > maxDepth_ || !Take('[')) return false;
        SkipSpace();
        if (Take(']')) return true;
        for (;;) {
            SkipSpace();
            const char* start = at_;
            if (!Value(depth)) return false;
            if (elements) elements->emplace_back(start, static_cast<std::size_t>(at_ - start));
            SkipSpace();
            if (Take(']')) return true;
            if (!Take(',')) return false;
        }
    }

    // An object at `depth`, the brace next. Its keys hold no escapes and differ from each other:
    // a repeated key is a fault that nlohmann's parser would let through, and the slow path names
    // it; an escape could make two different texts one key.
    bool Object(std::size_t depth) {
        if (depth > maxDepth_ || !Take('{')) return false;
        SkipSpace();
        if (Take('}')) return true;
        const std::size_t first = keys_.size();
        for (;;) {
            SkipSpace();
            bool escaped = false;
            const char* keyStart = at_;
            if (!String(escaped) || escaped) return false;
            keys_.emplace_back(keyStart, static_cast<std::size_t>(at_ - keyStart));
            SkipSpace();
            if (!Take(':')) return false;
            SkipSpace();
            if (!Value(depth)) return false;
            SkipSpace();
            if (Take('}')) return KeysDiffer(first);
            if (!Take(',')) return false;
        }
    }

  private:
    // Whether the keys from `first` on are all different; drops them.
    bool KeysDiffer(std::size_t first) {
        const auto begin = keys_.begin() + static_cast<std::ptrdiff_t>(first);
        const bool differ = AllDifferent(begin, keys_.end());
        keys_.erase(begin, keys_.end());
        return differ;
    }

    std::vector<std::string_view> keys_;  // the keys of the objects being scanned
    const char* at_;
    const char* end_;
    std::size_t maxDepth_;
};

// Builds checked plain text (PlainScanner) as nlohmann's DOM parser would: the same number
// types, and of an object's repeated keys the last value.
class PlainBuilder {
  public:
    explicit PlainBuilder(std::string_view text)
        : at_(text.data()), end_(text.data() + text.size()) {}

    void Value(nlohmann::json& out) {
        SkipSpace();
        switch (*at_) {
            case '{':
                return Object(out);
            case '[':
                return Array(out);
            case '"': {
                std::string text;
                String(text);
                out = std::move(text);
                return;
            }
            case 't':
                at_ += 4;
                out = true;
                return;
            case 'f':
                at_ += 5;
                out = false;
                return;
            case 'n':
                at_ += 4;
                out = nullptr;
                return;
            default:
                Number(out);
                return;
        }
    }

  private:
    void Object(nlohmann::json& out) {
        ++at_;
        out = nlohmann::json::object();
        auto& members = out.get_ref<nlohmann::json::object_t&>();
        SkipSpace();
        if (*at_ == '}') {
            ++at_;
            return;
        }
        for (;;) {
            SkipSpace();
            std::string key;
            String(key);
            SkipSpace();
            ++at_;  // ':'
            Value(members[std::move(key)]);
            SkipSpace();
            if (*at_++ == '}') return;
        }
    }

    // The elements wait on a stack of their own, so that the array is made at its size in one
    // allocation (most arrays are short: vectors and colours).
    void Array(nlohmann::json& out) {
        ++at_;
        const std::size_t first = pending_.size();
        SkipSpace();
        if (*at_ == ']') {
            ++at_;
        } else {
            for (;;) {
                nlohmann::json element;
                Value(element);
                pending_.push_back(std::move(element));
                SkipSpace();
                if (*at_++ == ']') break;
            }
        }
        const auto begin = pending_.begin() + static_cast<std::ptrdiff_t>(first);
        out = nlohmann::json::array_t(std::make_move_iterator(begin),
                                      std::make_move_iterator(pending_.end()));
        pending_.erase(begin, pending_.end());
    }

    void SkipSpace() {
        while (at_ != end_ && IsSpace(*at_)) ++at_;
    }

    void String(std::string& out) {
        ++at_;  // '"'
        const char* start = at_;
        while (*at_ != '"' && *at_ != '\\') ++at_;
        out.assign(start, at_);
        while (*at_ != '"') {
            if (*at_ != '\\') {
                out += *at_++;
                continue;
            }
            ++at_;
            switch (*at_++) {
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                default:  // '"', '\\', '/'
                    out += at_[-1];
                    break;
            }
        }
        ++at_;
    }

    void Number(nlohmann::json& out) {
        const char* start = at_;
        bool isFloat = false;
        if (*at_ == '-') ++at_;
        for (; at_ != end_; ++at_) {
            const char c = *at_;
            if (c == '.' || c == 'e' || c == 'E') {
                isFloat = true;
            } else if (!IsDigit(c) && c != '+' && c != '-') {
                break;
            }
        }
        if (isFloat) {
            double value = 0;
            ReadDouble(start, at_, value);
            out = value;
        } else if (*start == '-') {
            int64_t value = 0;
            std::from_chars(start, at_, value);
            out = value;
        } else {
            uint64_t value = 0;
            std::from_chars(start, at_, value);
            out = value;
        }
    }

    const char* at_;
    const char* end_;
    std::vector<nlohmann::json> pending_;  // elements of the arrays being read
};

// Follows a document's objects and arrays through the parser's events, to name the place of a
// key that an object repeats. Stops the parse at the first one.
class RepeatedKeyFinder : public nlohmann::json_sax<nlohmann::json> {
  public:
    std::optional<JsonLapse> found;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override {
        open_.push_back({true, {}, {}, 0});
        return true;
    }
    bool key(string_t& key) override {
        Open& object = open_.back();
        object.key = key;
        if (object.keys.insert(key).second) return true;
        found = JsonLapse{Path(), "the key " + QuoteJson(key) +
                                      " is given twice in one object; the second would silently "
                                      "replace the first"};
        return false;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override {
        open_.push_back({false, {}, {}, 0});
        return true;
    }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

  private:
    struct Open {
        bool isObject;
        std::set<std::string> keys;  // an object's keys so far
        std::string key;             // an object's current key
        std::size_t index;           // an array's current element
    };

    // A value ends: in an array the next one is the next element.
    bool Value() {
        if (!open_.empty() && !open_.back().isObject) ++open_.back().index;
        return true;
    }
    bool Close() {
        open_.pop_back();
        return Value();
    }
    std::string Path() const {
        std::string path;
        for (const Open& open : open_) {
            path += '/';
            path += open.isObject ? open.key : std::to_string(open.index);
        }
        return path;
    }

    std::vector<Open> open_;
};

// "line L, column C" of byte `at`, counted as nlohmann's messages count them.
std::string LineAndColumn(std::string_view text, std::size_t at) {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < at; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

std::optional<JsonLapse> FindJsonLapse(std::string_view text, bool comments) {
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        return JsonLapse{{},
                         "not valid JSON: a NUL byte at " + LineAndColumn(text, nul) +
                             "; the parser would end the document there and ignore the rest"};
    }
    RepeatedKeyFinder finder;
    nlohmann::json::sax_parse(text, &finder, nlohmann::json::input_format_t::json, true, comments);
    return finder.found;
}

std::optional<JsonOutline> OutlineJson(std::string_view text, std::size_t maxDepth) {
    PlainScanner scan(text, maxDepth);
    JsonOutline outline;
    scan.SkipSpace();
    if (maxDepth < 1 || !scan.Take('{')) return std::nullopt;
    scan.SkipSpace();
    if (!scan.Take('}')) {
        for (;;) {
            scan.SkipSpace();
            JsonOutline::Member member;
            const char* keyStart = scan.Here();
            bool escaped = false;
            if (!scan.String(escaped) || escaped) return std::nullopt;
            member.key = std::string_view(keyStart + 1,
                                          static_cast<std::size_t>(scan.Here() - keyStart - 2));
            scan.SkipSpace();
            if (!scan.Take(':')) return std::nullopt;
            scan.SkipSpace();
            const char* valueStart = scan.Here();
            member.isArray = scan.Peek('[');
            if (!(member.isArray ? scan.Array(2, &member.elements) : scan.Value(1)))
                return std::nullopt;
            member.value =
                std::string_view(valueStart, static_cast<std::size_t>(scan.Here() - valueStart));
            outline.members.push_back(std::move(member));
            scan.SkipSpace();
            if (scan.Take('}')) break;
            if (!scan.Take(',')) return std::nullopt;
        }
    }
    scan.SkipSpace();
    if (!scan.AtEnd()) return std::nullopt;
    std::vector<std::string_view> keys;
    keys.reserve(outline.members.size());
    for (const JsonOutline::Member& member : outline.members) keys.push_back(member.key);
    if (!AllDifferent(keys.begin(), keys.end())) return std::nullopt;
    return outline;
}

void ParsePlainJson(std::string_view piece, nlohmann::json& out) {
    PlainBuilder(piece).Value(out);
}

}  // namespace sizeway
