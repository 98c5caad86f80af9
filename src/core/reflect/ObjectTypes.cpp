// The descriptions of the engine's own object types: a game object's fields and its transform's.
// They live here rather than beside the types so that the object room needs nothing of
// reflection.

#include "core/object/GameObject.h"
#include "core/object/Transform.h"
#include "core/reflect/Reflection.h"

namespace sizeway {

const TypeInfo& GameObject::StaticType() {
    static const TypeInfo type = BuildType<GameObject, void>("GameObject");
    return type;
}

void GameObject::Describe(TypeBuilder<GameObject>& type) {
    type.Property("tag", &GameObject::Tag, &GameObject::SetTag)
        .Property("layer", &GameObject::Layer, &GameObject::SetLayer)
        .Property("active", &GameObject::ActiveSelf, &GameObject::SetActive);
}

const TypeInfo& Transform::StaticType() {
    static const TypeInfo type = [] {
        TypeInfo info = BuildType<Transform, Component>("Transform");
        // Every object has exactly one, made with it: a scene cannot add another.
        info.create = nullptr;
        return info;
    }();
    return type;
}

void Transform::Describe(TypeBuilder<Transform>& type) {
    type.Property("position", &Transform::LocalPosition, &Transform::SetLocalPosition)
        .Property("rotation", &Transform::LocalRotation, &Transform::SetLocalRotation)
        .Property("scale", &Transform::LocalScale, &Transform::SetLocalScale);
}

}  // namespace sizeway
