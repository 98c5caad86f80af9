#pragma once

// The interface of a frame as one list of quads in screen pixels (origin bottom-left, as the
// engine's canvases use), ready for a single draw over the 3D view.
//
// Canvases: every active, enabled top-level Canvas, lowest sortOrder first (hierarchy order
// among equal orders), each given the screen size first. Within a canvas the tree is drawn
// depth first, an element before its children and children in sibling order, so later siblings
// are on top, as the pointer's hit test sees them. A nested canvas is drawn as part of its
// parent's tree.
//
// Elements: an enabled Image is a quad of its colour, its left part only by its fill amount; an
// enabled Text is a quad per glyph. Layout and hit tests ignore a Transform's scale, but the
// drawing scales an element and its children by it about the element's pivot, which is what
// pop-in and pop-out animations of windows change.
//
// Sprites are names only here: an empty name is a plain rectangle, a round name (containing
// "circle", "round", "knob", "dot", "ball" or "coin") a disc or pill filling the rectangle, and
// any other name a rectangle with slightly rounded corners. A name ending in "_gray" (a locked
// picture) is drawn in grey: the colour's luminance, dimmed to three quarters, alpha kept.
// Names starting with "triangle" draw an upright triangle filling the rectangle, "dome" the upper
// half of an ellipse standing on the rectangle's lower edge, and "outline" only the edge of the
// shape its name would otherwise give (a ring for "outline_round").
//
// A pressed button (Button::IsPressed) is drawn sunk: its element and children shrunk about the
// pivot by kPressedScale and its own image darkened to kPressedShade, so the press shows around
// the finger that covers it.
//
// The lists keep their storage from frame to frame, so a steady interface allocates nothing.

#include <string_view>
#include <vector>

#include "core/base/Math.h"
#include "core/base/Rect.h"
#include "platform/gl/TextLayout.h"

namespace sizeway {

class Canvas;
class FontAtlas;
class Image;
class Scene;
class Text;
class Transform;

/// A corner of an interface quad.
struct InterfaceVertex {
    float x, y;        // screen pixels
    float u, v;        // text: bitmap coordinates; shapes: pixels from the shape's centre
    Color color;       // straight (not premultiplied) alpha
    float textured;    // 1: text coverage from the bitmap; otherwise a ShapeKind below
    float halfWidth;   // shapes: half the shape's size in pixels ...
    float halfHeight;  // ...
    float radius;      // ... and its corner radius
};

/// How the fragment shader outlines a quad that is not text (InterfaceVertex::textured).
namespace shape_kind {
inline constexpr float kRounded = 0;   // a rectangle with rounded corners (disc, pill)
inline constexpr float kText = 1;      // glyph coverage from the font bitmap
inline constexpr float kTriangle = 2;  // upright, apex at the top middle
inline constexpr float kDome = 3;      // upper half ellipse on the lower edge
inline constexpr float kOutline = 4;   // the edge of the rounded rectangle only
}  // namespace shape_kind

class InterfaceBatch {
  public:
    /// How far a pressed button shrinks, and the share of its colour it keeps.
    static constexpr float kPressedScale = 0.92f;
    static constexpr float kPressedShade = 0.72f;

    /// Rebuilds the quads for a screen of `screen` pixels; text is left out without a font.
    void Build(const Scene& scene, Vector2 screen, const FontAtlas* font);

    /// Four corners per quad: bottom-left, bottom-right, top-right, top-left.
    const std::vector<InterfaceVertex>& Vertices() const { return vertices_; }
    std::size_t QuadCount() const { return vertices_.size() / 4; }

    /// The corner radius in pixels the sprite `name` gets on a rectangle of the given half size.
    static float CornerRadius(std::string_view sprite, float halfWidth, float halfHeight);
    /// The colour an image of colour `color` is drawn in with the sprite `name`.
    static Color SpriteColor(std::string_view sprite, Color color);
    /// The outline (shape_kind) the sprite `name` gets.
    static float ShapeKind(std::string_view sprite);

  private:
    // Canvas units to pixels: pixel = scale * unit + offset, per axis.
    struct Placement {
        Vector2 scale;
        Vector2 offset;
        Vector2 Apply(Vector2 p) const {
            return {scale.x * p.x + offset.x, scale.y * p.y + offset.y};
        }
    };

    void CollectCanvases(const Transform& transform);
    void DrawTree(const Transform& transform, Placement placement);
    Rect ToPixels(Rect rect, const Placement& placement) const;
    void AddImage(const Image& image, Rect pixels, bool pressed);
    void AddText(const Text& text, Rect pixels, float pixelsPerUnit);
    void AddQuad(Rect quad, Rect shape, Color color, float radius, float kind);

    Vector2 screen_;
    const FontAtlas* font_ = nullptr;
    std::vector<Canvas*> canvases_;
    std::vector<GlyphQuad> glyphs_;
    std::vector<InterfaceVertex> vertices_;
};

}  // namespace sizeway
