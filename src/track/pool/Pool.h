#pragma once

// The objects made from one template: hidden ones wait on a stack for reuse, last dismissed on
// top. Objects the pool makes are named after the template with a running number, "Road (1)",
// "Road (2)", and carry a PoolMember that leads back here.

#include <memory>
#include <vector>

#include "core/base/Math.h"
#include "core/object/GameObject.h"
#include "core/object/Handle.h"

namespace sizeway {

class Pool : public std::enable_shared_from_this<Pool> {
  public:
    /// A pool for `templ` whose stack starts with room for `capacity` objects.
    Pool(GameObject& templ, int capacity);

    /// A waiting object, or a new one when none is waiting, placed at world `pos` and `rot` and
    /// shown; either way a root of the scene, as a new one is. nullptr when the template is gone.
    GameObject* Summon(Vector3 pos, Quaternion rot);
    /// Hides `obj` and keeps it for reuse.
    void Dismiss(GameObject& obj);

    /// Number given to the next object the pool makes.
    int NextId() const { return _nextId; }
    /// Objects waiting for reuse (destroyed ones included until a summon skips them).
    std::size_t InactiveCount() const { return _inactive.size(); }

  private:
    GameObject* Make(Vector3 pos, Quaternion rot);

    int _nextId = 1;
    std::vector<Handle<GameObject>> _inactive;
    Handle<GameObject> _template;
};

}  // namespace sizeway
