/*
 * Keeps one shared map from template to pool and routes summons and dismissals through it. Summon
 * finds the pool by template and makes it on first use, while Dismiss gets only the object and
 * finds the way back through its PoolMember.
 */
#include "track/pool/ObjectPool.h"

#include <vector>

#include "core/base/Log.h"
#include "core/object/Scene.h"
#include "track/pool/PoolMember.h"

namespace sizeway {

ObjectPool::PoolMap& ObjectPool::Pools() {
    static PoolMap pools;
    return pools;
}

void ObjectPool::Init(GameObject* templ, int defaultPoolSize) {
    if (!templ) return;
    PoolMap& pools = Pools();
    // An existing pool stays as it is, and the new capacity is ignored.
    if (pools.contains(templ->Life())) return;
    pools.emplace(templ->Life(), std::make_shared<Pool>(*templ, defaultPoolSize));
}

void ObjectPool::Preload(GameObject* templ, int poolSize) {
    Init(templ, poolSize);
    // All objects are summoned before any is dismissed; dismissing inside the loop would hand the
    // same one back each time. Objects already waiting count towards poolSize.
    std::vector<GameObject*> made;
    for (int i = 0; i < poolSize; ++i) {
        if (GameObject* obj = Summon(templ, Vector3::Zero(), Quaternion::Identity())) {
            made.push_back(obj);
        }
    }
    for (GameObject* obj : made) Dismiss(*obj);
}

GameObject* ObjectPool::Summon(GameObject* templ, Vector3 pos, Quaternion rot) {
    if (!templ) {
        Log::Write("ObjectPool: Summon needs a template; nothing is summoned");
        return nullptr;
    }
    Init(templ, DefaultPoolSize);
    return Pools().at(templ->Life())->Summon(pos, rot);
}

void ObjectPool::Dismiss(GameObject& obj) {
    const PoolMember* member = obj.GetComponent<PoolMember>();
    // A copy of a pooled object has the component but an empty link, so both are tested.
    if (member && member->PoolLink) {
        member->PoolLink->Dismiss(obj);
        return;
    }
    Log::Write("Object '" + obj.Name() + "' wasn't summoned from a pool. Destroying it instead.");
    obj.GetScene().Destroy(obj);
}

Pool* ObjectPool::PoolOf(const GameObject* templ) {
    if (!templ) return nullptr;
    auto it = Pools().find(templ->Life());
    return it == Pools().end() ? nullptr : it->second.get();
}

void ObjectPool::Clear() {
    // Pools with living objects survive through PoolLink, but the next Summon of their template
    // starts a new pool, numbered from 1.
    Pools().clear();
}

}  // namespace sizeway
