#include "core/CoreTypes.h"

#include "core/Animator.h"
#include "core/BoxCollider.h"
#include "core/CapsuleCollider.h"
#include "core/Collider.h"
#include "core/Rigidbody.h"
#include "core/TypeInfo.h"

namespace sizeway {

void RegisterCoreTypes(TypeRegistry& types) {
    // Physics.
    types.Add(Rigidbody::StaticType());
    types.Add(Collider::StaticType());
    types.Add(BoxCollider::StaticType());
    types.Add(CapsuleCollider::StaticType());
    // Animation.
    types.Add(Animator::StaticType());
}

}  // namespace sizeway
