/*
 * Stretches the node's local y each frame by a height ratio interpolated from the body's current
 * scale, and leaves x and z as they are.
 */
#include "runners/TriggerVolumeShape.h"

#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(TriggerVolumeShape)

void TriggerVolumeShape::Describe(TypeBuilder<TriggerVolumeShape>& type) {
    type.Field("characterMaster", &TriggerVolumeShape::characterMaster);
    type.Field("flatHeight", &TriggerVolumeShape::flatHeight);
    type.Field("neutralHeight", &TriggerVolumeShape::neutralHeight);
    type.Field("tallHeight", &TriggerVolumeShape::tallHeight);
}

float TriggerVolumeShape::HeightRatio(float scale) const {
    if (neutralHeight <= 0) return 1;
    const float s = math::Clamp01(scale);
    // Two straight pieces meet at 0.5, each half stretched to 0..1 for Lerp. With the default
    // heights, scale 0.25 gives Lerp(0.8, 1.6, 0.5) = 1.2 and a ratio of 0.75; scale 1 gives 2.4 /
    // 1.6 = 1.5.
    const float height = s < 0.5f ? math::Lerp(flatHeight, neutralHeight, 2 * s)
                                  : math::Lerp(neutralHeight, tallHeight, 2 * s - 1);
    return height / neutralHeight;
}

void TriggerVolumeShape::Update() {
    Component::Update();
    if (!characterMaster) return;
    Transform& node = GetTransform();
    Vector3 scale = node.LocalScale();
    scale.y = HeightRatio(characterMaster->_currentScale);
    node.SetLocalScale(scale);
}

}  // namespace sizeway
