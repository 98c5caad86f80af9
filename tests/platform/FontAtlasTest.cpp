/*
 * Checks that the font atlas comes out identical to a reference bake made directly with
 * stb_truetype. Each parameter names one DejaVu face; its bytes go through a loop that doubles the
 * bitmap until the baker reports success, and the same face is loaded into two atlases, one from
 * the path and one from the bytes. Both are then compared with the reference by size, by pixels
 * and glyph by glyph. A machine without the face skips that case instead of failing.
 */
#include <gtest/gtest.h>
#include <stb_truetype.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "platform/gl/FontAtlas.h"
#include "support/CaseName.h"

namespace sizeway {
namespace {

std::vector<unsigned char> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The atlas as the plain baker gives it, growing the bitmap from 512 until every glyph fits.
struct PlainBake {
    // Stays 0 when no bitmap size was big enough, which the test treats as failure.
    int size = 0;
    std::vector<uint8_t> pixels;
    std::vector<stbtt_bakedchar> glyphs;
};

PlainBake BakeByGrowing(const std::vector<unsigned char>& ttf) {
    PlainBake bake;
    // The baker writes one entry per glyph into this array, so it needs its full length before the
    // first attempt.
    bake.glyphs.resize(FontAtlas::kGlyphCount);
    for (int size = 512; size <= 4096; size *= 2) {
        bake.pixels.assign(static_cast<std::size_t>(size) * size, 0);
        // The baker returns a positive row number only when every glyph fitted; a negative or zero
        // result means a partial bake, so the next size is tried.
        if (stbtt_BakeFontBitmap(ttf.data(), 0, FontAtlas::kBakedHeight, bake.pixels.data(), size,
                                 size, FontAtlas::kFirstCodepoint, FontAtlas::kGlyphCount,
                                 bake.glyphs.data()) > 0) {
            bake.size = size;
            return bake;
        }
    }
    return {};
}

struct FontCase {
    std::string name;
    std::string file;
    friend void PrintTo(const FontCase& c, std::ostream* out) { *out << c.file; }
};

class FontAtlasBake : public ::testing::TestWithParam<FontCase> {};

// The atlas finds its bitmap's size from the glyph boxes before it rasterizes anything; it must
// be the very atlas the growing loop bakes, glyph boxes and pixels alike, for narrow, wide and
// bold faces, and the same whether the font comes from a file or from memory.
TEST_P(FontAtlasBake, IsTheAtlasTheGrowingBakeMakes) {
    const std::string path = "/usr/share/fonts/truetype/dejavu/" + GetParam().file;
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no font at " << path;
    const std::vector<unsigned char> ttf = FileBytes(path);
    const PlainBake plain = BakeByGrowing(ttf);
    ASSERT_GT(plain.size, 0);

    FontAtlas fromFile, fromMemory;
    std::string error;
    ASSERT_TRUE(fromFile.Load(path, error)) << error;
    ASSERT_TRUE(fromMemory.LoadFromMemory(ttf, error)) << error;
    for (const FontAtlas* atlas : {&fromFile, &fromMemory}) {
        EXPECT_EQ(atlas->Width(), plain.size);
        EXPECT_EQ(atlas->Height(), plain.size);
        EXPECT_TRUE(std::ranges::equal(atlas->Pixels(), plain.pixels)) << "the bitmaps differ";
        for (int i = 0; i < FontAtlas::kGlyphCount; ++i) {
            const stbtt_bakedchar& b = plain.glyphs[static_cast<std::size_t>(i)];
            const auto codepoint = static_cast<uint32_t>(FontAtlas::kFirstCodepoint + i);
            EXPECT_EQ(atlas->Advance(codepoint), b.xadvance) << "code point " << codepoint;
            GlyphBox box;
            // A glyph may be refused only if its baked box is empty, as for a space; its advance
            // has been compared already.
            if (!atlas->Glyph(codepoint, box)) {
                EXPECT_TRUE(b.x1 <= b.x0 || b.y1 <= b.y0) << "code point " << codepoint;
                continue;
            }
            // Equality can be exact because the size is a power of two: 37 / 512 * 512 is 37 again
            // in float.
            EXPECT_EQ(box.u0 * static_cast<float>(plain.size), b.x0) << "code point " << codepoint;
            EXPECT_EQ(box.v0 * static_cast<float>(plain.size), b.y0) << "code point " << codepoint;
            EXPECT_EQ(box.x0, b.xoff) << "code point " << codepoint;
            // stb_truetype measures yoff downwards from the baseline while the box counts upwards,
            // so a yoff of -30 means a top edge at 30.
            EXPECT_EQ(box.y1, -b.yoff) << "code point " << codepoint;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Faces, FontAtlasBake,
                         ::testing::Values(FontCase{"sans", "DejaVuSans.ttf"},
                                           FontCase{"sans bold", "DejaVuSans-Bold.ttf"},
                                           FontCase{"condensed", "DejaVuSansCondensed.ttf"},
                                           FontCase{"mono", "DejaVuSansMono.ttf"},
                                           FontCase{"serif bold", "DejaVuSerif-Bold.ttf"},
                                           FontCase{"extra light", "DejaVuSans-ExtraLight.ttf"}),
                         testing::CaseName());

}  // namespace
}  // namespace sizeway
