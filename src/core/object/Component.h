#pragma once

// Base of every scene component. Components are virtual class families: an override of a
// lifecycle hook or of a game operation calls the base operation first, then adds its own work.
//
// Lifecycle, called only by the engine (see Scene.h for when within a frame):
//   Awake      once, when the component's object is first active in the hierarchy after the
//              loader or Instantiate has set its fields; parents before children, components in
//              the order they were added.
//   Start      once, in the first frame in which the component is active and enabled, right
//              before its first Update.
//   Update     every frame while its object is active in the hierarchy and it is enabled, in
//              the order the components were awoken: hierarchy order for a loaded scene or a
//              copy, then later components in the order they woke. One awoken during an Update
//              first updates (and starts) in the next frame.
//   OnDestroy  when a Destroy takes effect at the end of a frame (only for awoken components):
//              the destroyed object's whole subtree, inactive objects included, in hierarchy
//              order (parents before children, components in the order they were added), all
//              of it still in place; destroys due in the same frame in the order they were
//              asked for, and destroys asked for by an OnDestroy in the same step after them.
//              An OnDestroy cannot move objects into or out of a dying subtree (SetParent
//              refuses). When the scene itself goes, its roots go from the last to the first,
//              then the templates, each subtree in the same order.
// Routines and delayed calls run whatever the active and enabled flags; they end with the
// component.

#include <cstdint>
#include <string_view>

#include "core/object/Handle.h"
#include "core/object/Object.h"
#include "core/object/Routine.h"
#include "core/object/TypeInfo.h"

namespace sizeway {

struct TweenMotion;

class GameObject;
class Transform;
class Scene;
class Collider;

/// What changed about an object the physics world watches (see OnPhysicsStateChanged).
enum class PhysicsChange {
    Placement,  // its world placement
    State,      // its activity in the hierarchy, its layer, or the component's enabled flag
};

class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    static const TypeInfo& StaticType();
    /// The reflected type of this component (its most derived registered class).
    virtual const TypeInfo& GetType() const { return StaticType(); }

    GameObject& GetGameObject() const { return *gameObject_; }
    Transform& GetTransform() const;
    Scene& GetScene() const;

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled) {
        if (enabled == enabled_) return;
        enabled_ = enabled;
        OnPhysicsStateChanged(PhysicsChange::State);
    }
    /// Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    /// Starts a routine owned by this component; its first step runs before this returns.
    RoutineId StartRoutine(Routine routine);
    /// Stops one routine of this component (no effect when it has already ended).
    void StopRoutine(RoutineId id);
    /// Stops every running routine of this component.
    void StopAllRoutines();
    /// A routine that runs `motion` on this component by its scene's scaled time: steps at
    /// t = elapsed / duration from 0, once a frame at the end of the frame, then the finish
    /// (core/anim/Tween.h).
    Routine Tween(TweenMotion motion);
    /// Calls this component's operation `operation` (registered with its type) once after
    /// `delay` seconds of scaled time. Nothing cancels it; it does not run after a destroy.
    void Invoke(std::string_view operation, float delay);

    /// Shorthands for the same queries on this component's object.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    /// Physics: a collider of this object started to overlap a trigger, or this object's trigger
    /// started to overlap `other`.
    virtual void OnTriggerEnter(Collider& other) { (void)other; }

    /// Takes this component out of the frame's update walk from the walk's next pass over it
    /// until ResumeUpdates: one that waits, idle, to be told to work then costs nothing a frame.
    /// Its place in the walk's order is kept; Start still comes before the first Update.
    void PauseUpdates() { updatesPaused_ = true; }
    /// Undoes PauseUpdates. Its Update comes at its place in the order, in this frame when the
    /// walk has yet to reach that place, exactly as if it had stayed in the walk.
    void ResumeUpdates();

    /// Whether Update does work of its own, so the scene must call it every frame. False only
    /// when the class inherits Update from Component (SIZEWAY_COMPONENT answers this for every
    /// reflected type, so a class that declares an Update also declares its type, or overrides
    /// this); such a component leaves the frame's walk once started.
    virtual bool UpdatesEachFrame() const { return true; }

  protected:
    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDestroy() {}
    /// Called when this component's enabled flag changes, and on every component of an object
    /// the physics world watches (its colliders and bodies) when the object's world placement,
    /// activity in the hierarchy or layer changes, so that the world need not look at what did
    /// not change.
    virtual void OnPhysicsStateChanged(PhysicsChange change) { (void)change; }

  private:
    friend class GameObject;
    friend class Scene;

    // The scene's update walk (Scene::RunUpdates): whether this component is in it, left it for
    // good, waits for its object to be active again or for ResumeUpdates; and its place in the
    // walk's order.
    enum class UpdateState : uint8_t { None, Listed, Dormant, Paused, Returning };

    GameObject* gameObject_ = nullptr;
    uint64_t updateOrder_ = 0;
    UpdateState updateState_ = UpdateState::None;
    // UpdatesEachFrame(), asked once when the component wakes: it is a fact of its class, and
    // the walk would otherwise ask every listed component every frame.
    bool updatesEachFrame_ = true;
    bool updatesPaused_ = false;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
};

}  // namespace sizeway
