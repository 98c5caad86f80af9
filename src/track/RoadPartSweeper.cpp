#include "track/RoadPartSweeper.h"

#include <algorithm>

#include "core/base/Aabb.h"
#include "core/object/GameObject.h"
#include "core/physics/Collider.h"
#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(RoadPartSweeper)

void RoadPartSweeper::Describe(TypeBuilder<RoadPartSweeper>& type) {
    type.Field("target", &RoadPartSweeper::target);
    type.Field("distanceBehind", &RoadPartSweeper::distanceBehind);
}

void RoadPartSweeper::Awake() {
    Component::Awake();
    Follow();
}

// Update, not an end-of-frame routine: physics reads the sweeper's place at the next frame's
// fixed steps, which run before any Update. Whether the runner moves before or after this Update
// only changes the gap by one frame's travel, which distanceBehind leaves room for. The swept
// parts are checked against the new place, the one the next steps will see.
void RoadPartSweeper::Update() {
    Component::Update();
    Follow();
    if (_sweeping.empty()) return;
    std::erase_if(_sweeping,
                  [&](const Handle<RoadPart>& part) { return !part || !Touches(*part); });
}

void RoadPartSweeper::Follow() {
    const Transform* followed = target.Get();
    if (!followed) return;
    Transform& own = GetTransform();
    Vector3 position = own.Position();
    position.z = followed->Position().z - distanceBehind;
    own.SetPosition(position);
}

void RoadPartSweeper::OnTriggerEnter(Collider& other) {
    Component::OnTriggerEnter(other);
    // Inactive objects are skipped: a part dismissed to the pool is no longer on the road.
    RoadPart* part = other.GetComponentInParent<RoadPart>();
    if (!part || IsBeingSwept(*part)) return;
    _sweeping.emplace_back(part);
    ++_sweptCount;
    part->Kill();
}

bool RoadPartSweeper::IsBeingSwept(const RoadPart& part) const {
    return std::any_of(_sweeping.begin(), _sweeping.end(),
                       [&](const Handle<RoadPart>& h) { return h.Get() == &part; });
}

bool RoadPartSweeper::Touches(const RoadPart& part) const {
    ownColliders_.clear();
    theirColliders_.clear();
    GetGameObject().GetComponentsInChildren(ownColliders_);
    part.GetGameObject().GetComponentsInChildren(theirColliders_);
    for (const Collider* own : ownColliders_) {
        if (!own->IsEnabled()) continue;
        const Aabb bounds = own->ComputeWorldShape().bounds;
        for (const Collider* other : theirColliders_) {
            if (other->IsEnabled() && bounds.Overlaps(other->ComputeWorldShape().bounds)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace sizeway
