#include "platform/gl/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

namespace sizeway {

namespace {

// The whole file, read at once into a vector of its size: through a stream, character by
// character (an istreambuf_iterator) or even a block at a time, it cost a browser more than the
// bake. Empty when it cannot be read.
std::vector<unsigned char> ReadAll(std::FILE* in) {
    std::vector<unsigned char> bytes;
    if (std::fseek(in, 0, SEEK_END) != 0) return bytes;
    const long size = std::ftell(in);
    if (size <= 0 || std::fseek(in, 0, SEEK_SET) != 0) return bytes;
    bytes.resize(static_cast<std::size_t>(size));
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in));
    return bytes;
}

// The smallest square bitmap from 512 up that stb_truetype's baker fits every glyph into, found
// from the glyph boxes alone by the baker's own row packing; so only one bitmap is rasterized
// and the atlas is the one the growing loop would have ended with. 0 when none up to `largest`.
int FittingSize(const stbtt_fontinfo& info, float height, int first, int count, int largest) {
    const float scale = stbtt_ScaleForPixelHeight(&info, height);
    for (int size = 512; size <= largest; size *= 2) {
        int x = 1, y = 1, bottom = 1;
        bool fits = true;
        for (int i = 0; i < count && fits; ++i) {
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            const int glyph = stbtt_FindGlyphIndex(&info, first + i);
            stbtt_GetGlyphBitmapBox(&info, glyph, scale, scale, &x0, &y0, &x1, &y1);
            const int width = x1 - x0, height = y1 - y0;
            if (x + width + 1 >= size) {
                y = bottom;
                x = 1;
            }
            fits = y + height + 1 < size;
            x += width + 1;
            bottom = std::max(bottom, y + height + 1);
        }
        if (fits) return size;
    }
    return 0;
}

}  // namespace

bool FontAtlas::Load(const std::string& path, std::string& error) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"),
                                                             &std::fclose);
    if (!in) {
        error = "cannot read the font " + path;
        return false;
    }
    const std::vector<unsigned char> ttf = ReadAll(in.get());
    if (!LoadFromMemory(ttf, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

namespace {

// stb_truetype trusts its input; at least make sure there is a font table to read.
bool OpenFont(const std::vector<unsigned char>& ttf, stbtt_fontinfo& info) {
    constexpr std::size_t kHeaderSize = 12;
    const int offset = ttf.size() >= kHeaderSize ? stbtt_GetFontOffsetForIndex(ttf.data(), 0) : -1;
    return offset >= 0 && stbtt_InitFont(&info, ttf.data(), offset);
}

// The glyphs baked into a `size` x `size` bitmap, or nothing if they do not all fit.
std::unique_ptr<uint8_t[]> Bake(const std::vector<unsigned char>& ttf, int size,
                                stbtt_bakedchar* baked) {
    // The baker clears the bitmap itself; it is not cleared twice.
    std::unique_ptr<uint8_t[]> pixels(new uint8_t[static_cast<std::size_t>(size) * size]);
    const int result =
        stbtt_BakeFontBitmap(ttf.data(), 0, FontAtlas::kBakedHeight, pixels.get(), size, size,
                             FontAtlas::kFirstCodepoint, FontAtlas::kGlyphCount, baked);
    if (result <= 0) return nullptr;
    return pixels;
}

}  // namespace

bool FontAtlas::LoadFromMemory(const std::vector<unsigned char>& ttf, std::string& error) {
    stbtt_fontinfo info;
    if (!OpenFont(ttf, info)) {
        error = "not a TrueType font";
        return false;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    ascent_ = static_cast<float>(ascent) * stbtt_ScaleForPixelHeight(&info, kBakedHeight);

    // Grow the bitmap until every glyph fits, from the size the boxes say they fit (the baker
    // has the last word).
    constexpr int kLargest = 4096;
    const int fitting = FittingSize(info, kBakedHeight, kFirstCodepoint, kGlyphCount, kLargest);
    stbtt_bakedchar baked[kGlyphCount];
    for (int size = fitting ? fitting : 512; size <= kLargest; size *= 2) {
        const std::size_t area = static_cast<std::size_t>(size) * size;
        std::unique_ptr<uint8_t[]> pixels = Bake(ttf, size, baked);
        if (!pixels) continue;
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
        pixelCount_ = area;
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
