/*
 * Builds a scene object around its Transform, attaches further components, and keeps its cached
 * active flag in step with its ancestors. A change of the active flag runs in two passes: the
 * flags of the whole subtree are recomputed first, then the scene wakes the tree. Templates are
 * neither registered nor woken, and waking is also held back while the scene's buildDepth_ is not
 * zero.
 */
#include "core/object/GameObject.h"

#include <algorithm>

#include "core/object/Scene.h"

namespace sizeway {

GameObject::GameObject(Scene& scene, std::string name, bool isTemplate)
    : scene_(scene), name_(std::move(name)), isTemplate_(isTemplate) {
    // Added directly rather than through Attach, so constructing an object neither registers nor
    // wakes its Transform.
    auto transform = std::make_unique<Transform>();
    transform_ = transform.get();
    transform->gameObject_ = this;
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

Component& GameObject::Attach(std::unique_ptr<Component> component) {
    Component& added = *component;
    added.gameObject_ = this;
    components_.push_back(std::move(component));
    if (!isTemplate_) scene_.Register(added);
    if (!isTemplate_ && activeInHierarchy_ && scene_.buildDepth_ == 0) {
        scene_.AwakeComponent(added);
    }
    return added;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.create) return nullptr;
    return &Attach(type.create());
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (const auto& component : components_) {
        if (component->GetType().IsA(type)) return component.get();
    }
    return nullptr;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* parent = transform_->Parent();
    // A root counts as having an active parent. Under an inactive parent, SetActive(true) sets
    // only activeSelf_; the hierarchy flag stays false and nothing wakes.
    RefreshActiveInHierarchy(!parent || parent->GetGameObject().ActiveInHierarchy());
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    bool wasActive = activeInHierarchy_;
    SetActiveFlags(parentActive);
    if (activeInHierarchy_ && !wasActive && !isTemplate_ && scene_.buildDepth_ == 0) {
        scene_.AwakeTree(*this);
    }
}

void GameObject::NotePhysicsChange(PhysicsChange change) {
    // A handler must not add or remove parts of this object, as that would change the list being
    // walked.
    for (Component* part : physicsParts_) part->OnPhysicsStateChanged(change);
}

void GameObject::AddPhysicsPart(Component& part) {
    if (std::find(physicsParts_.begin(), physicsParts_.end(), &part) != physicsParts_.end()) {
        return;
    }
    physicsParts_.push_back(&part);
}

void GameObject::RemovePhysicsPart(Component& part) {
    std::erase(physicsParts_, &part);
}

void GameObject::SetActiveFlags(bool parentActive) {
    const bool wasActive = activeInHierarchy_;
    activeInHierarchy_ = parentActive && activeSelf_;
    // Sent before the children are recomputed, so descendants still hold their old flags here.
    if (activeInHierarchy_ != wasActive) NotePhysicsChange(PhysicsChange::State);
    if (activeInHierarchy_ && !wasActive) {
        for (const auto& component : components_) {
            // Paused components are left alone; they wait for ResumeUpdates, not for activation.
            if (component->updateState_ == Component::UpdateState::Dormant) {
                scene_.ReturnToUpdates(*component);
            }
        }
    }
    for (Transform* child : transform_->Children()) {
        child->GetGameObject().SetActiveFlags(activeInHierarchy_);
    }
}

}  // namespace sizeway
