/*
 * Flattens a scene's canvases into one vertex list whose order is the paint order. Build collects
 * and sorts the canvases, then DrawTree walks each tree and hands a unit-to-pixel placement down
 * by value, so an element's scale reaches its children but not its siblings. ToPixels turns each
 * element's rectangle into pixels, and AddImage and AddText append four vertices per quad. The
 * walk reads screen_ and font_, so Build sets both before it starts.
 */
#include "platform/gl/InterfaceBatch.h"

#include <algorithm>
#include <cctype>

#include "core/object/GameObject.h"
#include "core/object/Scene.h"
#include "core/ui/Button.h"
#include "core/ui/Canvas.h"
#include "core/ui/Image.h"
#include "core/ui/RectTransform.h"
#include "core/ui/Text.h"
#include "platform/gl/FontAtlas.h"

namespace sizeway {

namespace {

// Only `text` is lowered, so `word` must be given in lower case. The cast to unsigned char matters
// because std::tolower is undefined for negative values other than EOF.
bool ContainsWord(std::string_view text, std::string_view word) {
    auto lower = [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    return std::search(text.begin(), text.end(), word.begin(), word.end(),
                       [&](char a, char b) { return lower(a) == b; }) != text.end();
}

}  // namespace

float InterfaceBatch::CornerRadius(std::string_view sprite, float halfWidth, float halfHeight) {
    if (sprite.empty()) return 0;
    const float shortHalf = std::min(halfWidth, halfHeight);
    for (std::string_view round : {"circle", "round", "knob", "dot", "ball", "coin"}) {
        if (ContainsWord(sprite, round)) return shortHalf;
    }
    // A 100 by 40 rectangle has a short half of 20 and gets radius 6; from a short half of 40
    // upwards the radius stays at 12.
    return std::min(shortHalf * 0.3f, 12.0f);
}

Color InterfaceBatch::SpriteColor(std::string_view sprite, Color color) {
    constexpr std::string_view kGray = "_gray";
    // The suffix is matched with its exact case, unlike the round words in CornerRadius.
    if (!sprite.ends_with(kGray)) return color;
    // Rec. 709 luma weights: the grey keeps the colour's brightness, so shapes stay legible.
    const float grey = 0.75f * (0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b);
    return {grey, grey, grey, color.a};
}

float InterfaceBatch::ShapeKind(std::string_view sprite) {
    if (sprite.starts_with("triangle")) return shape_kind::kTriangle;
    if (sprite.starts_with("dome")) return shape_kind::kDome;
    // Only the kind is chosen here. CornerRadius looks at the same name separately, so
    // "outline_round" still gets the full radius.
    if (sprite.starts_with("outline")) return shape_kind::kOutline;
    return shape_kind::kRounded;
}

void InterfaceBatch::Build(const Scene& scene, Vector2 screen, const FontAtlas* font) {
    screen_ = screen;
    // An unloaded font becomes null here, which lets AddText test the pointer alone.
    font_ = font && font->Loaded() ? font : nullptr;
    vertices_.clear();
    canvases_.clear();
    for (const Transform* root : scene.Roots()) CollectCanvases(*root);
    // A stable insertion sort: canvases are few, and std::stable_sort would take a buffer.
    for (std::size_t i = 1; i < canvases_.size(); ++i) {
        // The strict comparison leaves canvases of equal sortOrder in the order they were
        // collected.
        for (std::size_t j = i; j > 0 && canvases_[j - 1]->sortOrder > canvases_[j]->sortOrder;
             --j) {
            std::swap(canvases_[j - 1], canvases_[j]);
        }
    }
    for (Canvas* canvas : canvases_) {
        canvas->SetScreenSize(screen_);
        float factor = canvas->ScaleFactor();
        DrawTree(canvas->GetTransform(), {{factor, factor}, {0, 0}});
    }
}

void InterfaceBatch::CollectCanvases(const Transform& transform) {
    const GameObject& object = transform.GetGameObject();
    if (!object.ActiveInHierarchy()) return;
    if (auto* canvas = object.GetComponent<Canvas>()) {
        // Its tree, nested canvases included, is drawn with it.
        if (canvas->IsEnabled()) canvases_.push_back(canvas);
        // A disabled canvas ends the descent too, so canvases nested under it are not collected on
        // their own.
        return;
    }
    for (const Transform* child : transform.Children()) CollectCanvases(*child);
}

void InterfaceBatch::DrawTree(const Transform& transform, Placement placement) {
    const GameObject& object = transform.GetGameObject();
    if (!object.ActiveInHierarchy()) return;
    if (auto* canvas = object.GetComponent<Canvas>()) {
        if (!canvas->IsEnabled()) return;
        // A nested canvas learns the screen size but keeps the placement passed down; neither its
        // own ScaleFactor nor its sortOrder is used here.
        canvas->SetScreenSize(screen_);
    }
    // An object that carries a Canvas skips this block, so its own scale, Image and Text have no
    // effect. Objects without a RectTransform pass the placement on unchanged.
    if (const auto* rect = object.GetComponent<RectTransform>();
        rect && !object.GetComponent<Canvas>()) {
        const auto* button = object.GetComponent<Button>();
        const bool pressed = button && button->IsEnabled() && button->IsPressed();
        Vector3 s = transform.LocalScale();
        if (pressed) s = s * kPressedScale;
        Vector2 pivot = rect->PivotInCanvas();
        // Scaling about the pivot is s * p + (pivot - s * pivot), put through the parent's
        // placement. The offset must be computed before the scale changes, since Apply still needs
        // the parent's scale. With parent scale 2, pivot 100 and s 0.92, the offset is 2 * 8 = 16
        // and the scale 1.84, so the pivot stays at 184 + 16 = 200 pixels.
        placement.offset = placement.Apply({pivot.x - s.x * pivot.x, pivot.y - s.y * pivot.y});
        placement.scale = {placement.scale.x * s.x, placement.scale.y * s.y};
        Rect pixels = ToPixels(rect->CanvasRect(), placement);
        if (const auto* image = object.GetComponent<Image>(); image && image->IsEnabled()) {
            AddImage(*image, pixels, pressed);
        }
        if (const auto* text = object.GetComponent<Text>(); text && text->IsEnabled()) {
            AddText(*text, pixels, placement.scale.y);
        }
    }
    for (const Transform* child : transform.Children()) DrawTree(*child, placement);
}

Rect InterfaceBatch::ToPixels(Rect rect, const Placement& placement) const {
    Vector2 a = placement.Apply(rect.Min());
    Vector2 b = placement.Apply(rect.Max());
    // A negative scale swaps the two corners, so they are sorted again to keep width and height
    // from going negative.
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
}

void InterfaceBatch::AddImage(const Image& image, Rect pixels, bool pressed) {
    float fill = image.FillAmount();
    if (fill <= 0 || image.color.a <= 0 || pixels.width <= 0 || pixels.height <= 0) return;
    Rect quad = pixels;
    // Only the quad is cut; radius and half sizes still come from the full rectangle, so a partly
    // filled bar keeps its shape instead of being squeezed.
    quad.width *= fill;
    float radius = CornerRadius(image.sprite, pixels.width * 0.5f, pixels.height * 0.5f);
    Color color = SpriteColor(image.sprite, image.color);
    if (pressed)
        color = {color.r * kPressedShade, color.g * kPressedShade, color.b * kPressedShade,
                 color.a};
    AddQuad(quad, pixels, color, radius, ShapeKind(image.sprite));
}

void InterfaceBatch::AddText(const Text& text, Rect pixels, float pixelsPerUnit) {
    if (!font_ || text.text.empty() || text.color.a <= 0) return;
    glyphs_.clear();
    // The font size is in canvas units: size 24 at a vertical scale of 1.5 gives lines of 36
    // pixels.
    float lineHeight = static_cast<float>(text.fontSize) * pixelsPerUnit;
    TextLayout::Layout(*font_, text.text, lineHeight, pixels, text.alignment, glyphs_);
    for (const GlyphQuad& g : glyphs_) {
        const Color c = text.color;
        constexpr float kGlyph = shape_kind::kText;
        // The lower edge y0 takes v1 and the upper edge y1 takes v0. The corners follow the same
        // order as in AddQuad.
        vertices_.push_back({g.x0, g.y0, g.u0, g.v1, c, kGlyph, 0, 0, 0});
        vertices_.push_back({g.x1, g.y0, g.u1, g.v1, c, kGlyph, 0, 0, 0});
        vertices_.push_back({g.x1, g.y1, g.u1, g.v0, c, kGlyph, 0, 0, 0});
        vertices_.push_back({g.x0, g.y1, g.u0, g.v0, c, kGlyph, 0, 0, 0});
    }
}

void InterfaceBatch::AddQuad(Rect quad, Rect shape, Color color, float radius, float kind) {
    const float cx = shape.x + shape.width * 0.5f, cy = shape.y + shape.height * 0.5f;
    const float hw = shape.width * 0.5f, hh = shape.height * 0.5f;
    auto corner = [&](float x, float y) {
        // The shape coordinates are measured from the centre of `shape`, not of `quad`: a 200
        // pixel bar filled to a quarter runs from -100 to -50.
        vertices_.push_back({x, y, x - cx, y - cy, color, kind, hw, hh, radius});
    };
    corner(quad.x, quad.y);
    corner(quad.x + quad.width, quad.y);
    corner(quad.x + quad.width, quad.y + quad.height);
    corner(quad.x, quad.y + quad.height);
}

}  // namespace sizeway
