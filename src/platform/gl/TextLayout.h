#pragma once

// Lays a Text out in its rectangle: lines break at '\n' and, where a line would grow wider than
// the rectangle, at the last space before (a word longer than the line breaks between letters).
// A line is fontSize high; the block of lines sits in the rectangle by the alignment, and may
// overflow it. Everything is in screen pixels with y up. The output list keeps its storage, so a
// steady frame allocates nothing.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/base/Rect.h"
#include "core/ui/Text.h"

namespace sizeway {

class FontAtlas;

/// One glyph on the screen: its corners in pixels and the bitmap area drawn into it.
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;  // v0 is the glyph's top row, drawn at y1
};

/// A line of text: bytes [begin, end) of the string, its width in pixels, and where the next
/// line starts.
struct TextLine {
    std::size_t begin = 0;
    std::size_t end = 0;
    float width = 0;
    std::size_t next = 0;
};

class TextLayout {
  public:
    /// Appends the glyphs of `text` drawn `lineHeight` pixels high in `rect` to `out`.
    static void Layout(const FontAtlas& font, std::string_view text, float lineHeight, Rect rect,
                       TextAnchor alignment, std::vector<GlyphQuad>& out);
    /// The line that starts at byte `start`, at most `maxWidth` pixels wide where it can break.
    static TextLine NextLine(const FontAtlas& font, std::string_view text, std::size_t start,
                             float scale, float maxWidth);
    /// The number of lines `text` takes.
    static int CountLines(const FontAtlas& font, std::string_view text, float scale,
                          float maxWidth);
    /// Decodes the UTF-8 code point at byte `at` and moves `at` past it (bad bytes read as '?').
    static uint32_t NextCodepoint(std::string_view text, std::size_t& at);
};

}  // namespace sizeway
