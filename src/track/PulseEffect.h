#pragma once

// A short reaction of a road part's pieces when a runner gets through it: a door's frame swells
// and settles, a turnstile's arms swing and come to rest. Each Play takes the pieces from their
// own pose, over `duration` scaled seconds grows them by up to `grow` of their size (one swell,
// up and back) and turns them about their own up axis by up to `swing` degrees (one swing each
// way, dying away), then puts them exactly back. It moves nothing that collides (the scene gives
// it only pieces without colliders), draws nothing from the random source and makes or frees
// nothing while it plays, so seeded runs stay the same and an object pool can keep one on every
// part.

#include <vector>

#include "core/base/Math.h"
#include "core/object/Component.h"
#include "core/object/Handle.h"
#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

class Transform;

class PulseEffect : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(PulseEffect, Component)

    /// The pieces that react; those that are gone are skipped.
    std::vector<Handle<Transform>> targets;
    /// Scaled seconds a reaction lasts.
    float duration = 0.35f;
    /// The largest growth, as a share of a piece's size.
    float grow = 0.2f;
    /// The largest turn about a piece's up axis, in degrees.
    float swing = 0;

    /// Starts the reaction (again from the pieces' own pose when one is under way).
    void Play();
    /// Whether a reaction is under way.
    bool IsPlaying() const { return playing_; }
    /// The growth (share of the size) and the turn (degrees) at `t`, 0 at the start, 1 at the
    /// end; both are 0 outside [0, 1].
    Vector2 PoseAt(float t) const;

    static void Describe(TypeBuilder<PulseEffect>& type);

  protected:
    void Awake() override;
    void Update() override;

  private:
    void Place(float t);

    std::vector<Vector3> sizes_;
    std::vector<Quaternion> turns_;
    bool playing_ = false;
    float elapsed_ = 0;
};

}  // namespace sizeway
