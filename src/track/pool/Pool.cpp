#include "track/pool/Pool.h"

#include <algorithm>
#include <string>

#include "core/base/Log.h"
#include "core/object/Scene.h"
#include "core/physics/PhysicsWorld.h"
#include "track/pool/PoolMember.h"

namespace sizeway {

Pool::Pool(GameObject& templ, int capacity) : _template(&templ) {
    if (capacity > 0) _inactive.reserve(static_cast<std::size_t>(capacity));
}

GameObject* Pool::Summon(Vector3 pos, Quaternion rot) {
    while (!_inactive.empty()) {
        GameObject* waiting = _inactive.back().Get();
        _inactive.pop_back();
        if (!waiting) continue;  // destroyed while it waited
        Transform& transform = waiting->GetTransform();
        // It may still hang under the parent it was laid under; a new object starts as a root,
        // and so must a reused one, or a caller that re-parents it keeping its local placement
        // would find it where the world origin lies in that parent's frame.
        transform.SetParent(nullptr, false);
        transform.SetPosition(pos);
        transform.SetRotation(rot);
        waiting->SetActive(true);
        // Its static colliders were placed where it stood before it was dismissed.
        waiting->GetScene().Physics().SyncTransforms(*waiting);
        return waiting;
    }
    return Make(pos, rot);
}

GameObject* Pool::Make(Vector3 pos, Quaternion rot) {
    GameObject* templ = _template.Get();
    if (!templ) {
        Log::Write("Pool: the template of this pool was destroyed; nothing is summoned");
        return nullptr;
    }
    GameObject& made = templ->GetScene().Instantiate(*templ, pos, rot);
    made.SetName(templ->Name() + " (" + std::to_string(_nextId) + ")");
    ++_nextId;
    made.AddComponent<PoolMember>().PoolLink = shared_from_this();
    made.SetActive(true);
    return &made;
}

void Pool::Dismiss(GameObject& obj) {
    obj.SetActive(false);
    // Waiting twice would hand the same object out twice.
    const bool waiting = std::any_of(_inactive.begin(), _inactive.end(),
                                     [&](const Handle<GameObject>& h) { return h.Get() == &obj; });
    if (!waiting) _inactive.emplace_back(&obj);
}

}  // namespace sizeway
