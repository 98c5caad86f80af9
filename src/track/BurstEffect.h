#pragma once

// A short burst of pieces from one point: a broken wall's dust. The pieces are the object's
// children, made with the scene and hidden until Play; each Play shows them at the burst's middle
// and, over `lifetime` scaled seconds, throws them outward along fixed directions spread round
// the circle (no random draw, so seeded runs stay the same), lifts them, and shrinks them to
// `endScale` of their size before hiding them again. A Play during a burst starts it over. Nothing
// is made or freed while it plays, so an object pool can keep one under every obstacle.

#include <vector>

#include "core/base/Math.h"
#include "core/object/Component.h"
#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

class Transform;

class BurstEffect : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(BurstEffect, Component)

    /// Scaled seconds a burst lasts.
    float lifetime = 0.6f;
    /// How far the pieces get outward, across the road (x) and along it (z), in local units.
    float spreadAcross = 1.6f;
    float spreadAlong = 0.8f;
    /// How far they rise over the burst.
    float rise = 0.9f;
    /// Their size at the end, as a share of their size in the scene.
    float endScale = 0.25f;

    /// Starts the burst (again).
    void Play();
    /// Whether a burst is under way.
    bool IsPlaying() const { return playing_; }

    static void Describe(TypeBuilder<BurstEffect>& type);

  protected:
    void Awake() override;
    void Update() override;

  private:
    void Place(float t);
    void Hide();

    std::vector<Transform*> pieces_;
    std::vector<Vector3> sizes_;
    bool playing_ = false;
    float elapsed_ = 0;
};

}  // namespace sizeway
