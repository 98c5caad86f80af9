// What the README tells a new player about the drag must be what the game's own hint says: a
// finger sliding down the screen makes the runner tall (the drag itself is tested with the input,
// tests/runners/InputMasterTest.cpp).

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace sizeway {
namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string AssetsDirectory() {
    const char* assets = std::getenv("SIZEWAY_ASSETS");
    return assets ? assets : "assets";
}

// The direction ("up" or "down") a text says makes the runner tall, lower case; empty if none.
std::string TallDirection(const std::string& text, const std::regex& sentence) {
    std::smatch match;
    if (!std::regex_search(text, match, sentence)) return {};
    std::string direction = match[1];
    for (char& c : direction) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return direction;
}

TEST(HowToPlayTest, TheReadmeAndTheHintAgreeThatSlidingDownMakesTheRunnerTall) {
    const std::string readme = ReadText(AssetsDirectory() + "/../README.md");
    ASSERT_FALSE(readme.empty()) << "README.md not found beside " << AssetsDirectory();
    EXPECT_EQ(TallDirection(readme, std::regex(R"(\b(up|down) makes your\s+runner tall)")), "down")
        << "the README's How to play gives the drag direction";

    const std::string scene = ReadText(AssetsDirectory() + "/scene.json");
    ASSERT_FALSE(scene.empty());
    EXPECT_EQ(TallDirection(scene, std::regex(R"(Slide (UP|DOWN): tall)")), "down")
        << "the tutorial's hint text in the shipped scene";
}

}  // namespace
}  // namespace sizeway
