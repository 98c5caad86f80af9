/*
 * Checks when the parser accepts --screenshot: with a count of at least one frame and without
 * --headless. Other uses must be refused with the exact message.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace sizeway {
namespace {

TEST(ScreenshotOptionTest, TakesAFileWithAFrameCountForTheWindow) {
    Options options;
    std::string error;
    ASSERT_TRUE(
        ParseCommandLine({"--frames", "30", "--screenshot", "/tmp/shot.png"}, options, error))
        << error;
    EXPECT_EQ(options.screenshot, "/tmp/shot.png");
    EXPECT_EQ(options.frames, 30);
    // Headless stays off unless asked for, which the screenshot depends on.
    EXPECT_FALSE(options.headless);
}

TEST(ScreenshotOptionTest, FaultsSayWhatTheScreenshotNeeds) {
    // A count of 0 gets the same message as no count, since neither run has a last frame to
    // picture.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--screenshot", "a.png"},
         "--screenshot needs --frames N (at least 1): the picture is the last frame"},
        {{"--frames", "0", "--screenshot", "a.png"},
         "--screenshot needs --frames N (at least 1): the picture is the last frame"},
        {{"--headless", "--frames", "5", "--screenshot", "a.png"},
         "--screenshot needs the window; leave out --headless"},
    };
    for (const auto& [args, message] : cases) {
        Options options;
        std::string error;
        // The expected message is printed on failure to tell which case was wrongly accepted.
        EXPECT_FALSE(ParseCommandLine(args, options, error)) << message;
        EXPECT_EQ(error, message);
    }
}

}  // namespace
}  // namespace sizeway
