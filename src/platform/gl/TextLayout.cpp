/*
 * Turns a UTF-8 string into positioned glyph quads, line by line. Layout first runs CountLines for
 * the block's height, which fixes the first baseline, then walks the lines again and emits quads.
 * Both passes break through NextLine with the same scale and width, so they agree on the breaks.
 * Nothing is kept between calls.
 */
#include "platform/gl/TextLayout.h"

#include <cmath>

#include "platform/gl/FontAtlas.h"

namespace sizeway {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

int Column(TextAnchor alignment) {
    // Relies on TextAnchor running row by row with three columns each: value 4 gives 4 % 3 = 1 and
    // 4 / 3 = 1, the middle centre.
    return static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right
}

int Row(TextAnchor alignment) {
    return static_cast<int>(alignment) / 3;  // 0 upper, 1 middle, 2 lower
}

}  // namespace

// `at` must be below text.size(). It moves at least one byte even on bad input, so loops over the
// text end.
uint32_t TextLayout::NextCodepoint(std::string_view text, std::size_t& at) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at++);
    if (lead < 0x80) return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || at + extra > text.size()) return '?';
    // Keeps the lead byte's payload bits: for C3 A9 that is 0x03, and 0x03 << 6 | 0x29 gives 0xE9.
    uint32_t codepoint = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        unsigned char next = byte(at);
        if ((next & 0xC0) != 0x80) return '?';
        codepoint = (codepoint << 6) | (next & 0x3F);
        ++at;
    }
    return codepoint;
}

TextLine TextLayout::NextLine(const FontAtlas& font, std::string_view text, std::size_t start,
                              float scale, float maxWidth) {
    float pen = 0;
    std::size_t lastSpace = kNone, afterSpace = kNone;
    float widthAtSpace = 0;
    std::size_t i = start;
    while (i < text.size()) {
        std::size_t at = i;
        uint32_t codepoint = NextCodepoint(text, i);
        if (codepoint == '\n') return {start, at, pen, i};
        float advance = font.Advance(codepoint) * scale;
        if (codepoint == ' ') {
            lastSpace = at;
            afterSpace = i;
            widthAtSpace = pen;
        } else if (pen + advance > maxWidth && at > start) {
            // With advances of 10 and maxWidth 35, "ab cd" overflows at 'c' (30 + 10) and breaks
            // at the space: width 20, next line at byte 3. The space belongs to neither line.
            if (lastSpace != kNone) return {start, lastSpace, widthAtSpace, afterSpace};
            // The overflowing letter starts the next line. A line's first glyph is accepted
            // however wide it is, so each line makes progress.
            return {start, at, pen, at};
        }
        pen += advance;
    }
    return {start, text.size(), pen, text.size()};
}

int TextLayout::CountLines(const FontAtlas& font, std::string_view text, float scale,
                           float maxWidth) {
    int lines = 1;
    for (std::size_t at = 0;;) {
        TextLine line = NextLine(font, text, at, scale, maxWidth);
        if (line.next >= text.size()) {
            // A closing '\n' opens one more, empty line.
            return lines + (line.end < text.size() ? 1 : 0);
        }
        ++lines;
        at = line.next;
    }
}

void TextLayout::Layout(const FontAtlas& font, std::string_view text, float lineHeight, Rect rect,
                        TextAnchor alignment, std::vector<GlyphQuad>& out) {
    if (text.empty() || lineHeight <= 0 || !font.Loaded()) return;
    const float scale = lineHeight / FontAtlas::kBakedHeight;
    const int lines = CountLines(font, text, scale, rect.width);
    const float block = lineHeight * static_cast<float>(lines);
    const int row = Row(alignment);
    // The block's upper edge: a block 40 high in a rectangle 100 high at y = 0 starts at 100, 70
    // or 40 for upper, middle or lower.
    float top = row == 0   ? rect.y + rect.height
                : row == 1 ? rect.y + (rect.height + block) * 0.5f
                           : rect.y + block;
    // Whole pixels keep the glyphs sharp.
    float baseline = std::round(top - font.Ascent() * scale);
    for (std::size_t at = 0; at <= text.size();) {
        TextLine line = NextLine(font, text, at, scale, rect.width);
        const int column = Column(alignment);
        float pen = column == 0   ? rect.x
                    : column == 1 ? rect.x + (rect.width - line.width) * 0.5f
                                  : rect.x + rect.width - line.width;
        pen = std::round(pen);
        for (std::size_t i = line.begin; i < line.end;) {
            uint32_t codepoint = NextCodepoint(text, i);
            GlyphBox box;
            if (font.Glyph(codepoint, box)) {
                out.push_back({pen + box.x0 * scale, baseline + box.y0 * scale,
                               pen + box.x1 * scale, baseline + box.y1 * scale, box.u0, box.v0,
                               box.u1, box.v1});
            }
            pen += font.Advance(codepoint) * scale;
        }
        // The empty line after a closing '\n' has no glyphs, so it gets no pass here, though
        // CountLines includes it in the height.
        if (line.next >= text.size()) break;
        at = line.next;
        baseline -= lineHeight;
    }
}

}  // namespace sizeway
