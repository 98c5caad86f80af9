// The head's packer on its own: any bytes come back exactly, text that repeats itself (a save)
// packs to a fraction of itself, bytes without pattern barely grow, and a packed head that is
// cut, lengthened or damaged is refused, and none is read past its end or its size.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/replay/ReplayFormat.h"
#include "app/replay/TextPacker.h"
#include "app/run/SceneStart.h"
#include "core/io/Storage.h"
#include "support/CaseName.h"

namespace sizeway {
namespace {

std::string Noise(std::size_t size, std::uint32_t seed) {
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i) {
        seed = seed * 1664525u + 1013904223u;
        bytes.push_back(static_cast<char>(seed >> 24));
    }
    return bytes;
}

std::string EveryByte() {
    std::string bytes;
    for (int round = 0; round < 4; ++round)
        for (int c = 0; c < 256; ++c) bytes.push_back(static_cast<char>(c));
    return bytes;
}

// A save of another player than the one the packer learnt from: other coins, hats, numbers.
std::string Save() {
    std::string save =
        "{\"playerSaveLoadData\":{\"coins\":1275,\"level\":17,\"currentWearHat\":"
        "\"Viking\"},\"hatSaveLoadData\":[";
    const char* hats[] = {"Cap", "TopHat", "Crown", "PartyCone", "Viking", "Chef", "Propeller"};
    for (int i = 0; i < 7; ++i) {
        save += std::string(i ? "," : "") + "{\"name\":\"" + hats[i] +
                "\",\"progress\":" + std::to_string(i * 13 % 100) +
                ",\"isOpened\":" + (i % 3 ? "false" : "true") + "}";
    }
    return save + "]}";
}

struct Text {
    const char* name;
    std::string bytes;
    // The most bytes its code may take.
    std::size_t mostBytes;
};

class TextPackerTest : public ::testing::TestWithParam<Text> {};

TEST_P(TextPackerTest, UnpacksToExactlyWhatWasPackedInTheBytesItMayTake) {
    const Text& text = GetParam();
    const std::string packed = TextPacker::Pack(text.bytes);
    EXPECT_LE(packed.size(), text.mostBytes) << text.bytes.size() << " bytes";
    std::string back;
    ASSERT_TRUE(TextPacker::Unpack(packed, text.bytes.size(), back));
    EXPECT_EQ(back, text.bytes);
}

TEST_P(TextPackerTest, ACutLengthenedOrDamagedCodeIsRefusedAndNoneIsReadPastItsSize) {
    const Text& text = GetParam();
    const std::string packed = TextPacker::Pack(text.bytes);
    const std::size_t size = text.bytes.size();
    std::string back;
    for (std::size_t cut = 0; cut < packed.size(); ++cut)
        EXPECT_FALSE(TextPacker::Unpack(packed.substr(0, cut), size, back)) << cut;
    EXPECT_FALSE(TextPacker::Unpack(packed + 'x', size, back));
    // Another size may still read as some bytes (the code does not say where it ends), but
    // never as more than were asked for.
    for (std::size_t other : {size + 1, size + 100, size / 2}) {
        if (other == size) continue;
        if (TextPacker::Unpack(packed, other, back)) {
            EXPECT_EQ(back.size(), other);
        }
        EXPECT_LE(back.size(), other);
    }
    for (std::size_t at = 0; at < packed.size(); ++at) {
        std::string damaged = packed;
        damaged[at] = static_cast<char>(~damaged[at]);
        if (TextPacker::Unpack(damaged, size, back)) {
            EXPECT_EQ(back.size(), size) << at;
        }
        EXPECT_LE(back.size(), size) << at;
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, TextPackerTest,
                         ::testing::Values(Text{"empty", "", 5}, Text{"one_byte", "a", 6},
                                           Text{"every_byte", EveryByte(), 1024 + 64},
                                           Text{"noise", Noise(3000, 7), 3000 + 3000 / 20},
                                           Text{"a_save", Save(), Save().size() / 4},
                                           Text{"zeros", std::string(100000, '\0'), 600},
                                           Text{"repeats",
                                                [] {
                                                    std::string s;
                                                    for (int i = 0; i < 200; ++i)
                                                        s += "the same line again\n";
                                                    return s;
                                                }(),
                                                200}),
                         testing::CaseName{});

// The head a page's run begins with: the digests, the scene's path, the preferences and a save.
TEST(TextPacker, ThePagesHeadTakesLittleMoreThanItsDigests) {
    const std::filesystem::path kept =
        std::filesystem::path(DefaultScenePath()).parent_path().parent_path() /
        "tests/data/replays/sway.replay";
    Replay replay;
    std::string error;
    ASSERT_TRUE(ReplayFormat::Read(ReadTextFile(kept).value_or(""), replay, error)) << error;
    const std::string plain = ReplayFormat::Head(replay, 1);
    ASSERT_GT(plain.size(), 600u);
    EXPECT_LE(ReplayFormat::Head(replay).size(), 160u) << plain.size() << " bytes plain";
}

}  // namespace
}  // namespace sizeway
