#pragma once

// A hat's picture for the interface, drawn from the hat's own model: every mesh renderer of the
// model becomes an image in its material's colour, seen from the front (x across, y up, nearer
// parts over farther ones), the whole fitted and centred inside an area element. The model stands
// on y = 0, the crown of the head, so a sphere sunk into the head shows as a dome; other spheres
// and capsules are discs, cones triangles, and a flat disc (a brim, a halo) is drawn as if seen a
// little from above: a filled oval behind what stands on it at the base, a ring when it floats.
// Other shapes are rectangles; rotations count only for the size of each part's outline. A locked
// hat's parts use "_gray" sprites, which the renderer draws in grey, so the same shape shows in
// grey while locked and in colour when open.
//
// The parts are objects named kPartName under the area, built anew by each Draw; they never
// catch the pointer, so the cell's button under them stays the one that is hit.

#include "core/object/GameObject.h"

namespace sizeway {

class HatPicture {
  public:
    HatPicture() = delete;

    /// Name of the picture's part objects under the area.
    static constexpr const char* kPartName = "Hat Part";
    /// Share of the area's shorter side the picture may fill.
    static constexpr float kFill = 0.86f;

    /// Replaces the parts under `area` (which needs a RectTransform) by the picture of `model`;
    /// grey when `locked`. A model without mesh renderers leaves the area without parts.
    static void Draw(const GameObject& model, GameObject& area, bool locked);
    /// Shows the left `fill` share (0..1) of the picture's width under `area`, cutting each part
    /// where the share ends, so a coloured picture over a grey one fills up from the left.
    static void Reveal(GameObject& area, float fill);
};

}  // namespace sizeway
