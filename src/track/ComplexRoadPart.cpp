/*
 * Prepares one section of the track for use and takes it away again. Init settles the length
 * before it moves the section, because the far end is computed from position plus totalLength.
 * Twin parts leave one section as a queue and are used up by another section's
 * ConnectTwinRoadParts, so both sides depend on the same road order. Empty handles in the lists
 * are skipped throughout.
 */
#include "track/ComplexRoadPart.h"

#include "core/base/Log.h"
#include "core/object/GameObject.h"
#include "core/object/Scene.h"
#include "core/physics/PhysicsWorld.h"
#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(ComplexRoadPart)

void ComplexRoadPart::Describe(TypeBuilder<ComplexRoadPart>& type) {
    type.Field("roadParts", &ComplexRoadPart::roadParts);
    type.Field("collectableItems", &ComplexRoadPart::collectableItems);
    type.Field("totalLength", &ComplexRoadPart::totalLength);
    type.Field("destroyPointZ", &ComplexRoadPart::destroyPointZ);
    type.Field("finalLevelPoint", &ComplexRoadPart::finalLevelPoint);
    type.Field("onKill", &ComplexRoadPart::onKill);
    type.Operation("Init", &ComplexRoadPart::Init);
    type.Operation("CalcLength", &ComplexRoadPart::CalcLength);
    type.Operation("ActivateCollectables", &ComplexRoadPart::ActivateCollectables);
    type.Operation("Kill", &ComplexRoadPart::Kill);
    type.Operation("Destroy", &ComplexRoadPart::Destroy);
}

// The offset is added to the z already there, so a second call would move the section again. With
// z 0, startPos -16 and parts of 10 and 20, the section ends up spanning -16 to 14.
void ComplexRoadPart::Init(float startPos) {
    CalcLength();
    ActivateCollectables();
    Transform& transform = GetTransform();
    Vector3 position = transform.LocalPosition();
    position.z += startPos;
    transform.SetLocalPosition(position);
    // The section's static colliders were placed where it stood before.
    GetScene().Physics().SyncTransforms(GetGameObject());
}

void ComplexRoadPart::CalcLength() {
    // A nonzero length, authored or computed earlier, is kept, so repeated calls do not add the
    // parts up twice.
    if (totalLength != 0) return;
    for (const Handle<RoadPart>& part : roadParts) {
        if (part) totalLength += part->roadLength;
    }
}

void ComplexRoadPart::ActivateCollectables() {
    for (const Handle<CollectableItem>& item : collectableItems) {
        if (item) item->GetGameObject().SetActive(true);
    }
}

Vector3 ComplexRoadPart::GetFarestPoint() const {
    return GetLocalPos() + Vector3{0, 0, totalLength};
}

RoadPartQueue ComplexRoadPart::GetTwinRoadParts() const {
    RoadPartQueue twins;
    for (const Handle<RoadPart>& part : roadParts) {
        if (part && part->isTwinRoad) twins.push_back(part);
    }
    return twins;
}

void ComplexRoadPart::ConnectTwinRoadParts(RoadPartQueue& twinParts) {
    for (const Handle<RoadPart>& part : roadParts) {
        if (!part || !part->isTwinRoad) continue;
        if (twinParts.empty()) {
            // The tracks were built from different sections, or the bot's first.
            Log::Write("ComplexRoadPart '" + GetGameObject().Name() +
                       "': no player twin part left for '" + part->GetGameObject().Name() +
                       "'; it stays unlinked");
            return;
        }
        // The front is removed once taken, so each player part serves one twin; any left over
        // remain queued for the caller's next section.
        Handle<RoadPart> main = twinParts.front();
        twinParts.pop_front();
        part->SetLinkToMainRoad(main.Get());
    }
}

// The pointer leads into the part itself and is valid only while that part lives. A flagged
// section without a finish part also gives nullptr.
EventChannel<>* ComplexRoadPart::GetLevelCompleteEvent() {
    if (!finalLevelPoint) return nullptr;
    for (const Handle<RoadPart>& part : roadParts) {
        if (part && part->roadPartType == RoadPartType::FinalLevelPoint) {
            return &part->onFinalLevelPointReached;
        }
    }
    return nullptr;
}

void ComplexRoadPart::Kill() {
    // Listeners run before destruction, so they still receive a live section.
    onKill.Raise(this);
    if (!finalLevelPoint) Destroy();
}

void ComplexRoadPart::Destroy() {
    GetScene().Destroy(GetGameObject());
}

}  // namespace sizeway
