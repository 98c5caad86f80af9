// The compact JSON writer: its quick forms give the same text as the general ones, and a writer
// kept between texts reuses its storage.

#include "core/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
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

}  // namespace
}  // namespace sizeway::testing
