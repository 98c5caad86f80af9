#pragma once

#include <memory>

#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

class Pool;

/// Marks an object made by a pool and leads back to that pool.
class PoolMember : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(PoolMember, Component)

    /// The pool that made the object; empty on a copy of a pooled object.
    std::shared_ptr<Pool> PoolLink;
};

}  // namespace sizeway
