#pragma once

// Sits on a runner next to its trigger volume and sorts the volume's contacts: only objects
// tagged roadPartTag count; a tutorial marker on the object starts its stage; then a breakable
// obstacle (on the object or an ancestor) is broken, else a collectable is reported, else a road
// part is reported. A breakable obstacle never reaches the road part channel. The runner throws
// the loose pieces of a broken wall it meets ahead of it (InteractObj::ThrowPiece).
//
// Both channels carry component references, which scene bindings cannot pass on, so the body
// named in characterMaster is told directly, after the channels' listeners.

#include <string>

#include "core/physics/Collider.h"
#include "core/reflect/ReflectionFwd.h"
#include "runners/CharacterMaster.h"
#include "runners/TutorialStageStarter.h"
#include "track/CollectableItemTriggerEnterEvent.h"
#include "track/RoadPartTriggerEnterEvent.h"

namespace sizeway {

class CharTriggerController : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(CharTriggerController, Component)

    /// When set, touched markers start tutorial stages.
    Handle<TutorialStageStarter> tutorialMaster;
    /// Raised with a touched CollectableItem.
    CollectableItemTriggerEnterEvent onCollectableItemTriggerEnter;
    /// Raised with a touched RoadPart.
    RoadPartTriggerEnterEvent onRoadPartTriggerEnter;
    /// Tag that every relevant trigger object carries.
    std::string roadPartTag = "RoadPartTrigger";
    /// The runner's body, which resolves what the volume touched; optional.
    Handle<CharacterMaster> characterMaster;

    /// Sorts one contact of the runner's trigger volume.
    void OnTriggerEnter(Collider& other) override;

    static void Describe(TypeBuilder<CharTriggerController>& type);

  private:
    /// The runner's forward speed while it runs, else 0.
    float RunningSpeed() const;
};

}  // namespace sizeway
