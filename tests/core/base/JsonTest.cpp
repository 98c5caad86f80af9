// The compact JSON writer: its quick forms give the same text as the general ones, and a writer
// kept between texts reuses its storage. The outline of a plain document: what it takes, and
// that its pieces read as nlohmann's parser reads them.

#include "core/base/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "support/AllocationCounter.h"

namespace sizeway::testing {
namespace {

std::string WrittenFloat(float value) {
    JsonWriter out;
    out.Float(value);
    return out.Text();
}

// Whole numbers take a path of their own; every one of them near its edges, and the values
// around it, must read as FormatFloat writes them.
TEST(JsonWriterTest, FloatsAreWrittenAsFormatFloatWritesThem) {
    for (int whole = -100001; whole <= 100001; ++whole) {
        const auto value = static_cast<float>(whole);
        ASSERT_EQ(WrittenFloat(value), FormatFloat(value)) << whole;
    }
    const float inf = std::numeric_limits<float>::infinity();
    for (float value : {-0.0f, 0.5f, -0.25f, 99999.5f, 1e5f, 1e6f, 1e7f, -1e10f, 16777216.0f,
                        3.0e38f, 1e-40f, inf, -inf, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_EQ(WrittenFloat(value), FormatFloat(value)) << value;
    }
}

TEST(JsonWriterTest, IntegersKeysAndStrings) {
    JsonWriter out;
    out.BeginObject();
    out.Key("aKeyLongerThanAShortString");
    out.Int(std::numeric_limits<int64_t>::min());
    out.Key("b");
    out.Int(0);
    out.Key("quoted \"k\"");
    out.String("line\nbreak\t\x01 \\ end");
    out.EndObject();
    EXPECT_EQ(out.Text(),
              "{\"aKeyLongerThanAShortString\":-9223372036854775808,\"b\":0,"
              "\"quoted \\\"k\\\"\":\"line\\nbreak\\t\\u0001 \\\\ end\"}");
}

// A save made again with the writer it was made with allocates nothing: the same text, or one
// no longer, fits the storage the first grew, and floats with decimals are written without
// allocating too.
TEST(JsonWriterTest, AKeptWriterAllocatesNothingTheSecondTime) {
    JsonWriter out;
    auto write = [&out](int round) {
        out.Clear();
        out.BeginObject();
        out.Key("playerSaveLoadData");
        out.BeginObject();
        out.Key("coins");
        out.Int(1234 + round);
        out.Key("progress");
        out.Float(static_cast<float>(round));
        out.Key("share");
        out.Float(static_cast<float>(round) + 0.33f);
        out.Key("currentWearHat");
        out.String("PartyConeWithALongName");
        out.EndObject();
        out.Key("hatSaveLoadData");
        out.BeginArray();
        for (int i = 0; i < 9; ++i) {
            out.BeginObject();
            out.Key("isOpened");
            out.Bool(i % 2 == 0);
            out.EndObject();
        }
        out.EndArray();
        out.EndObject();
    };
    write(0);
    const std::string first = out.Text();
    const uint64_t before = AllocationCount();
    write(0);
    write(7);
    EXPECT_EQ(AllocationCount() - before, 0u);
    write(0);
    EXPECT_EQ(out.Text(), first);
}

// The same value with the same types throughout: an unsigned 1 and a signed 1 compare equal in
// nlohmann but are read differently (JsonCodec<int>).
::testing::AssertionResult SameJson(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.type() != b.type() || a != b)
        return ::testing::AssertionFailure() << a.dump() << " vs " << b.dump();
    if (a.is_structured()) {
        auto ia = a.begin();
        for (auto ib = b.begin(); ib != b.end(); ++ia, ++ib) {
            if (a.is_object() && ia.key() != ib.key())
                return ::testing::AssertionFailure() << ia.key() << " vs " << ib.key();
            if (auto same = SameJson(*ia, *ib); !same) return same;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(JsonOutlineTest, PiecesReadAsTheWholeParserReadsThem) {
    const char* const documents[] = {
        R"({})",
        " \t\r\n{ \"a\" : 1 , \"b\":[ ] }\n",
        (R"({"objects": [{"name": "x", "n": 0, "m": -0, "k": 18446744073709551, "j": -922337203685477)"
         R"(, "f": [0.5, -0.0, 1e5, 1E-7, 2.5e+10, 123456789012345678901234567890.5]}]})"),
        R"({"objects": [true, false, null, "", "a\"b\\c\/d\b\f\n\r\t", [[[]]], {"z": 1, "a": 2}]})",
        R"({"list": [{"k1": 1, "k2": 2, "k3": 3, "k4": 4, "k5": 5, "k6": 6, "k7": 7, "k8": 8,
            "k9": {"k1": 1, "k2": 2}}], "scalar": 3, "text": "t"})",
        R"({"objects": [{"a": {"b": {"c": [1, [2, [3, {"d": null}]]]}}}]})",
    };
    for (const char* text : documents) {
        const std::optional<JsonOutline> outline = OutlineJson(text, 16);
        ASSERT_TRUE(outline) << text;
        const nlohmann::json whole = nlohmann::json::parse(text);
        ASSERT_EQ(outline->members.size(), whole.size()) << text;
        for (const JsonOutline::Member& member : outline->members) {
            const nlohmann::json& expected = whole.at(std::string(member.key));
            nlohmann::json read;
            ParsePlainJson(member.value, read);
            EXPECT_TRUE(SameJson(read, expected)) << text;
            ASSERT_EQ(member.isArray, expected.is_array()) << text;
            if (!member.isArray) continue;
            ASSERT_EQ(member.elements.size(), expected.size()) << text;
            for (std::size_t i = 0; i < member.elements.size(); ++i) {
                ParsePlainJson(member.elements[i], read);
                EXPECT_TRUE(SameJson(read, expected[i])) << text << " element " << i;
            }
        }
    }
}

