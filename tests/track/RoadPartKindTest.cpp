// The road-part kind table and the two text forms made from it: the generator's
// tools/scene/road_kinds.json and the table in docs/content.md must be exactly what the table
// renders, so that a kind added or changed in C++ cannot leave them behind. Run with
// SIZEWAY_WRITE_ROAD_KINDS=1 to rewrite both from the table.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/CaseName.h"
#include "track/RoadPartKind.h"

namespace sizeway::testing {
namespace {

// Ends with a line break, so the text after it starts on the first line of the table. The end
// marker has none, and the table's own last line break counts as part of the table.
constexpr const char* kDocsBegin =
    "<!-- road-part kinds: begin (written from RoadPartKind.cpp) -->\n";
constexpr const char* kDocsEnd = "<!-- road-part kinds: end -->";

// The folder above the assets. An unset and an empty variable both mean "assets", whose parent is
// the empty path, so files are then looked up from the working directory. The value should not end
// in a slash, since parent_path would then give the assets folder itself.
std::filesystem::path SourceRoot() {
    const char* assets = std::getenv("SIZEWAY_ASSETS");
    return std::filesystem::path(assets && *assets ? assets : "assets").parent_path();
}

// Binary mode keeps line endings as they are, so the comparison is byte for byte. A file that
// can't be opened reads as an empty string and then fails the comparison.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

bool Rewriting() {
    const char* flag = std::getenv("SIZEWAY_WRITE_ROAD_KINDS");
    return flag && std::string(flag) == "1";
}

TEST(RoadPartKindTest, EveryKindHasItsRowAndUnknownValuesOnlyPass) {
    // The null pointer is not read; its type alone selects the description of RoadPartType.
    const EnumInfo& kinds = DescribeEnum(static_cast<RoadPartType*>(nullptr));
    // Equal sizes, together with the lookup of each member below, mean one row per kind and no
    // extra rows.
    ASSERT_EQ(RoadPartKinds().size(), kinds.members.size());
    for (const auto& [name, value] : kinds.members) {
        EXPECT_EQ(static_cast<int>(KindOf(static_cast<RoadPartType>(value)).type), value) << name;
        EXPECT_EQ(RoadPartKindName(static_cast<RoadPartType>(value)), name);
    }
    // Values on both sides of the known kinds. They share the row of Empty, which can't fell a
    // runner, but their name is the number itself, such as "15".
    for (int outsider : {-1, 15, 1000}) {
        const RoadPartKind& row = KindOf(static_cast<RoadPartType>(outsider));
        EXPECT_EQ(row.type, RoadPartType::Empty) << outsider;
        EXPECT_FALSE(row.CanFell()) << outsider;
        EXPECT_EQ(RoadPartKindName(static_cast<RoadPartType>(outsider)), std::to_string(outsider));
    }
}

// The facts other readers take from the rows: which kinds the scale decides (the level report)
// and which can throw a runner (the race watch).
TEST(RoadPartKindTest, DerivedFactsPerKind) {
    struct Case {
        RoadPartType type;
        bool scaleDecides;
        bool canFell;
    };
    // The two facts are separate: Twister and Hammer can fell a runner whatever the scale, while
    // the holes, floors and gates listed here do both.
    const Case cases[] = {
        {RoadPartType::Empty, false, false},           {RoadPartType::SmallHole, true, true},
        {RoadPartType::BrickFloor, true, true},        {RoadPartType::Twister, false, true},
        {RoadPartType::FinalLevelPoint, false, false}, {RoadPartType::Hammer, false, true},
        {RoadPartType::BigWideGates, true, true},
    };
    for (const Case& c : cases) {
        const RoadPartKind& row = KindOf(c.type);
        EXPECT_EQ(row.ScaleDecides(), c.scaleDecides) << RoadPartKindName(c.type);
        EXPECT_EQ(row.CanFell(), c.canFell) << RoadPartKindName(c.type);
    }
}

TEST(RoadPartKindTest, GeneratorFileMatchesTheTable) {
    const std::filesystem::path path = SourceRoot() / "tools" / "scene" / "road_kinds.json";
    const std::string expected = RoadPartKindsJson();
    // Written before the comparison, so a rewriting run also checks what really reached the disk.
    if (Rewriting()) WriteText(path, expected);
    EXPECT_EQ(ReadText(path), expected)
        << path << " has drifted from the kind table; rerun with SIZEWAY_WRITE_ROAD_KINDS=1";
}

TEST(RoadPartKindTest, DocsTableMatchesTheTable) {
    const std::filesystem::path path = SourceRoot() / "docs" / "content.md";
    std::string text = ReadText(path);
    const std::size_t begin = text.find(kDocsBegin);
    const std::size_t end = text.find(kDocsEnd);
    ASSERT_NE(begin, std::string::npos) << path << " lacks the line " << kDocsBegin;
    ASSERT_NE(end, std::string::npos) << path << " lacks the line " << kDocsEnd;
    // The offsets below are valid only if both markers exist and stand in this order, so the test
    // stops here otherwise.
    ASSERT_LT(begin, end) << path;
    const std::size_t from = begin + std::string(kDocsBegin).size();
    const std::string expected = RoadPartKindsMarkdown();
    if (Rewriting()) {
        // Replaces only what stands between the markers; the rest of the page is written back as
        // it was read.
        text.replace(from, end - from, expected);
        WriteText(path, text);
        text = ReadText(path);
    }
    // Searched again because a rewritten table may have another length, which would leave the
    // earlier end offset pointing to the wrong place.
    const std::size_t last = text.find(kDocsEnd, from);
    ASSERT_NE(last, std::string::npos) << path;
    EXPECT_EQ(text.substr(from, last - from), expected)
        << path << " has drifted from the kind table; rerun with SIZEWAY_WRITE_ROAD_KINDS=1";
}

}  // namespace
}  // namespace sizeway::testing

