#pragma once

// A short word over the race when the player's runner passes an obstacle in style: "Perfect!"
// for a pass near the middle of the obstacle's interval, "Close!" for one near its edge, nothing
// for the passes between. The word pops in and fades within a fraction of a second, in real
// time, so a slowed race shows it too; a new mark replaces one still showing.

#include "core/reflect/ReflectionFwd.h"
#include "core/ui/Text.h"
#include "runners/CharacterMaster.h"

namespace sizeway {

class PassMark : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(PassMark, Component)

    /// The player's body, whose clean passes are marked; optional (then only ShowPass does).
    Handle<CharacterMaster> characterMaster;
    /// The word; its colour is kept, its alpha fades. Optional: this object's Text.
    Handle<Text> text;
    /// Passes within this share of the interval's width from an end are close.
    float closeMargin = 0.12f;
    /// Passes at least this share from both ends are perfect (0.5 is the middle).
    float perfectMargin = 0.38f;
    /// Real seconds a mark shows.
    float duration = 0.7f;
    /// Real seconds of the current mark still to go (0: none).
    float _left = 0;

    /// Shows the mark a pass of `margin` earns (the share of CharacterMaster::onCleanPass).
    void ShowPass(float margin);
    /// The word a pass of `margin` earns, or "" for none.
    const char* WordFor(float margin) const;

    static void Describe(TypeBuilder<PassMark>& type);

  protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    Text* Word();
    void Show(float alpha, float size);
};

}  // namespace sizeway