// A number of a plain document reads to the very double nlohmann's parser reads, sign of zero
// included: on both sides of where a short decimal is multiplied or divided by an exact power of
// ten instead of parsed in full (15 and 16 significant digits, exponents of 22 and 23 either
// way, leading and trailing zeros), and over a sweep of the forms a scene's numbers take.
TEST(JsonOutlineTest, NumbersReadToTheParsersDoubleToTheBit) {
    std::vector<std::string> numbers = {"0.0",
                                        "-0.0",
                                        "0e0",
                                        "-0e5",
                                        "0.000",
                                        "1.0",
                                        "-1.5",
                                        "0.1",
                                        "0.2",
                                        "0.3",
                                        "0.33",
                                        "1e22",
                                        "1e23",
                                        "-1e22",
                                        "1e-22",
                                        "1e-23",
                                        "123456789012345.0",
                                        "1234567890123456.0",
                                        "999999999999999.9",
                                        "9007199254740993.0",
                                        "0.000123456789012345",
                                        "0.0001234567890123456",
                                        "123456789012345e7",
                                        "123456789012345e8",
                                        "1.5e-22",
                                        "1.5e-21",

                                        "2.2250738585072014e-308",
                                        "1.7976931348623157e308",
                                        "1.50000000000000000000",
                                        "0.000000000000000000015",
                                        "3.4028234663852886e38",
                                        "2.5E+10",
                                        "2.5e+022",
                                        "7e-10",
                                        "0.30000000000000004",
                                        "1000000000000000.0",
                                        "100000000000000.0e8"};
    // A fixed series: digits of 1 to 17, a point anywhere, exponents from -30 to 30.
    uint64_t seed = 88172645463325252u;
    const auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    for (int i = 0; i < 20000; ++i) {
        const int count = 1 + static_cast<int>(next() % 17);
        std::string digits;
        for (int d = 0; d < count; ++d) digits += static_cast<char>('0' + next() % 10);
        const std::size_t point = 1 + next() % digits.size();
        // JSON has no leading zeros but the one before the point.
        if (point > 1 && digits[0] == '0') digits[0] = static_cast<char>('1' + next() % 9);
        std::string text = (next() % 2 ? "-" : "") + digits.substr(0, point) + "." +
                           (point < digits.size() ? digits.substr(point) : "0");
        if (next() % 2) text += "e" + std::to_string(static_cast<int>(next() % 61) - 30);
        numbers.push_back(text);
    }
    for (const std::string& number : numbers) {
        const std::string text = "{\"n\": " + number + "}";
        const std::optional<JsonOutline> outline = OutlineJson(text, 16);
        ASSERT_TRUE(outline) << number;
        nlohmann::json read;
        ParsePlainJson(outline->members[0].value, read);
        const double expected = nlohmann::json::parse(text).at("n").get<double>();
        ASSERT_TRUE(read.is_number_float()) << number;
        const double got = read.get<double>();
        EXPECT_EQ(std::signbit(got), std::signbit(expected)) << number;
        EXPECT_EQ(got, expected) << number;
    }
}

