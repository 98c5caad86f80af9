#pragma once

// A scene object: a name, a tag, a physics layer, an active flag, one Transform (always its
// first component) and further components. Created and destroyed only through its Scene.
//
// Queries walk the hierarchy in hierarchy order: depth first, an object before its children,
// children in sibling order, components in the order they were added.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/object/Component.h"
#include "core/object/ComponentCast.h"
#include "core/object/Object.h"
#include "core/object/Transform.h"

namespace sizeway {

class Scene;
template <class Owner>
class TypeBuilder;

class GameObject final : public Object {
  public:
    GameObject(Scene& scene, std::string name, bool isTemplate);
    ~GameObject() override;

    /// Reflected fields besides the name: "tag", "layer", "active" (self). With the transform's
    /// they are an object's placement keys in a scene, what Instantiate copies of the object
    /// itself, and what --set may change.
    static const TypeInfo& StaticType();
    static void Describe(TypeBuilder<GameObject>& type);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) {
        if (layer == layer_) return;
        layer_ = layer;
        NotePhysicsChange(PhysicsChange::State);
    }

    bool ActiveSelf() const { return activeSelf_; }
    /// Active itself and every ancestor active.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Shows or hides this object and its subtree; objects that become active for the first time
    /// are awoken.
    void SetActive(bool active);
    /// True for template objects, which are never awoken or updated and only serve Instantiate.
    bool IsTemplate() const { return isTemplate_; }

    Transform& GetTransform() const { return *transform_; }
    Scene& GetScene() const { return scene_; }

    /// Adds a component of type T; it is awoken at once when this object is active in the scene.
    template <class T>
    T& AddComponent();
    /// Adds a component made by `type`'s factory (nullptr when the type has none).
    Component* AddComponent(const TypeInfo& type);
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    /// The first component of type T on this object, or nullptr.
    template <class T>
    T* GetComponent() const;
    /// The first component whose reflected type is or derives from `type`.
    Component* GetComponent(const TypeInfo& type) const;
    /// The first T on this object or its descendants in hierarchy order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    /// The first T on this object or its ancestors, nearest first.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    /// Appends every T on this object and its descendants, in hierarchy order.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }

  private:
    friend class Scene;
    friend class Transform;
    friend class PhysicsWorld;

    Component& Attach(std::unique_ptr<Component> component);
    /// Recomputes the active flags below a changed parent and wakes what became active.
    void RefreshActiveInHierarchy(bool parentActive);
    void SetActiveFlags(bool parentActive);
    /// Tells this object's registered colliders and bodies of a change.
    void NotePhysicsChange(PhysicsChange change);
    /// Registered colliders and bodies join and leave the list of components told of changes.
    void AddPhysicsPart(Component& part);
    void RemovePhysicsPart(Component& part);
    template <class T, class Visit>
    bool VisitDescendants(bool includeInactive, Visit&& visit) const;

    Scene& scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool isTemplate_;
    bool destroyed_ = false;
    // Where the scene keeps this object among all of its objects, so that freeing it takes no
    // search.
    std::size_t sceneIndex_ = 0;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<Component*> physicsParts_;  // see NotePhysicsChange
};

template <class T>
T& GameObject::AddComponent() {
    return static_cast<T&>(Attach(std::make_unique<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& component : components_) {
        if (auto* found = ComponentCast<T>(component.get())) return found;
    }
    return nullptr;
}

// Calls visit(T&) for each T in hierarchy order until it returns true; returns whether it did.
template <class T, class Visit>
bool GameObject::VisitDescendants(bool includeInactive, Visit&& visit) const {
    if (!includeInactive && !activeInHierarchy_) return false;
    for (const auto& component : components_) {
        if (auto* found = ComponentCast<T>(component.get())) {
            if (visit(*found)) return true;
        }
    }
    for (Transform* child : transform_->Children()) {
        if (child->GetGameObject().VisitDescendants<T>(includeInactive, visit)) return true;
    }
    return false;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* result = nullptr;
    VisitDescendants<T>(includeInactive, [&](T& found) {
        result = &found;
        return true;
    });
    return result;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = transform_; t; t = t->Parent()) {
        const GameObject& object = t->GetGameObject();
        if (!includeInactive && !object.activeInHierarchy_) continue;
        if (T* found = object.GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    VisitDescendants<T>(includeInactive, [&](T& found) {
        out.push_back(&found);
        return false;
    });
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}

template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}

}  // namespace sizeway