namespace sizeway::testing {
namespace {

// Every kind, the ones that can only pass included (a runner may still fall off the road beside
// them), names what went wrong and the gesture that helps, in a colour the window can draw.
TEST(RoadPartKindTest, EveryKindHasAFailureSentenceOnBothSides) {
    for (const RoadPartKind& kind : RoadPartKinds()) {
        const std::string name = RoadPartKindName(kind.type);
        const std::string colour = kind.failure.colour;
        EXPECT_EQ(colour.size(), 7u) << name;
        EXPECT_EQ(colour.find_first_not_of("#0123456789abcdef"), std::string::npos) << name;
        for (const std::string sentence : {kind.failure.below, kind.failure.above}) {
            EXPECT_GT(sentence.size(), 20u) << name << ": " << sentence;
            EXPECT_NE(sentence.find(" - "), std::string::npos)
                << name << " says the cause, then the gesture: " << sentence;
            // The interface font draws Latin-1 only: no typographic dashes or quotes.
            EXPECT_TRUE(std::all_of(sentence.begin(), sentence.end(),
                                    [](char c) {
                                        return static_cast<unsigned char>(c) >= 32 &&
                                               static_cast<unsigned char>(c) < 127;
                                    }))
                << name << ": " << sentence;
        }
    }
}

struct FailureCase {
    const char* name;
    RoadPartType type;
    float scale;
    float maxScale;
    const char* sentence;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class FailureSentenceTest : public ::testing::TestWithParam<FailureCase> {};

// The side comes from the scale at the hit: past the interval's end the runner was too tall,
// otherwise too short (or the kind fells whatever the scale).
TEST_P(FailureSentenceTest, TheScaleAtTheHitPicksTheSide) {
    const FailureCase& c = GetParam();
    EXPECT_STREQ(FailureSentence(c.type, c.scale, c.maxScale), c.sentence);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FailureSentenceTest,
    ::testing::Values(FailureCase{"DoorTooShort", RoadPartType::BigWideGates, 0.5f, 1.0f,
                                  "Too short for the blue door - slide down to grow tall"},
                      FailureCase{"TightDoorTooTall", RoadPartType::BigWideGates, 0.95f, 0.9f,
                                  "Too tall for the blue door - slide up a little"},
                      FailureCase{"GateTooTall", RoadPartType::SmallGates, 0.7f, 0.5f,
                                  "Too tall for the yellow gate - slide up a little"},
                      FailureCase{"GateAtItsTopEdgeIsTooFlatSide", RoadPartType::SmallGates, 0.5f,
                                  0.5f, "Too flat for the yellow gate - slide down a little"},
                      FailureCase{"SlotTooTall", RoadPartType::SmallWideGates, 0.5f, 0.3f,
                                  "Too tall for the orange slot - slide up to shrink flat"},
                      FailureCase{"HammerInsideItsInterval", RoadPartType::Hammer, 0.2f, 0.4f,
                                  "Hit by the red hammer - slide up to duck under it"},
                      FailureCase{"UnknownKindIsTheOpenRoad", static_cast<RoadPartType>(99), 0.5f,
                                  1.0f, "Knocked off the road - keep your runner on its lane"}),
    CaseName());

}  // namespace
}  // namespace sizeway::testing
