/*
 * Plans one scale for the next few road parts and drags straight to it. PartsAhead gathers the
 * intervals of the parts the runner has not cleared, and PlanScale folds them into a single value.
 * Whether a part is cleared depends on two measured lengths: how far its trigger extends and how
 * far the runner's own volume trails behind. Trigger ends are cached per part, and the runner's
 * volume is kept once found.
 */
#include "app/players/PerfectPlayer.h"

#include <algorithm>

#include "core/object/Scene.h"
#include "track/CollectableItem.h"
#include "track/ComplexRoadMaster.h"
#include "track/InteractObj.h"

namespace sizeway {

namespace {

// A trigger that belongs to a pickup or a breakable piece on the part, not to the part itself.
bool BelongsToSomethingElse(const Collider& collider, const RoadPart& part) {
    // Walks up from the collider and stops before the part itself, so components on the part's own
    // object do not disqualify its trigger.
    for (const Transform* t = &collider.GetTransform(); t && t != &part.GetTransform();
         t = t->Parent()) {
        const GameObject& object = t->GetGameObject();
        if (object.GetComponent<CollectableItem>() || object.GetComponent<InteractObj>()) {
            return true;
        }
    }
    return false;
}

}  // namespace

void PerfectPlayer::Race(Scene& scene, InterfaceInput& input) {
    (void)scene;
    if (!DragHeld()) PressDragArea(input);
    // Maps scale 0 to 1 onto drag -1 to 1: 0.75 becomes 0.5.
    DragTo(input, PlanScale() * 2 - 1);
}

float PerfectPlayer::PlanScale() {
    std::array<Interval, kLookAhead> ahead{};
    float want = preferredScale;
    // Going from far to near gives the nearest part the last word. With a wish of 1, a far
    // interval 0.6 to 1.0 clamps it to 0.95, then a near one 0.2 to 0.4 clamps it to 0.35.
    for (int k = PartsAhead(ahead) - 1; k >= 0; --k) {
        const float lo = std::min(ahead[k].lo, ahead[k].hi);
        const float hi = std::max(ahead[k].lo, ahead[k].hi);
        const float inset = std::min(margin, (hi - lo) * 0.25f);
        want = math::Clamp(want, lo + inset, hi - inset);
    }
    return math::Clamp01(want);
}

int PerfectPlayer::PartsAhead(std::array<Interval, kLookAhead>& ahead) {
    const HumanPlayer* human = Game().human.Get();
    auto* road = human ? dynamic_cast<ComplexRoadMaster*>(human->roadMaster.Get()) : nullptr;
    if (!road) return 0;
    const float behind = ReachBehind() + clearance;
    const auto& sections = road->_complexRoadParts;
    auto first = std::find(sections.begin(), sections.end(), road->currentComplexRoadPart);
    // When the current section is not in the list the scan starts at its beginning; the position
    // test below drops the parts already passed.
    if (first == sections.end()) first = sections.begin();
    int count = 0;
    for (auto it = first; it != sections.end() && count < kLookAhead; ++it) {
        const ComplexRoadPart* section = it->Get();
        if (!section) continue;
        const float sectionZ = section->GetLocalPos().z;
        for (const Handle<RoadPart>& handle : section->roadParts) {
            RoadPart* part = handle.Get();
            if (!part) continue;
            const float start = sectionZ + part->GetLocalPos().z;
            // A part starting at 10 with a trigger end of 2 and 1.25 behind is dropped once
            // currentPos reaches 13.25.
            if (start + TriggerEnd(*part) + behind <= road->currentPos) continue;
            // Returns instead of skipping, which relies on the parts being listed from nearest to
            // farthest.
            if (sight > 0 && start > road->currentPos + sight) return count;
            ahead[static_cast<std::size_t>(count)] = {part->minScaleFactor, part->maxScaleFactor};
            if (++count == kLookAhead) break;
        }
    }
    return count;
}

float PerfectPlayer::TriggerEnd(RoadPart& part) {
    for (const KnownPart& known : known_) {
        if (known.part == &part) return known.triggerEnd;
    }
    // The cache is a ring: when all slots are used the oldest entry is overwritten, and that part
    // is measured again if it is asked for later.
    KnownPart& slot = known_[nextKnown_];
    nextKnown_ = (nextKnown_ + 1) % known_.size();
    slot.part = &part;
    slot.triggerEnd = MeasureTriggerEnd(part);
    return slot.triggerEnd;
}

float PerfectPlayer::MeasureTriggerEnd(RoadPart& part) {
    colliders_.clear();
    part.GetGameObject().GetComponentsInChildren<Collider>(colliders_);
    const float partZ = part.GetTransform().Position().z;
    bool found = false;
    float end = 0;
    for (const Collider* collider : colliders_) {
        if (!collider->IsTrigger() || BelongsToSomethingElse(*collider, part)) continue;
        const float far = collider->ComputeWorldShape().bounds.max.z - partZ;
        // The first trigger sets the end outright, so one that ends behind the part's position
        // still counts instead of being raised to 0.
        end = found ? std::max(end, far) : far;
        found = true;
    }
    return found ? end : part.roadLength;
}

float PerfectPlayer::ReachBehind() {
    const HumanPlayer* human = Game().human.Get();
    const CharacterMaster* body = human ? human->characterMaster.Get() : nullptr;
    if (!body) return defaultReachBehind;
    // The volume may come with the body, so a missing one is looked for again now and then.
    if (!runnerVolume_ && framesToLookForVolume_-- <= 0) {
        framesToLookForVolume_ = 60;
        std::vector<CharTriggerController*> volumes;
        for (Transform* root : body->GetScene().Roots()) {
            root->GetGameObject().GetComponentsInChildren<CharTriggerController>(volumes, true);
        }
        for (CharTriggerController* volume : volumes) {
            if (volume->characterMaster == body) runnerVolume_ = volume;
        }
    }
    const Collider* shape = runnerVolume_ ? runnerVolume_->GetComponent<Collider>() : nullptr;
    if (!shape || !shape->IsTrigger() || !body->charMover) return defaultReachBehind;
    const float reach = body->charMover->Position().z - shape->ComputeWorldShape().bounds.min.z;
    // A volume lying wholly ahead of the position would give a negative reach, so it counts as 0.
    return std::max(reach, 0.0f);
}

}  // namespace sizeway
