#pragma once

// A picture drawn in its RectTransform: a named sprite (or plain colour when none), partly drawn
// by the fill amount (bars, timers).

#include <string>

#include "core/ui/Graphic.h"

namespace sizeway {

class Image : public Graphic {
  public:
    SIZEWAY_DECLARE_COMPONENT(Image, Graphic)

    /// Name of the image shown; empty: a plain rectangle of the colour.
    std::string sprite;

    /// Share of the picture drawn, 0..1.
    float FillAmount() const { return math::Clamp01(fillAmount_); }
    /// Sets the share drawn, clamped to 0..1.
    void SetFillAmount(float amount) { fillAmount_ = math::Clamp01(amount); }

    static void Describe(TypeBuilder<Image>& type);

  private:
    float fillAmount_ = 1;
};

}  // namespace sizeway
