/*
 * Holds the state of one stretch of road and raises channels when something happens on it. Init
 * places the part, Interact takes its stub away, and Activate or BotActivate marks it as
 * activated. A part with _linkToMainRoad set passes its activation on to the linked part, and
 * GetIsActivated follows the same link, so both give one answer. Kill removes nothing itself; it
 * raises killRoadPartEvent and leaves the removal to the listener.
 */
#include "track/RoadPart.h"

#include "core/base/Log.h"
#include "core/base/Random.h"
#include "core/object/GameObject.h"
#include "core/object/Scene.h"
#include "core/physics/PhysicsWorld.h"
#include "core/reflect/Reflection.h"
#include "track/CollectableItem.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(RoadPart)

namespace {
// Links only ever go from a bot part to a player part; a longer chain is bad scene data, and a
// loop must not hang the game.
constexpr int kMaxLinkHops = 16;
}  // namespace

void RoadPart::Describe(TypeBuilder<RoadPart>& type) {
    type.Field("roadPartType", &RoadPart::roadPartType);
    type.Field("roadLength", &RoadPart::roadLength);
    type.Field("destroyPointZ", &RoadPart::destroyPointZ);
    type.Field("stubObj", &RoadPart::stubObj);
    type.Field("forceK", &RoadPart::forceK);
    type.Field("minScaleFactor", &RoadPart::minScaleFactor);
    type.Field("maxScaleFactor", &RoadPart::maxScaleFactor);
    type.Field("botRoadSettings", &RoadPart::botRoadSettings);
    type.Field("isTwinRoad", &RoadPart::isTwinRoad);
    type.Field("visualObj", &RoadPart::visualObj);
    type.Field("hintObject", &RoadPart::hintObject);
    type.Field("finalEffect", &RoadPart::finalEffect);
    type.Field("collectablePlaces", &RoadPart::collectablePlaces);
    type.Field("onPlayerActivated", &RoadPart::onPlayerActivated);
    type.Field("onBotActivated", &RoadPart::onBotActivated);
    type.Field("onCompleteHint", &RoadPart::onCompleteHint);
    type.Field("onFinalLevelPointReached", &RoadPart::onFinalLevelPointReached);
    type.Field("onRunnerKnocked", &RoadPart::onRunnerKnocked);
    type.Field("onRunnerPassed", &RoadPart::onRunnerPassed);
    type.Field("onFinalEffectShown", &RoadPart::onFinalEffectShown);
    type.Field("killRoadPartEvent", &RoadPart::killRoadPartEvent);
    type.Operation("Init", &RoadPart::Init);
    type.Operation("Clear", &RoadPart::Clear);
    type.Operation("DelayedRemoveStubObj", &RoadPart::DelayedRemoveStubObj);
    type.Operation("Interact", &RoadPart::Interact);
    type.Operation("PassRoadPart", &RoadPart::PassRoadPart);
    type.Operation("Activate", &RoadPart::Activate);
    type.Operation("BotActivate", &RoadPart::BotActivate);
    type.Operation("Kill", &RoadPart::Kill);
    type.Operation("FinalLevelPointReached", &RoadPart::FinalLevelPointReached);
    type.Operation("DeactivateHint", &RoadPart::DeactivateHint);
    type.Operation("ShowFinalEffect", &RoadPart::ShowFinalEffect);
}

void RoadPart::Init(float startPos) {
    Transform& transform = GetTransform();
    Vector3 position = transform.LocalPosition();
    // Adds to the z the part already has, so a part made at z 0 with length 10 and startPos -16
    // lands at -6. A second Init without a reset would move it further on.
    position.z += roadLength + startPos;
    transform.SetLocalPosition(position);
    // A reused part may come back with its stub hidden by an earlier Interact.
    if (stubObj) stubObj->SetActive(true);
    // The part's static colliders were placed where it stood before.
    GetScene().Physics().SyncTransforms(GetGameObject());
}

Vector3 RoadPart::GetFarestPoint() const {
    // The far edge in the parent's space: local z -6 and length 10 give 4.
    return GetLocalPos() + Vector3{0, 0, roadLength};
}

