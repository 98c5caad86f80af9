/*
 * Counts a shake down in _left and, while it runs, sets the camera's rotation to rest_ turned by
 * TurnAt. Shake only arms the countdown; Update does the turning and puts rest_ back at the end.
 * Start ties Shake to two channels of the body and OnDestroy unties it.
 */
#include "runners/CameraShake.h"

#include <cmath>

#include "core/object/Scene.h"
#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(CameraShake)

void CameraShake::Describe(TypeBuilder<CameraShake>& type) {
    type.Field("characterMaster", &CameraShake::characterMaster);
    type.Field("duration", &CameraShake::duration);
    type.Field("amplitude", &CameraShake::amplitude);
    type.Field("frequency", &CameraShake::frequency);
    type.Operation("Shake", &CameraShake::Shake);
}

void CameraShake::Start() {
    rest_ = GetTransform().LocalRotation();
    if (!characterMaster) return;
    characterMaster->onSmash.AddListener(this, &CameraShake::Shake);
    characterMaster->onCharKnocked.AddListener(this, &CameraShake::Shake);
}

void CameraShake::OnDestroy() {
    if (!characterMaster) return;
    characterMaster->onSmash.RemoveListener(this, &CameraShake::Shake);
    characterMaster->onCharKnocked.RemoveListener(this, &CameraShake::Shake);
}

// A call during a shake only refills _left: the rotation then contains a wobble and must not be
// taken as rest_.
void CameraShake::Shake() {
    if (duration <= 0) return;
    // A shake that starts anew starts from the camera's own rotation.
    if (_left <= 0) rest_ = GetTransform().LocalRotation();
    _left = duration;
}

Vector2 CameraShake::TurnAt(float gone) const {
    if (duration <= 0 || gone >= duration) return {};
    const float fade = 1 - gone / duration;
    const float phase = 360 * math::kDegToRad * frequency * gone;
    // Squaring the fade makes the wobble die away faster: half way through, fade is 0.5 and the
    // strength 1.2 × 0.25 = 0.3 degrees.
    return Vector2{std::sin(phase), std::cos(phase * 1.3f)} * (amplitude * fade * fade);
}

void CameraShake::Update() {
    Component::Update();
    if (_left <= 0) return;
    _left -= GetScene().GetTime().UnscaledDeltaTime();
    if (_left <= 0) {
        _left = 0;
        GetTransform().SetLocalRotation(rest_);
        return;
    }
    const Vector2 turn = TurnAt(duration - _left);
    // Built from rest_ rather than from the last rotation, so the turns do not pile up.
    GetTransform().SetLocalRotation(rest_ * Quaternion::Euler({turn.x, turn.y, 0}));
}

}  // namespace sizeway
