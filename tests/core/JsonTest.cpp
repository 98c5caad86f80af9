// The compact JSON writer: its quick forms give the same text as the general ones, and a writer
// kept between texts reuses its storage. The outline of a plain document: what it takes, and
// that its pieces read as nlohmann's parser reads them.

#include "core/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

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
        R"({"list": [{"dup": 1, "dup": {"x": [1]}, "dup": "last"}], "scalar": 3, "text": "t"})",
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
    };
    for (const std::string& text : notPlain) EXPECT_FALSE(OutlineJson(text, 16)) << text;
}

}  // namespace
}  // namespace sizeway::testing
