/*
 * Turns a TrueType font into a table of glyph boxes and one square coverage bitmap, then answers
 * lookups from that table. Load reads a file and hands its bytes to LoadFromMemory, which replaces
 * the table and the bitmap together once a bake succeeds. Until then lookups find zeroed entries:
 * no advance and nothing to draw.
 */
#include "platform/gl/FontAtlas.h"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>

namespace sizeway {

bool FontAtlas::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the font " + path;
        return false;
    }
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
    if (!LoadFromMemory(ttf, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool FontAtlas::LoadFromMemory(const std::vector<unsigned char>& ttf, std::string& error) {
    // stb_truetype trusts its input; at least make sure there is a font table to read.
    constexpr std::size_t kHeaderSize = 12;
    stbtt_fontinfo info;
    int offset = ttf.size() >= kHeaderSize ? stbtt_GetFontOffsetForIndex(ttf.data(), 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&info, ttf.data(), offset)) {
        error = "not a TrueType font";
        return false;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // The scale maps ascent minus descent to kBakedHeight: with 1500 and -500 font units it is 64
    // / 2000 = 0.032, and the ascent becomes 48 pixels.
    ascent_ = static_cast<float>(ascent) * stbtt_ScaleForPixelHeight(&info, kBakedHeight);

    // Grow the bitmap until every glyph fits.
    stbtt_bakedchar baked[kGlyphCount];
    for (int size = 512; size <= 4096; size *= 2) {
        std::vector<uint8_t> pixels(static_cast<std::size_t>(size) * size);
        int result = stbtt_BakeFontBitmap(ttf.data(), 0, kBakedHeight, pixels.data(), size, size,
                                          kFirstCodepoint, kGlyphCount, baked);
        // A positive result means that every glyph fitted; otherwise the next round doubles both
        // sides, up to 4096.
        if (result <= 0) continue;
        for (int i = 0; i < kGlyphCount; ++i) {
            const stbtt_bakedchar& b = baked[i];
            glyphs_[i] = {static_cast<float>(b.x0),
                          static_cast<float>(b.y0),
                          static_cast<float>(b.x1),
                          static_cast<float>(b.y1),
                          b.xoff,
                          b.yoff,
                          b.xadvance};
        }
        pixels_ = std::move(pixels);
        width_ = height_ = size;
        return true;
    }
    error = "the glyphs do not fit a 4096 x 4096 bitmap";
    return false;
}

const FontAtlas::Baked& FontAtlas::Find(uint32_t codepoint) const {
    uint32_t index = codepoint - kFirstCodepoint;
    // The fallback index is 63 - 32 = 31, so the array access stays within 0..223 for any code
    // point.
    if (codepoint < kFirstCodepoint || index >= kGlyphCount) index = '?' - kFirstCodepoint;
    return glyphs_[index];
}

float FontAtlas::Advance(uint32_t codepoint) const {
    return Find(codepoint).advance;
}

bool FontAtlas::Glyph(uint32_t codepoint, GlyphBox& out) const {
    const Baked& b = Find(codepoint);
    if (b.x1 <= b.x0 || b.y1 <= b.y0 || width_ == 0) return false;
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    out.x0 = b.xOffset;
    out.x1 = b.xOffset + (b.x1 - b.x0);
    // An offset of -40 with a height of 50 gives y1 = 40 above the baseline and y0 = -10 below it.
    out.y1 = -b.yOffset;  // the bitmap's y runs down from the baseline
    out.y0 = -(b.yOffset + (b.y1 - b.y0));
    out.u0 = b.x0 / w;
    out.u1 = b.x1 / w;
    out.v0 = b.y0 / h;
    out.v1 = b.y1 / h;
    return true;
}

}  // namespace sizeway
