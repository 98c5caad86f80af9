#pragma once

// The moment a hit lands, the screen says so: a full-screen tint over the race flares up and
// fades within a fraction of a second, in real time, so a slowed or stopped race still shows
// it. It flashes when the player's body is knocked by an obstacle or falls.

#include "core/reflect/ReflectionFwd.h"
#include "core/ui/Image.h"
#include "runners/CharacterMaster.h"

namespace sizeway {

class HitFlash : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(HitFlash, Component)

    /// The player's body, whose knocks and falls flash; optional (then only Flash does).
    Handle<CharacterMaster> characterMaster;
    /// The tint; its colour is kept, its alpha is the flash's. Optional: this object's Image.
    Handle<Image> image;
    /// Real seconds from the flare to clear.
    float duration = 0.35f;
    /// The tint's alpha at the flare.
    float peakAlpha = 0.45f;
    /// Real seconds of the current flash still to go (0: none).
    float _left = 0;

    /// Flares the tint now (again from the top when one is still fading).
    void Flash();
    /// The tint's alpha with `left` real seconds of the flash to go.
    float AlphaAt(float left) const;

    static void Describe(TypeBuilder<HitFlash>& type);

  protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    Image* Tint();
    void Show(float alpha);
};

}  // namespace sizeway
