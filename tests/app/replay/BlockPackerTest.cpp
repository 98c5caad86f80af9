// The race block's packer on its own: every block ReplayWriter writes comes back byte for byte
// (taps, a drag at 60 frames a second, a page's uneven frames, positions that are not whole,
// fingers past the fifteenth, screens, numbers at their limits), a drag's frames cost bits, not
// bytes, tokens it cannot give back exactly are left plain, and a cut or damaged code is
// refused without reading past it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "app/replay/BlockPacker.h"
#include "app/replay/ReplayWriter.h"
#include "support/CaseName.h"

namespace sizeway {
namespace {

using Kind = InterfaceInput::Kind;

// A block's tokens plain: what follows its mark and length.
std::string Body(const ReplayWriter& writer) {
    const std::string_view block = writer.PlainBlock();
    std::size_t at = 1;
    while (static_cast<std::uint8_t>(block[at]) & 0x80) ++at;
    return std::string(block.substr(at + 1));
}

// Frames of 4 ticks with a checkpoint every 60, as a run of the programs has them.
void Frames(ReplayWriter& writer, long& frame, long count) {
    for (long i = 0; i < count; ++i) {
        writer.Frame(4);
        if (++frame % 60 == 0)
            writer.Check(static_cast<std::uint32_t>(frame * 2654435761u),
                         static_cast<int>(frame / 300), static_cast<float>(frame) * 0.31f);
    }
}

void Taps(ReplayWriter& writer) {
    long frame = 0;
    writer.Screen({1080, 1920}, {0, 48, 1080, 1800}, 1);
    for (int tap = 0; tap < 12; ++tap) {
        writer.Pointer(Kind::Down, 0, {540, static_cast<float>(300 + 40 * tap)});
        Frames(writer, frame, 1);
        writer.Pointer(Kind::Up, 0, {540, static_cast<float>(300 + 40 * tap)});
        Frames(writer, frame, 70);
    }
    writer.RaceEnd(3, "won", 17);
}

// A finger that never rests: a move before every frame for 30 seconds at 60 a second.
void Drag(ReplayWriter& writer) {
    long frame = 0;
    writer.Screen({1080, 1920}, {0, 0, 1080, 1920}, 2.625f);
    writer.Pointer(Kind::Down, 1, {540, 900});
    Frames(writer, frame, 1);
    for (int i = 1; i <= 1800; ++i) {
        const double t = i / 60.0;
        const float x =
            static_cast<float>(std::round(540 + 220 * std::sin(t * 2.03) + 25 * std::sin(t * 9)));
        const float y = static_cast<float>(std::round(900 + 160 * std::sin(t * 2.7 + 1)));
        writer.Pointer(Kind::Move, 1, {x, y});
        Frames(writer, frame, 1);
    }
    writer.Pointer(Kind::Up, 1, {540, 900});
    Frames(writer, frame, 1);
    writer.RaceEnd(1, "died", 0);
}

// The same finger on a screen of 2.625 pixels to the page's unit, and on one whose ratio is no
// simple fraction: its positions are no whole pixels.
void DragAtRatio(ReplayWriter& writer, float ratio) {
    long frame = 0;
    for (int i = 0; i <= 1800; ++i) {
        const double t = i / 60.0;
        const auto x =
            static_cast<float>(std::round(205 + 84 * std::sin(t * 2.03) + 10 * std::sin(t * 9)));
        const auto y = static_cast<float>(std::round(340 + 61 * std::sin(t * 2.7 + 1)));
        writer.Pointer(i == 0 ? Kind::Down : Kind::Move, 1, {x * ratio, y * ratio});
        Frames(writer, frame, 1);
    }
    writer.RaceEnd(1, "won", 3);
}

void DragAtFractionalRatio(ReplayWriter& writer) {
    DragAtRatio(writer, 2.625f);
}

void DragAtOddRatio(ReplayWriter& writer) {
    DragAtRatio(writer, 2.3456f);
}

// A page's frames: measured lengths of 1 to 240 ticks, a tap now and then.
void PageFrames(ReplayWriter& writer) {
    std::uint32_t state = 5;
    for (int i = 0; i < 900; ++i) {
        state = state * 1664525u + 1013904223u;
        if (i % 97 == 0) writer.Pointer(Kind::Down, 0, {195, 368});
        if (i % 97 == 3) writer.Pointer(Kind::Up, 0, {195, 368});
        writer.Frame(1 + static_cast<int>((state >> 16) % (i % 50 == 0 ? 240 : 20)));
    }
    writer.RaceEnd(2, "lost", 4);
}

// Positions no whole pixel: a touch screen's fractions, minus zero, huge, infinite, NaN.
void OddPositions(ReplayWriter& writer) {
    const float values[] = {262.625f,
                            -0.0f,
                            0.0f,
                            1e30f,
                            -3.5e-7f,
                            16777216.0f,
                            -16777215.0f,
                            std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(),
                            400.0f};
    long frame = 0;
    for (float x : values)
        for (float y : values) {
            writer.Pointer(Kind::Move, 2, {x, y});
            Frames(writer, frame, 1);
        }
    writer.RaceEnd(5, "won", 2);
}

// Every finger's number, those past the fifteenth, the mouse's (-1) and those whose lifting
// would make a mark another token has (3 and 6) among them.
void Fingers(ReplayWriter& writer) {
    long frame = 0;
    for (int id : {0, 1, 7, 14, 15, 16, 1000, -1, -1, std::numeric_limits<int>::max(), 3, 3, 6}) {
        writer.Pointer(Kind::Down, id, {10.0f * static_cast<float>(frame), 20});
        writer.Pointer(Kind::Move, id, {10.0f * static_cast<float>(frame), 25});
        writer.Pointer(Kind::Up, id, {10.0f * static_cast<float>(frame), 30});
        Frames(writer, frame, 2);
    }
    writer.RaceEnd(1, "lost", 0);
}

// Screens turned, resized and scaled, then numbers at their limits.
void ScreensAndLimits(ReplayWriter& writer) {
    long frame = 0;
    writer.Screen({1080, 1920}, {0, 48, 1080, 1800}, 1);
    Frames(writer, frame, 3);
    writer.Screen({1920, 1080}, {48, 0, 1800, 1080}, 1);
    Frames(writer, frame, 3);
    writer.Screen({411.4286f, 914.2857f}, {0, 24.5f, 411.4286f, 889.7857f}, 2.625f);
    writer.Screen({-0.0f, 1e-40f}, {0, 0, 0, 0}, std::numeric_limits<float>::quiet_NaN());
    writer.Frame(240);
    writer.Frame(1);
    writer.Check(0xFFFFFFFFu, -1, -1e30f);
    writer.Check(0, std::numeric_limits<int>::max(), std::numeric_limits<float>::infinity());
    writer.Check(0x12345678u, std::numeric_limits<int>::min(), 0);
    writer.RaceEnd(std::numeric_limits<int>::max(), "other", -5);
}

// A long still race: one run of frames, a checkpoint a second.
void LongStill(ReplayWriter& writer) {
    long frame = 0;
    Frames(writer, frame, 100000);
    writer.RaceEnd(26, "won", 40);
}

struct Block {
    const char* name;
    std::function<void(ReplayWriter&)> write;
    // The most bytes its code may take, as a share of its plain tokens.
    double mostShare;
};

class BlockPackerTest : public ::testing::TestWithParam<Block> {};

TEST_P(BlockPackerTest, UnpacksToExactlyTheBlockWritten) {
    ReplayWriter writer;
    GetParam().write(writer);
    const std::string body = Body(writer);
    std::string packed, back;
    ASSERT_TRUE(BlockPacker::Pack(body, packed));
    EXPECT_LE(static_cast<double>(packed.size()),
              GetParam().mostShare * static_cast<double>(body.size()))
        << body.size() << " bytes plain, " << packed.size() << " packed";
    ASSERT_TRUE(BlockPacker::Unpack(packed, body.size(), back));
    EXPECT_EQ(back, body);
    // The writer's own block is the packed one.
    EXPECT_EQ(writer.Block()[0], 'P');
    EXPECT_NE(writer.Block().find(packed), std::string_view::npos);
}

TEST_P(BlockPackerTest, ACutDamagedOrMissizedCodeIsRefusedWithinItsBytes) {
    ReplayWriter writer;
    GetParam().write(writer);
    const std::string body = Body(writer);
    std::string packed, back;
    ASSERT_TRUE(BlockPacker::Pack(body, packed));
    for (std::size_t cut = 0; cut < packed.size(); cut += 1 + packed.size() / 300)
        EXPECT_FALSE(BlockPacker::Unpack(packed.substr(0, cut), body.size(), back)) << cut;
    EXPECT_FALSE(BlockPacker::Unpack(packed + '\x01', body.size(), back));
    EXPECT_FALSE(BlockPacker::Unpack(packed, body.size() + 1, back));
    EXPECT_FALSE(BlockPacker::Unpack(packed, body.size() - 1, back));
    for (std::size_t at = 0; at < packed.size(); at += 1 + packed.size() / 300) {
        std::string damaged = packed;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x21);
        if (BlockPacker::Unpack(damaged, body.size(), back)) {
            EXPECT_EQ(back.size(), body.size());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, BlockPackerTest,
                         ::testing::Values(Block{"taps", Taps, 0.6}, Block{"drag", Drag, 0.15},
                                           Block{"drag_at_2_625", DragAtFractionalRatio, 0.15},
                                           Block{"drag_at_an_odd_ratio", DragAtOddRatio, 0.3},
                                           Block{"page_frames", PageFrames, 0.6},
                                           Block{"odd_positions", OddPositions, 0.9},
                                           Block{"fingers", Fingers, 0.9},
                                           Block{"screens_and_limits", ScreensAndLimits, 1.0},
                                           Block{"long_still", LongStill, 0.6}),
                         testing::CaseName{});

TEST(BlockPacker, ADragsFrameCostsAFewBitsAndAStillFrameAlmostNone) {
    struct Case {
        const char* name;
        std::function<void(ReplayWriter&)> write;
        long frames;
        double mostBitsAFrame;
    };
    // Beyond the checkpoints' checksums, which no model can guess.
    const Case cases[] = {
        {"drag", Drag, 1802, 6.0},
        {"drag at 2.625 pixels a unit", DragAtFractionalRatio, 1801, 10.0},
        {"drag at an odd ratio", DragAtOddRatio, 1801, 12.0},
        {"still", LongStill, 100000, 0.05},
    };
    for (const Case& c : cases) {
        ReplayWriter writer;
        c.write(writer);
        std::string packed;
        ASSERT_TRUE(BlockPacker::Pack(Body(writer), packed)) << c.name;
        const double checksums = 32.0 * static_cast<double>(c.frames / 60);
        EXPECT_LE(
            (8.0 * static_cast<double>(packed.size()) - checksums) / static_cast<double>(c.frames),
            c.mostBitsAFrame)
            << c.name << ": " << packed.size() << " bytes";
    }
}

// Tokens written otherwise than the writer writes them cannot come back as they were: they
// are not packed (the file keeps such a block plain).
TEST(BlockPacker, TokensItCannotGiveBackExactlyAreNotPacked) {
    struct Case {
        const char* name;
        std::string body;
    };
    const Case cases[] = {
        {"a number of more bytes than it needs", std::string("f\x84\x00\x01r\x01\x00\x00", 8)},
        {"an unknown token", "z"},
        {"a token cut short", "f\x04"},
        {"a position's float cut short", std::string("\x50\x01\x00\x00", 4)},
    };
    for (const Case& c : cases) {
        std::string packed;
        EXPECT_FALSE(BlockPacker::Pack(c.body, packed)) << c.name;
    }
}

}  // namespace
}  // namespace sizeway
