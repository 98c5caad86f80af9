/*
 * Checks how text becomes lines and glyph quads: FontAtlas supplies the glyphs, NextLine cuts one
 * line at a time, CountLines counts them and Layout places the quads in a rectangle. A caller
 * walks the text by passing each line's next as the following start. The atlas is static, loaded
 * once per test suite and shared by its tests. The decoder and load error tests need no font and
 * run even when the others skip.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/gl/FontAtlas.h"
#include "platform/gl/TextLayout.h"

namespace sizeway {
namespace {

// The font is a Debian package; without it there is nothing to lay out.
class TextLayoutTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string error;
        loaded = font.Load(FontAtlas::kDefaultFont, error);
    }
    void SetUp() override {
        if (!loaded) GTEST_SKIP() << "no font at " << FontAtlas::kDefaultFont;
    }

    // Width of `text` on one line, `height` pixels high.
    static float Width(std::string_view text, float height) {
        // The huge limit turns wrapping off, and the scale is the wanted height over the height
        // the glyphs were baked at.
        return TextLayout::NextLine(font, text, 0, height / FontAtlas::kBakedHeight, 1e9f).width;
    }
    static std::string LineText(std::string_view text, const TextLine& line) {
        return std::string(text.substr(line.begin, line.end - line.begin));
    }

    static inline FontAtlas font;
    static inline bool loaded = false;
};

TEST_F(TextLayoutTest, BreaksAtTheLastSpaceThatFits) {
    const std::string_view text = "drag to fit the gap";
    const float scale = 40 / FontAtlas::kBakedHeight;
    // One extra pixel absorbs rounding, yet is too little for the next word.
    const float maxWidth = Width("drag to fit", 40) + 1;
    TextLine first = TextLayout::NextLine(font, text, 0, scale, maxWidth);
    EXPECT_EQ(LineText(text, first), "drag to fit");
    // first.next lies past the space at the break, so the second line starts with "the" and not
    // with a blank.
    TextLine second = TextLayout::NextLine(font, text, first.next, scale, maxWidth);
    EXPECT_EQ(LineText(text, second), "the gap");
    EXPECT_EQ(second.next, text.size());
    EXPECT_EQ(TextLayout::CountLines(font, text, scale, maxWidth), 2);
}

TEST_F(TextLayoutTest, BreaksAtNewLinesAndInsideWordsTooLongForTheLine) {
    const float scale = 40 / FontAtlas::kBakedHeight;
    EXPECT_EQ(TextLayout::CountLines(font, "one\ntwo\n\nfour", scale, 1e9f), 4);
    // A newline at the end opens one more, empty line, and empty text still counts as one line.
    EXPECT_EQ(TextLayout::CountLines(font, "ends\n", scale, 1e9f), 2);
    EXPECT_EQ(TextLayout::CountLines(font, "", scale, 1e9f), 1);
    // Narrower than one letter: one letter a line, and never an empty line that stalls.
    EXPECT_EQ(TextLayout::CountLines(font, "abcd", scale, 1), 4);
    const std::string_view word = "WWWWWWWW";
    TextLine line = TextLayout::NextLine(font, word, 0, scale, Width("WWW", 40) + 1);
    EXPECT_EQ(LineText(word, line), "WWW");
}

struct AlignmentCase {
    TextAnchor alignment;
    const char* name;
    int column;  // 0 left, 1 centre, 2 right
    int row;     // 0 upper, 1 middle, 2 lower

    friend void PrintTo(const AlignmentCase& c, std::ostream* out) { *out << c.name; }
};

// The fixture already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class TextAlignment : public TextLayoutTest, public ::testing::WithParamInterface<AlignmentCase> {};

// Two lines, 40 pixels each, in a 400 × 200 rectangle at (100, 50).
TEST_P(TextAlignment, PlacesTheBlockOfLinesInTheRectangle) {
    const AlignmentCase& c = GetParam();
    const Rect rect{100, 50, 400, 200};
    std::vector<GlyphQuad> glyphs;
    TextLayout::Layout(font, "HH\nHHHH", 40, rect, c.alignment, glyphs);
    // Two glyphs and four: the line break makes no quad.
    ASSERT_EQ(glyphs.size(), 6u);
    float left = 1e9f, right = -1e9f, top = -1e9f, bottom = 1e9f;
    for (const GlyphQuad& g : glyphs) {
        left = std::min(left, g.x0);
        right = std::max(right, g.x1);
        top = std::max(top, g.y1);
        bottom = std::min(bottom, g.y0);
    }
    const float wide = Width("HHHH", 40);
    // The wider line sets the block's left edge: flush at 100, centred in the 400, or ending at
    // 500. The tolerance of 6 pixels leaves room for the blank margin beside a letter.
    const float expectedLeft[3] = {100, 100 + (400 - wide) / 2, 500 - wide};
    EXPECT_NEAR(left, expectedLeft[c.column], 6) << c.name;
    // Capitals stand on the baseline and reach most of the ascent; the block is 80 high.
    const float blockTop[3] = {250, 150 + 40, 50 + 80};
    // y grows upwards, so the rectangle runs from 50 to 250. The block's top is at 250, at the
    // middle 150 plus half of 80, or at the bottom 50 plus 80.
    EXPECT_LT(top, blockTop[c.row]) << c.name;
    EXPECT_GT(top, blockTop[c.row] - 20) << c.name;
    EXPECT_GT(bottom, blockTop[c.row] - 80) << c.name;
    EXPECT_GT(right, left);
    // The first line is above the second.
    EXPECT_GT(glyphs[0].y0, glyphs[2].y1 - 1) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Anchors, TextAlignment,
    ::testing::Values(AlignmentCase{TextAnchor::UpperLeft, "UpperLeft", 0, 0},
                      AlignmentCase{TextAnchor::UpperCenter, "UpperCenter", 1, 0},
                      AlignmentCase{TextAnchor::MiddleRight, "MiddleRight", 2, 1},
                      AlignmentCase{TextAnchor::MiddleCenter, "MiddleCenter", 1, 1},
                      AlignmentCase{TextAnchor::LowerLeft, "LowerLeft", 0, 2},
                      AlignmentCase{TextAnchor::LowerRight, "LowerRight", 2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextLayoutTest, GlyphsMapTheirTopToTheBitmapsTopRow) {
    std::vector<GlyphQuad> glyphs;
    TextLayout::Layout(font, "A", 64, {0, 0, 200, 100}, TextAnchor::UpperLeft, glyphs);
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_LT(glyphs[0].v0, glyphs[0].v1);  // v0 is the top row, drawn at y1
    EXPECT_GT(glyphs[0].y1, glyphs[0].y0);
}

struct Utf8Case {
    const char* text;
    std::vector<uint32_t> codepoints;
};

TEST(Utf8Test, DecodesCodePointsAndReadsBadBytesAsQuestionMarks) {
    // In the second case C3 A9 decodes as (3 << 6) | 0x29 = 0xE9. In the last, the bad lead byte
    // costs one question mark and nothing more: the bracket and the x after it are still read.
    const Utf8Case cases[] = {
        {"ab", {'a', 'b'}},
        {"\xC3\xA9t\xC3\xA9", {0xE9, 't', 0xE9}},  // été
        {"\xE2\x82\xAC", {0x20AC}},                // the euro sign
        {"\xF0\x9F\x8E\x89", {0x1F389}},
        {"\xC3", {'?'}},             // cut short
        {"\x80x", {'?', 'x'}},       // a stray continuation byte
        {"\xE2(x", {'?', '(', 'x'}}  // a lead byte without its continuation
    };
    for (const Utf8Case& c : cases) {
        std::string_view text = c.text;
        std::vector<uint32_t> read;
        // The loop head has no step: NextCodepoint moves the position forward itself, and must do
        // so on bad bytes too or the loop would not end.
        for (std::size_t at = 0; at < text.size();)
            read.push_back(TextLayout::NextCodepoint(text, at));
        EXPECT_EQ(read, c.codepoints) << c.text;
    }
}

TEST(FontAtlasTest, ReportsAFileThatIsNotAFont) {
    FontAtlas atlas;
    std::string error;
    EXPECT_FALSE(atlas.Load("/nonexistent/font.ttf", error));
    EXPECT_EQ(error, "cannot read the font /nonexistent/font.ttf");
    // A second failure replaces the message in the same string, and the atlas stays unloaded.
    EXPECT_FALSE(atlas.LoadFromMemory({'n', 'o', 'p', 'e'}, error));
    EXPECT_EQ(error, "not a TrueType font");
    EXPECT_FALSE(atlas.Loaded());
}

}  // namespace
}  // namespace sizeway
