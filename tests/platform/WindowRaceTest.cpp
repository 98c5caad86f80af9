// A race of the shipped game in the desktop window, played by the automatic player and read back
// as a screenshot: the picture is not blank and the interface is drawn over the race. Needs a
// display (a virtual one under xvfb-run will do); without one it skips.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <vector>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "core/Log.h"
#include "support/TempDirectory.h"

namespace sizeway {
namespace {

TEST(WindowRaceTest, AScreenshotOfARaceShowsTheTracksAndTheInterface) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    testing::TempDirectory temp("window-race");
    const std::string shot = (temp / "race.png").string();
    Options options;
    std::string error;
    ASSERT_TRUE(ParseCommandLine({"--player", "perfect", "--frames", "900", "--seed", "1",
                                  "--data-dir", (temp / "data").string(), "--screenshot", shot},
                                 options, error))
        << error;
    std::ostringstream out, err;
    LogCapture quiet;
    ASSERT_EQ(RunApplication(options, out, err), 0) << err.str();

    int width = 0, height = 0, channels = 0;
    stbi_uc* data = stbi_load(shot.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(data, nullptr) << "no screenshot at " << shot;
    std::vector<uint8_t> pixels(data, data + static_cast<std::size_t>(width) * height * 3);
    stbi_image_free(data);
    auto at = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return std::array<int, 3>{pixels[i], pixels[i + 1], pixels[i + 2]};
    };

    // Not blank: the sky, the ground, both roads, the runners and the coins give many colours.
    std::set<int> colours;
    for (int y = 0; y < height; y += 4) {
        for (int x = 0; x < width; x += 4) {
            auto p = at(x, y);
            colours.insert((p[0] / 16) << 8 | (p[1] / 16) << 4 | (p[2] / 16));
        }
    }
    EXPECT_GT(colours.size(), 40u);

    // The interface: the HUD's top bar with light text on it (the level number and the coin
    // count), across the top twelfth of the screen.
    int light = 0;
    int dark = 0;
    for (int y = 0; y < height / 12; ++y) {
        for (int x = 0; x < width; ++x) {
            auto p = at(x, y);
            int sum = p[0] + p[1] + p[2];
            light += sum > 600 ? 1 : 0;
            dark += sum < 400 ? 1 : 0;
        }
    }
    EXPECT_GT(light, 200) << "no text in the top bar";
    EXPECT_GT(dark, width * height / 12 / 2) << "no top bar";
}

}  // namespace
}  // namespace sizeway
