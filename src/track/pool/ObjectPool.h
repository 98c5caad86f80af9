#pragma once

// Pools of scene objects keyed by template, shared by the whole program: objects are summoned
// (reused when one waits, made otherwise) and dismissed (hidden and kept). The endless road
// uses it so that endless play does not make and destroy an object for every road part.

#include <map>
#include <memory>

#include "core/base/Math.h"
#include "core/object/GameObject.h"
#include "track/pool/Pool.h"

namespace sizeway {

class ObjectPool {
  public:
    /// Initial stack capacity of a pool made by Summon.
    static constexpr int DefaultPoolSize = 3;

    /// Makes a pool for `templ` when it has none.
    static void Init(GameObject* templ, int defaultPoolSize);
    /// Makes `poolSize` objects from `templ` and dismisses them, so that they wait hidden.
    static void Preload(GameObject* templ, int poolSize);
    /// An object of `templ` at world `pos` and `rot`, from its pool; nullptr without a template.
    static GameObject* Summon(GameObject* templ, Vector3 pos, Quaternion rot);
    /// Hides `obj` in its pool; an object no pool made is destroyed, with a log line.
    static void Dismiss(GameObject& obj);
    /// The pool of `templ`, or nullptr.
    static Pool* PoolOf(const GameObject* templ);
    /// Forgets every pool (objects already made keep their pool); for tests and scene changes.
    static void Clear();

  private:
    // Keyed by the template's life record, which the key keeps alive, so a template made later
    // at the same address never finds an old pool.
    using PoolMap = std::map<std::shared_ptr<ObjectLife>, std::shared_ptr<Pool>>;
    static PoolMap& Pools();
};

}  // namespace sizeway
