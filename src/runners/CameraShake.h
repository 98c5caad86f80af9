#pragma once

// A short shake of the camera when the player's runner smashes through a wall or takes a blow:
// the camera's rotation wobbles about its own for a fraction of a second, dying away, in real
// time, then is exactly its own again. It turns the camera only, never moves it, so the scale
// camera's glide (CameraMaster, on the same object) is left alone; and it draws nothing from
// the random source, so seeded runs stay as they are.

#include "core/base/Math.h"
#include "core/reflect/ReflectionFwd.h"
#include "runners/CharacterMaster.h"

namespace sizeway {

class CameraShake : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(CameraShake, Component)

    /// The player's body, whose smashes and blows shake the camera; optional (then only Shake).
    Handle<CharacterMaster> characterMaster;
    /// Real seconds a shake lasts.
    float duration = 0.3f;
    /// The largest turn at the shake's start, in degrees.
    float amplitude = 1.2f;
    /// Wobbles a second.
    float frequency = 22;
    /// Real seconds of the current shake still to go (0: none).
    float _left = 0;

    /// Starts a shake (again from the top when one is still dying away).
    void Shake();
    /// The turn, in degrees about x and y, `gone` real seconds into a shake.
    Vector2 TurnAt(float gone) const;

    static void Describe(TypeBuilder<CameraShake>& type);

  protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    Quaternion rest_;
};

}  // namespace sizeway