void RoadPart::PlaceCollectable(CollectableItem* collectableItem) {
    if (!collectableItem || collectablePlaces.empty()) return;
    const int count = static_cast<int>(collectablePlaces.size());
    const Transform* place =
        collectablePlaces[static_cast<std::size_t>(Random::Range(0, count))].Get();
    if (!place) {
        Log::Write("RoadPart '" + GetGameObject().Name() +
                   "': a collectable place is not set; the item is not placed");
        return;
    }
    // Being a child of this part is what lets Clear find the item later.
    collectableItem->SetParent(&GetTransform());
    collectableItem->SetPos(place->LocalPosition());
}

void RoadPart::Clear() {
    // The true argument takes in inactive items too, which would otherwise stay on the part.
    for (CollectableItem* item : GetGameObject().GetComponentsInChildren<CollectableItem>(true)) {
        item->DestroyObject();
    }
}

void RoadPart::DelayedRemoveStubObj(float delay) {
    // The timer ends in Interact, so on a twin road it also activates the part, not just hides the
    // stub.
    Invoke("Interact", delay);
}

void RoadPart::HideStub() {
    if (stubObj) stubObj->SetActive(false);
}

void RoadPart::Interact() {
    HideStub();
    // A twin part is activated as soon as its stub goes; any other part waits for a separate call
    // to Activate.
    if (isTwinRoad) Activate();
}

void RoadPart::PassRoadPart() {
    DeactivateHint();
}

void RoadPart::Activate() {
    // A linked part hands the activation over and stops: its own _isActivated and
    // onPlayerActivated stay untouched, and the main part raises onBotActivated.
    if (RoadPart* main = _linkToMainRoad.Get()) {
        main->BotActivate();
        return;
    }
    // Set before the raise, so a listener that asks GetIsActivated already gets true.
    _isActivated = true;
    onPlayerActivated.Raise();
}

void RoadPart::BotActivate() {
    // A call from a linked part's Activate does not pass through this part's Interact, so the stub
    // has to be hidden here.
    HideStub();
    _isActivated = true;
    onBotActivated.Raise();
}

void RoadPart::SetLinkToMainRoad(RoadPart* roadPart) {
    // The link is stored before the check below, so activation is forwarded even when visualObj is
    // missing.
    _linkToMainRoad = roadPart;
    if (!visualObj) {
        Log::Write("RoadPart '" + GetGameObject().Name() +
                   "': a twin part needs visualObj; nothing is hidden");
        return;
    }
    visualObj->SetActive(false);
}

bool RoadPart::GetIsActivated() const {
    const RoadPart* part = this;
    // Walks to the end of the chain and returns the flag found there. With one link, hop 0 moves
    // to the main part and hop 1 finds no further link and returns its flag. Up to 15 links are
    // answered; a longer chain or a loop is logged and counts as not activated.
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        const RoadPart* next = part->_linkToMainRoad.Get();
        if (!next) return part->_isActivated;
        part = next;
    }
    Log::Write("RoadPart '" + GetGameObject().Name() + "': twin links form a loop");
    return false;
}

void RoadPart::Kill() {
    // A listener may dismiss or destroy this part during the raise, as RoadMaster's does, so use
    // no members after it.
    killRoadPartEvent.Raise(this);
}

void RoadPart::FinalLevelPointReached() {
    onFinalLevelPointReached.Raise();
}

void RoadPart::ActivateHint(float currentScale, ChannelRef<RunnerScaleEvent> updateEvent) {
    if (!hintObject) return;
    // The hint receives this part's scale limits and a reference to its onCompleteHint channel,
    // tied to this part as owner.
    hintObject->ActivateHint(currentScale, minScaleFactor, maxScaleFactor, updateEvent,
                             ChannelRef<EventChannel<>>(this, &onCompleteHint));
}

void RoadPart::DeactivateHint() {
    if (hintObject) hintObject->DeactivateHint();
}

void RoadPart::ShowFinalEffect() {
    if (finalEffect) finalEffect->SetActive(true);
    // Raised even when no finalEffect is set, so listeners do not depend on the object.
    onFinalEffectShown.Raise();
}

}  // namespace sizeway
