/*
 * Drives an Image's alpha from one countdown, _left. Flash sets it to duration, Update runs it
 * down in unscaled time, and AlphaAt turns what is left into alpha. Start subscribes Flash to two
 * channels of characterMaster, and OnDestroy takes the same pairs off again.
 */
#include "ui/HitFlash.h"

#include "core/object/Scene.h"
#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(HitFlash)

void HitFlash::Describe(TypeBuilder<HitFlash>& type) {
    type.Field("characterMaster", &HitFlash::characterMaster);
    type.Field("image", &HitFlash::image);
    type.Field("duration", &HitFlash::duration);
    type.Field("peakAlpha", &HitFlash::peakAlpha);
    type.Operation("Flash", &HitFlash::Flash);
}

void HitFlash::Start() {
    Show(0);
    if (!characterMaster) return;
    characterMaster->onCharKnocked.AddListener(this, &HitFlash::Flash);
    characterMaster->onCharFell.AddListener(this, &HitFlash::Flash);
}

void HitFlash::OnDestroy() {
    if (!characterMaster) return;
    characterMaster->onCharKnocked.RemoveListener(this, &HitFlash::Flash);
    characterMaster->onCharFell.RemoveListener(this, &HitFlash::Flash);
}

void HitFlash::Flash() {
    _left = duration;
    Show(AlphaAt(_left));
}

// Fades out quickly at first and then more gently, as a flash of light does.
float HitFlash::AlphaAt(float left) const {
    if (duration <= 0 || left <= 0) return 0;
    // Squaring this share gives the quick start: at the defaults, half the time left (0.175 of
    // 0.35) gives 0.45 * 0.25 = 0.1125, a quarter of the peak.
    const float share = math::Clamp01(left / duration);
    return peakAlpha * share * share;
}

void HitFlash::Update() {
    Component::Update();
    if (_left <= 0) return;
    _left -= GetScene().GetTime().UnscaledDeltaTime();
    if (_left < 0) _left = 0;
    Show(AlphaAt(_left));
}

Image* HitFlash::Tint() {
    return image ? image.Get() : GetComponent<Image>();
}

void HitFlash::Show(float alpha) {
    if (Image* tint = Tint()) tint->color.a = alpha;
}

}  // namespace sizeway
