#pragma once

// The scene: owns every game object (and, through them, every component), the clock, the routine
// scheduler, delayed calls, deferred destroys and the physics world, and runs the frame.
//
// One frame (RunFrame), in this order:
//   1. the clock advances by the frame's real duration, scaled by the time scale;
//   2. fixed physics steps, as many as the scaled time allows (trigger contacts are reported here);
//   3. Start (first frame only) and Update of every active, enabled component;
//   4. routines waiting for the next frame or for seconds that have passed;
//   5. delayed calls that are due;
//   6. render (the front end's callback);
//   7. routines waiting for the end of the frame;
//   8. deferred destroys that are due.
//
// Lists are never changed while they are walked: components added during Update are appended
// after the part of the list being walked and first update in the next frame; destroyed objects
// stay in place (and keep working) until step 8 removes them.

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/Math.h"
#include "core/base/Time.h"
#include "core/object/GameObject.h"
#include "core/object/RoutineScheduler.h"
#include "core/object/TypeInfo.h"

namespace sizeway {

class PhysicsWorld;
class Camera;
class Canvas;
class MeshRenderer;
class SpriteRenderer;
class SceneAudio;
enum class WalkStep;
class Storage;
class Preferences;

class Scene {
  public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // --- Objects ---

    /// Creates an active object at the root or under `parent` (at the parent's origin). Under a
    /// template it becomes part of that template.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    /// Creates a template root: never awoken or updated, only copied by Instantiate.
    GameObject& CreateTemplate(std::string name);
    /// Copies `original` and its subtree with their components and reflected fields; references
    /// that point into the copied tree point into the copy. The copy goes under `parent` (nullptr:
    /// the root) keeping the original's world placement or, without `worldPositionStays`, its
    /// local placement. The copy's root is named after the original with "(Clone)" appended.
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr,
                            bool worldPositionStays = false);
    /// As above, then places the copy's root at the world `position` and `rotation`.
    GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);
    /// Copies `original` as a part of a template, below `templateParent` (the loader builds
    /// templates that contain instances of other templates this way).
    GameObject& CopyIntoTemplate(const GameObject& original, Transform& templateParent);
    /// Destroys `object` and its subtree at the end of the frame once `delay` scaled seconds have
    /// passed. Destroying twice is harmless.
    void Destroy(GameObject& object, float delay = 0);
    /// Destroys one component (not a Transform) in the same way.
    void Destroy(Component& component, float delay = 0);

    /// The first object named `name` in hierarchy order (templates excluded).
    GameObject* Find(std::string_view name, bool includeInactive = false) const;
    /// Root objects in order (templates excluded).
    const std::vector<Transform*>& Roots() const { return roots_; }
    /// Template roots in order.
    const std::vector<Transform*>& TemplateRoots() const { return templateRoots_; }
    /// The template root named `name`, or nullptr.
    GameObject* FindTemplate(std::string_view name) const;
    /// Number of live game objects, templates included.
    std::size_t ObjectCount() const { return objects_.size(); }

    /// Holds Awake back while a batch of objects is built (the scene loader); EndBuild wakes
    /// every active object that is not awake yet, in hierarchy order. Instantiate wakes only its
    /// copy, after placing it, unless it runs inside such a batch.
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();

    // --- Frame ---

    /// Runs one frame that lasted `realDelta` seconds (the order is in the header comment).
    void RunFrame(float realDelta);
    /// The front end's drawing, called in step 6.
    void SetRenderCallback(std::function<void(Scene&)> render) { render_ = std::move(render); }

    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    RoutineScheduler& Routines() { return scheduler_; }
    PhysicsWorld& Physics() { return *physics_; }
    /// The scene's sound: mixer, clips and listener (the front end drains the mixer).
    SceneAudio& Audio() { return *audio_; }

    /// Queues a delayed call of `operation` on `target` (see Component::Invoke).
    void Invoke(Component& target, const OperationInfo& operation, float delay);

    // --- Registries ---

    /// The cameras and canvases of the scene's objects (templates excluded), from when they are
    /// added until they are destroyed, in the order they were added, whatever their active and
    /// enabled flags; lookups use these instead of walking the tree.
    const std::vector<Camera*>& Cameras() const { return cameras_; }
    const std::vector<Canvas*>& Canvases() const { return canvases_; }
    /// The renderers, kept in the same way: the front end draws from these lists every frame,
    /// reading each one's flags, instead of walking the tree.
    const std::vector<MeshRenderer*>& MeshRenderers() const { return meshRenderers_; }
    const std::vector<SpriteRenderer*>& SpriteRenderers() const { return spriteRenderers_; }
    /// True when `a` comes before `b` in hierarchy order (an ancestor before its descendants,
    /// siblings in order); false for the same object.
    bool PrecedesInHierarchy(const Transform& a, const Transform& b) const;

    // --- Platform services set by the front end ---

    Storage* GetStorage() const { return storage_; }
    void SetStorage(Storage* storage) { storage_ = storage; }
    Preferences* GetPreferences() const { return preferences_; }
    void SetPreferences(Preferences* preferences) { preferences_ = preferences; }
    /// Asks the front end to end the application after this frame.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

  private:
    friend class Component;
    friend class GameObject;
    friend class Transform;

    struct PendingDestroy {
        std::shared_ptr<ObjectLife> target;
        double at;
        bool isObject;
    };
    struct DelayedCall {
        Handle<Component> target;
        const OperationInfo* operation;
        double at;
    };

    GameObject& NewObject(std::string name, bool isTemplate);
    std::vector<Transform*>& RootList(const GameObject& object) {
        return object.IsTemplate() ? templateRoots_ : roots_;
    }
    /// Lists a component just added to a scene object in the registry of its kind.
    void Register(Component& component);
    /// Drops destroyed components from the registries.
    void CompactRegistries();
    void AwakeComponent(Component& component);
    void AwakeTree(GameObject& object);
    /// Wakes one object's components during a hierarchy walk; templates and dying objects are
    /// left out with their subtrees.
    WalkStep WakeObject(GameObject& object);
    void WakeCopy(GameObject& copy);
    GameObject& CopyTree(const GameObject& original, bool asTemplate);
    GameObject& CloneTree(const GameObject& source, bool asTemplate, RemapTable& remap,
                          std::vector<std::pair<const Component*, Component*>>& copies);
    void RunFixedSteps();
    void RunUpdates();
    /// One component's turn in the update walk; false when it leaves the walk (destroyed, done
    /// with updating, or dormant while its object is inactive).
    bool WalkOne(Component& component);
    /// Walks the components that came back during this walk and lie before `order`.
    void WalkReturnedBefore(uint64_t order);
    /// A dormant component's object is active again: it rejoins the walk at its place.
    void ReturnToUpdates(Component& component);
    /// Puts the components that came back into the update list, in order.
    void MergeReturned();
    void RunDelayedCalls();
    /// Lowers firstCallDue_ to `at` when that is earlier.
    void NoteCallDue(double at);
    void ApplyDestroys();
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void CompactUpdateList();
    void EraseObject(GameObject& object);

    Time time_;
    RoutineScheduler scheduler_;
    std::unique_ptr<PhysicsWorld> physics_;
    // Made before the objects and gone after them: sources stop their sounds as they go.
    std::unique_ptr<SceneAudio> audio_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<Transform*> templateRoots_;
    // Awoken components that may update, in the order they were awoken. One whose object is
    // inactive leaves it when the walk passes it (dormant) and comes back when the object is
    // active again, into returned_ (merged after the walk) or, when the walk has yet to reach
    // its place, into returnedAhead_ (walked at its place, then kept in walkedAhead_).
    std::vector<Component*> updateList_;
    std::vector<Component*> returned_;
    std::vector<Component*> returnedAhead_;  // by order
    std::vector<Component*> walkedAhead_;
    uint64_t nextUpdateOrder_ = 0;
    uint64_t walkingOrder_ = 0;  // the order of the component whose turn it is
    bool walkingUpdates_ = false;
    std::vector<Camera*> cameras_;
    std::vector<Canvas*> canvases_;
    std::vector<MeshRenderer*> meshRenderers_;
    std::vector<SpriteRenderer*> spriteRenderers_;
    std::vector<PendingDestroy> pendingDestroys_;
    std::vector<PendingDestroy> walkingDestroys_;
    std::vector<DelayedCall> delayedCalls_;
    std::vector<DelayedCall> walkingCalls_;
    static constexpr double kNeverDue = std::numeric_limits<double>::infinity();
    double firstCallDue_ = kNeverDue;  // the earliest `at` of delayedCalls_
    // The subtrees being destroyed, innermost destroy last (see DestroyObjectNow).
    std::vector<GameObject*> dying_;
    std::function<void(Scene&)> render_;
    double fixedAccumulator_ = 0;
    int buildDepth_ = 0;
    bool quitRequested_ = false;
    Storage* storage_ = nullptr;
    Preferences* preferences_ = nullptr;
};

}  // namespace sizeway
