#pragma once

// Keeps a runner's trigger volume as tall as the silhouette its body shows. The body's collider
// rule reshapes the volume in its own node's units (CharacterMaster::ChangeScale); this component
// stretches that node upright by the silhouette's height at the current scale over its height at
// the neutral scale, so that what the runner touches (a hammer head it must duck under, a bar it
// must stand tall for) is what the player sees. Sits on the volume's node.

#include "core/reflect/ReflectionFwd.h"
#include "runners/CharacterMaster.h"

namespace sizeway {

class TriggerVolumeShape : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(TriggerVolumeShape, Component)

    /// The body whose scale the volume follows.
    Handle<CharacterMaster> characterMaster;
    /// Silhouette heights at scale 0, 0.5 and 1 (world units; only their ratios matter).
    float flatHeight = 0.8f;
    float neutralHeight = 1.6f;
    float tallHeight = 2.4f;

    /// The node's upright stretch at `scale` (clamped to 0..1): 1 at the neutral scale.
    float HeightRatio(float scale) const;

    static void Describe(TypeBuilder<TriggerVolumeShape>& type);

  protected:
    void Update() override;
};

}  // namespace sizeway