// Anything outside the plain form is left to nlohmann, valid or not: comments, a byte order
// mark, \u escapes, other than ASCII, numbers a double cannot hold or that nlohmann reads by
// another rule, too deep, and every fault.
TEST(JsonOutlineTest, AnythingButThePlainFormIsLeftToTheWholeParser) {
    const std::string deep = "{\"a\":" + std::string(16, '[') + std::string(16, ']') + "}";
    const std::string shallowEnough = "{\"a\":" + std::string(15, '[') + std::string(15, ']') + "}";
    ASSERT_TRUE(OutlineJson(shallowEnough, 16));
    const std::string notPlain[] = {
        "",
        "  ",
        "[]",
        "1",
        "\"text\"",
        "null",
        "{\"a\": 1} // note",
        "/* note */ {}",
        "\xEF\xBB\xBF{}",
        R"({"a": "\u0041"})",
        "{\"a\": \"caf\xC3\xA9\"}",
        R"({"\n": 1})",
        R"({"a": 1e400})",
        R"({"a": -1e400})",
        R"({"a": 1e-400})",
        R"({"a": 1234567890123456789})",
        R"({"a": 01})",
        R"({"a": 1.})",
        R"({"a": .5})",
        R"({"a": +1})",
        R"({"a": 1e})",
        R"({"a": -})",
        R"({"a": tru})",
        R"({"a": nul})",
        R"({"a": [1,]})",
        R"({"a": 1,})",
        R"({"a" 1})",
        R"({"a": [1 2]})",
        R"({a: 1})",
        "{\"a\": \"tab\there\"}",
        R"({"a": "open)",
        R"({"a": "bad \x"})",
        R"({"a": 1} {})",
        R"({"a": 1}])",
        R"({"a": [)",
        deep,
        // A key given twice, which the whole parser lets through and the loader refuses; a key
        // with an escape, which could spell another key a second time.
        R"({"list": [{"dup": 1, "dup": {"x": [1]}, "dup": "last"}], "scalar": 3, "text": "t"})",
        R"({"a": 1, "b": 2, "c": 3, "d": 4, "e": 5, "f": 6, "g": 7, "h": 8, "i": 9, "d": 10})",
        R"({"a": [{"b": {"c": 1, "c": 2}}]})",
        R"({"a": [{"\/": 1, "/": 2}]})",
    };
    for (const std::string& text : notPlain) EXPECT_FALSE(OutlineJson(text, 16)) << text;
}

// What nlohmann's parser accepts without a word and a reader here must refuse, with its place.
TEST(JsonLapseTest, NulBytesAndRepeatedKeysAreFoundWithTheirPlace) {
    struct Case {
        const char* name;
        std::string text;
        bool comments;
        std::optional<std::string> path;  // nothing: no lapse
        const char* message;
    };
    const Case cases[] = {
        {"sound", R"({"a": [{"b": 1}, {"b": 2}], "c": {"b": 3}})", false, std::nullopt, ""},
        {"the same key in two objects", R"([{"k": 1}, {"k": 1, "j": {"k": 2}}])", false,
         std::nullopt, ""},
        {"bytes after a NUL", std::string("{\"a\": 1}\n  \0junk", 16), false, "",
         "not valid JSON: a NUL byte at line 2, column 3; the parser would end the document "
         "there and ignore the rest"},
        {"a NUL at the very end", std::string("{}\0", 3), false, "",
         "a NUL byte at line 1, column 3"},
        {"a repeated top-level key", R"({"objects": [1], "objects": []})", false, "/objects",
         "the key \"objects\" is given twice in one object; the second would silently replace "
         "the first"},
        {"a repeated key deep down", R"({"a": [0, [1, {"x": 1}], {"b": {"y": 1, "y": 2}}]})", false,
         "/a/2/b/y", "the key \"y\" is given twice"},
        {"a repeated key after a closed array", R"([[1, 2], {"z": [], "z": 0}])", false, "/1/z",
         "the key \"z\" is given twice"},
        {"a key spelt two ways", R"({"\u0061": 1, "a": 2})", false, "/a",
         "the key \"a\" is given twice"},
        {"a repeated key among comments", "{\"a\": 1, // one\n \"a\": 2}", true, "/a",
         "the key \"a\" is given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(nlohmann::json::parse(c.text, nullptr, false, c.comments).is_discarded())
            << "the parser takes it";
        const std::optional<JsonLapse> lapse = FindJsonLapse(c.text, c.comments);
        ASSERT_EQ(lapse.has_value(), c.path.has_value()) << (lapse ? lapse->message : "");
        if (!lapse) continue;
        EXPECT_EQ(lapse->path, *c.path);
        EXPECT_NE(lapse->message.find(c.message), std::string::npos) << lapse->message;
    }
}

}  // namespace
}  // namespace sizeway::testing
