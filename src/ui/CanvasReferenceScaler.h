#pragma once

// Adapts the interface to tall screens, once, on its first frame: when the screen's height to
// width ratio is at least 1.777, the reference resolution of the canvas scaler on the same
// object becomes (W, W x ratio), W its reference width, so the layout grows with the screen's
// height instead of shrinking.

#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

class CanvasReferenceScaler : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(CanvasReferenceScaler, Component)

    /// Ratios from this one up count as tall.
    static constexpr double kTallRatio = 1.777;

  protected:
    void Start() override;
};

}  // namespace sizeway
