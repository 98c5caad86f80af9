/*
 * Writes lines through the global log and checks where each one lands: in the innermost live
 * capture, in a sink set by hand, or on stdout with a newline added. The sink is shared by the
 * whole process, so every test must leave stdout as the target again, through a capture's scope or
 * a null sink.
 */
#include "core/base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sizeway {
namespace {

TEST(LogTest, CaptureKeepsLinesExactlyAndInOrder) {
    LogCapture capture;
    Log::Write("json_string load: ");
    Log::Write("second line");
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"json_string load: ", "second line"}));
    EXPECT_TRUE(capture.Contains("second line"));
    // Contains matches a whole line, so a part of one is not found.
    EXPECT_FALSE(capture.Contains("second"));
}

TEST(LogTest, NestedCapturesRestoreTheOuterOne) {
    LogCapture outer;
    Log::Write("before");
    {
        LogCapture inner;
        Log::Write("inside");
        EXPECT_EQ(inner.Lines(), std::vector<std::string>{"inside"});
    }
    Log::Write("after");
    EXPECT_EQ(outer.Lines(), (std::vector<std::string>{"before", "after"}));
}

TEST(LogTest, CaptureRestoresACustomSinkAndNullRestoresStdout) {
    std::vector<std::string> custom;
    Log::SetSink([&custom](std::string_view line) { custom.emplace_back(line); });
    {
        LogCapture capture;
        Log::Write("captured");
    }
    Log::Write("to the custom sink");
    Log::SetSink(nullptr);
    EXPECT_EQ(custom, std::vector<std::string>{"to the custom sink"});

    testing::internal::CaptureStdout();
    Log::Write("plain line");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "plain line\n");
}

// The sink replaces itself during its own call: "first" still reaches it, and "second" already
// goes to stdout.
TEST(LogTest, SinkMayReplaceItselfWhileWriting) {
    std::vector<std::string> seen;
    Log::SetSink([&seen](std::string_view line) {
        seen.emplace_back(line);
        Log::SetSink(nullptr);
    });
    testing::internal::CaptureStdout();
    Log::Write("first");
    Log::Write("second");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "second\n");
    EXPECT_EQ(seen, std::vector<std::string>{"first"});
}

}  // namespace
}  // namespace sizeway
