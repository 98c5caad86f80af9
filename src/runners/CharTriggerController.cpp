#include "runners/CharTriggerController.h"

#include "track/CollectableItem.h"
#include "track/InteractObj.h"
#include "track/RoadPart.h"
#include "track/TutorialRoadPartStarter.h"

namespace sizeway {

void CharTriggerController::OnTriggerEnter(Collider& other) {
    Component::OnTriggerEnter(other);
    GameObject& touched = other.GetGameObject();
    if (!touched.CompareTag(roadPartTag)) return;
    if (tutorialMaster) {
        if (auto* starter = touched.GetComponent<TutorialRoadPartStarter>()) {
            tutorialMaster->StartTutorialStage(starter->tutorialStageName);
        }
    }
    if (auto* breakable = touched.GetComponentInParent<InteractObj>()) {
        breakable->Interact();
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
