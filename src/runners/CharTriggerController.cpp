/*
 * Takes one trigger contact and hands it to the first taker in a fixed order: breakable obstacle,
 * collectable, road part. The tutorial check comes before these and does not end the sorting. Each
 * branch calls out to code that may destroy the component it found, so a Handle is taken
 * beforehand and tested before the component is used again.
 */
#include "runners/CharTriggerController.h"

#include "core/reflect/Reflection.h"
#include "runners/ObjMover.h"
#include "track/CollectableItem.h"
#include "track/InteractObj.h"
#include "track/RoadPart.h"
#include "track/TutorialRoadPartStarter.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(CharTriggerController)

void CharTriggerController::Describe(TypeBuilder<CharTriggerController>& type) {
    type.Field("tutorialMaster", &CharTriggerController::tutorialMaster);
    type.Field("onCollectableItemTriggerEnter",
               &CharTriggerController::onCollectableItemTriggerEnter);
    type.Field("onRoadPartTriggerEnter", &CharTriggerController::onRoadPartTriggerEnter);
    type.Field("roadPartTag", &CharTriggerController::roadPartTag);
    type.Field("characterMaster", &CharTriggerController::characterMaster);
}

float CharTriggerController::RunningSpeed() const {
    if (!characterMaster || !characterMaster->objMover) return 0;
    const ObjMover& mover = *characterMaster->objMover;
    // A mover that is not running counts as 0, whatever value currentObjSpeed still holds.
    return mover.IsRunning() ? mover.currentObjSpeed : 0;
}

void CharTriggerController::OnTriggerEnter(Collider& other) {
    Component::OnTriggerEnter(other);
    GameObject& touched = other.GetGameObject();
    if (!touched.CompareTag(roadPartTag)) return;
    if (tutorialMaster) {
        // Looks at the touched object alone, while the three searches below also climb to its
        // ancestors.
        if (auto* starter = touched.GetComponent<TutorialRoadPartStarter>()) {
            tutorialMaster->StartTutorialStage(starter->tutorialStageName);
        }
    }
    if (auto* breakable = touched.GetComponentInParent<InteractObj>()) {
        Handle<InteractObj> held = breakable;
        breakable->Interact();
        if (held) breakable->ThrowPiece(touched, GetTransform().Position(), RunningSpeed());
        return;
    }
    if (auto* item = touched.GetComponentInParent<CollectableItem>()) {
        Handle<CollectableItem> held = item;
        onCollectableItemTriggerEnter.Raise(item);
        if (characterMaster && held) characterMaster->OnCollectableItemTriggerEnter(item);
        return;
    }
    if (auto* part = touched.GetComponentInParent<RoadPart>()) {
        Handle<RoadPart> held = part;
        onRoadPartTriggerEnter.Raise(part);
        if (characterMaster && held) characterMaster->OnRoadPartTriggerEnter(part);
    }
}

}  // namespace sizeway
