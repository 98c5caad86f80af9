#pragma once

// A font baked once into a one-channel coverage bitmap (stb_truetype): the Latin-1 code points
// (32..255) at a fixed pixel height, with each glyph's box and advance. Text is drawn from it
// scaled to its size; nothing here touches GL.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace sizeway {

/// One glyph relative to the pen on the baseline, in baked pixels with y up, and its place in
/// the bitmap (u, v in 0..1; v0 is the glyph's top row).
struct GlyphBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

class FontAtlas {
  public:
    /// The font the desktop build uses (Debian's fonts-dejavu-core).
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    /// Height in pixels from the lowest descender to the highest ascender of the baked glyphs.
    static constexpr float kBakedHeight = 64;
    static constexpr int kFirstCodepoint = 32;
    static constexpr int kGlyphCount = 224;

    /// Reads and bakes the TrueType file at `path`; false with `error` set when it cannot.
    bool Load(const std::string& path, std::string& error);
    /// Bakes a TrueType font held in memory.
    bool LoadFromMemory(const std::vector<unsigned char>& ttf, std::string& error);
    bool Loaded() const { return pixelCount_ > 0; }

    /// Ascender above the baseline, in baked pixels (positive).
    float Ascent() const { return ascent_; }
    /// Pen advance of `codepoint` in baked pixels; code points the atlas lacks draw as '?'.
    float Advance(uint32_t codepoint) const;
    /// The box of `codepoint`; false for glyphs with nothing to draw (space).
    bool Glyph(uint32_t codepoint, GlyphBox& out) const;

    int Width() const { return width_; }
    int Height() const { return height_; }
    /// Coverage, one byte per pixel, rows from the top.
    std::span<const uint8_t> Pixels() const { return {pixels_.get(), pixelCount_}; }

  private:
    struct Baked {
        float x0, y0, x1, y1;  // in the bitmap, pixels
        float xOffset, yOffset, advance;
    };
    const Baked& Find(uint32_t codepoint) const;

    std::array<Baked, kGlyphCount> glyphs_{};
    // The bitmap the baker wrote, kept as it is: a vector would be filled (a browser's library
    // does it a byte at a time) and then copied into, a megabyte each.
    std::unique_ptr<uint8_t[]> pixels_;
    std::size_t pixelCount_ = 0;
    int width_ = 0;
    int height_ = 0;
    float ascent_ = 0;
};

}  // namespace sizeway
