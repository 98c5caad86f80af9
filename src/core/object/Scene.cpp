#include "core/object/Scene.h"

#include <algorithm>
#include <cmath>

#include "core/audio/SceneAudio.h"
#include "core/object/ComponentCast.h"
#include "core/object/Hierarchy.h"
#include "core/physics/PhysicsWorld.h"
#include "core/render/Camera.h"
#include "core/render/MeshRenderer.h"
#include "core/render/SpriteRenderer.h"
#include "core/ui/Canvas.h"

namespace sizeway {

namespace {
// More fixed steps than this in one frame means the frame stalled; the rest is dropped rather
// than letting physics fall ever further behind.
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

Scene::Scene()
    : scheduler_(time_),
      physics_(std::make_unique<PhysicsWorld>()),
      audio_(std::make_unique<SceneAudio>()) {
    // Components come back into the walk during play (shown again, or resumed by a game event):
    // room made now keeps their first return from allocating in a frame.
    constexpr std::size_t kReturnRoom = 64;
    returned_.reserve(kReturnRoom);
    returnedAhead_.reserve(kReturnRoom);
    walkedAhead_.reserve(kReturnRoom);
}

Scene::~Scene() {
    // No frame runs again, so the update list is dropped at once rather than searched after every
    // destroy (which made tearing down a large scene take the square of its size).
    updateList_.clear();
    returned_.clear();
    // Nothing is drawn again either.
    meshRenderers_.clear();
    spriteRenderers_.clear();
    // Tear down like a destroy at the end of a frame: OnDestroy in hierarchy order, then free.
    while (!roots_.empty()) DestroyObjectNow(roots_.back()->GetGameObject());
    while (!templateRoots_.empty()) DestroyObjectNow(templateRoots_.back()->GetGameObject());
}

// ---------------------------------------------------------------------------------------------
// Objects

GameObject& Scene::NewObject(std::string name, bool isTemplate) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name), isTemplate));
    GameObject& object = *objects_.back();
    object.sceneIndex_ = objects_.size() - 1;
    RootList(object).push_back(&object.GetTransform());
    return object;
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    // A child of a template is part of the template.
    GameObject& object = NewObject(std::move(name), parent && parent->GetGameObject().IsTemplate());
    if (parent) object.GetTransform().SetParent(parent, false);
    return object;
}

GameObject& Scene::CreateTemplate(std::string name) {
    return NewObject(std::move(name), true);
}

GameObject& Scene::CloneTree(const GameObject& source, bool asTemplate, RemapTable& remap,
                             std::vector<std::pair<const Component*, Component*>>& copies) {
    GameObject& copy = NewObject(source.Name(), asTemplate);
    // The copy is still a root here, so its active flag in the hierarchy is its own.
    GameObject::StaticType().ForEachField(
        [&](const FieldInfo& field) { field.Copy(&copy, &source); });
    const Transform& from = source.GetTransform();
    Transform& to = copy.GetTransform();
    Transform::StaticType().ForEachField([&](const FieldInfo& field) {
        field.Copy(static_cast<Component*>(&to), static_cast<const Component*>(&from));
    });
    remap.Add(&source, &copy);
    remap.Add(&from, &to);
    for (std::size_t i = 1; i < source.components_.size(); ++i) {
        const Component& original = *source.components_[i];
        Component* added = copy.AddComponent(original.GetType());
        if (!added) continue;
        added->enabled_ = original.enabled_;
        remap.Add(&original, added);
        copies.emplace_back(&original, added);
    }
    for (Transform* child : from.Children()) {
        GameObject& childCopy = CloneTree(child->GetGameObject(), asTemplate, remap, copies);
        childCopy.GetTransform().SetParent(&to, false);
    }
    return copy;
}

namespace {
// The working lists of one tree copy, taken from lists an earlier copy gave back, so that a level
// build of many copies allocates for its objects only once the lists have grown. Copies may
// nest (a component's constructor may copy a tree), so each copy holds its own lists while it
// runs. Kept per thread and never freed, as the hierarchy walk's lists are.
struct CopyLists {
    RemapTable remap;
    std::vector<std::pair<const Component*, Component*>> copies;
};

class BorrowedCopyLists {
  public:
    BorrowedCopyLists() {
        std::vector<CopyLists>& spare = Spare();
        if (spare.empty()) return;
        lists_ = std::move(spare.back());
        spare.pop_back();
    }
    ~BorrowedCopyLists() {
        lists_.remap.Clear();
        lists_.copies.clear();
        Spare().push_back(std::move(lists_));
    }
    BorrowedCopyLists(const BorrowedCopyLists&) = delete;
    BorrowedCopyLists& operator=(const BorrowedCopyLists&) = delete;
    CopyLists& operator*() { return lists_; }

  private:
    static std::vector<CopyLists>& Spare() {
        thread_local auto* spare = new std::vector<CopyLists>();
        return *spare;
    }
    CopyLists lists_;
};
}  // namespace

GameObject& Scene::CopyTree(const GameObject& original, bool asTemplate) {
    BorrowedCopyLists borrowed;
    RemapTable& remap = (*borrowed).remap;
    std::vector<std::pair<const Component*, Component*>>& copies = (*borrowed).copies;
    GameObject& copy = CloneTree(original, asTemplate, remap, copies);
    remap.Seal();
    // Plain pairs, not structured bindings: clang before 16 cannot capture those in a lambda.
    for (const auto& pair : copies) {
        Component* to = pair.second;
        const Component* from = pair.first;
        to->GetType().ForEachField([&](const FieldInfo& field) {
            field.Copy(static_cast<Component*>(to), static_cast<const Component*>(from));
        });
    }
    for (const auto& pair : copies) {
        Component* to = pair.second;
        to->GetType().ForEachField([&](const FieldInfo& field) {
            if (field.Remaps()) field.Remap(static_cast<Component*>(to), remap);
        });
    }
    return copy;
}

GameObject& Scene::CopyIntoTemplate(const GameObject& original, Transform& templateParent) {
    GameObject& copy = CopyTree(original, true);
    copy.GetTransform().SetParent(&templateParent, false);
    return copy;
}

GameObject& Scene::Instantiate(const GameObject& original, Transform* parent,
                               bool worldPositionStays) {
    ++buildDepth_;
    GameObject& copy = CopyTree(original, false);
    copy.SetName(original.Name() + "(Clone)");
    if (parent) {
        // An original that is itself in the scene has a world placement of its own.
        Transform& placement = copy.GetTransform();
        Vector3 position = original.GetTransform().Position();
        Quaternion rotation = original.GetTransform().Rotation();
        placement.SetParent(parent, false);
        if (worldPositionStays) {
            placement.SetPosition(position);
            placement.SetRotation(rotation);
        }
    }
    WakeCopy(copy);
    return copy;
}

GameObject& Scene::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                               Transform* parent) {
    ++buildDepth_;
    GameObject& copy = Instantiate(original, parent, false);
    copy.GetTransform().SetPosition(position);
    copy.GetTransform().SetRotation(rotation);
    WakeCopy(copy);
    return copy;
}

// A copy wakes on its own, once it is placed; inside a larger build it waits for that build.
void Scene::WakeCopy(GameObject& copy) {
    if (--buildDepth_ == 0) AwakeTree(copy);
}

void Scene::EndBuild() {
    if (--buildDepth_ > 0) return;
    buildDepth_ = 0;
    // Objects made while others wake wake on their own (the build is over), so the walk need not
    // see them.
    Hierarchy::ForEach(roots_, false, [this](GameObject& object) { return WakeObject(object); });
}

void Scene::AwakeComponent(Component& component) {
    if (component.awoken_ || component.destroyed_) return;
    component.awoken_ = true;
    component.updateOrder_ = nextUpdateOrder_++;
    component.updateState_ = Component::UpdateState::Listed;
    component.updatesEachFrame_ = component.UpdatesEachFrame();
    updateList_.push_back(&component);
    component.Awake();
}

WalkStep Scene::WakeObject(GameObject& object) {
    if (object.IsTemplate() || object.destroyed_) return WalkStep::SkipChildren;
    // Awake may add components: walk by index and re-read the size.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        AwakeComponent(*object.components_[i]);
    }
    return WalkStep::Continue;
}

void Scene::AwakeTree(GameObject& object) {
    Hierarchy::ForEach(object.GetTransform(), false,
                       [this](GameObject& member) { return WakeObject(member); });
}

GameObject* Scene::Find(std::string_view name, bool includeInactive) const {
    GameObject* found = nullptr;
    Hierarchy::ForEach(roots_, includeInactive, [&](GameObject& object) {
        if (object.Name() != name) return WalkStep::Continue;
        found = &object;
        return WalkStep::Stop;
    });
    return found;
}

GameObject* Scene::FindTemplate(std::string_view name) const {
    for (Transform* root : templateRoots_) {
        if (root->GetGameObject().Name() == name) return &root->GetGameObject();
    }
    return nullptr;
}

void Scene::Destroy(GameObject& object, float delay) {
    pendingDestroys_.push_back({object.Life(), time_.SceneTime() + delay, true});
}

void Scene::Destroy(Component& component, float delay) {
    if (&component == &component.GetGameObject().GetTransform()) return;
    pendingDestroys_.push_back({component.Life(), time_.SceneTime() + delay, false});
}

void Scene::Invoke(Component& target, const OperationInfo& operation, float delay) {
    const double at = time_.SceneTime() + delay;
    delayedCalls_.push_back({Handle<Component>(&target), &operation, at});
    NoteCallDue(at);
}

void Scene::Register(Component& component) {
    // Every component of every copy passes here (a level build adds thousands): the remembered
    // casts answer without walking the class tree.
    if (auto* camera = ComponentCast<Camera>(&component)) cameras_.push_back(camera);
    if (auto* canvas = ComponentCast<Canvas>(&component)) canvases_.push_back(canvas);
    if (auto* mesh = ComponentCast<MeshRenderer>(&component)) meshRenderers_.push_back(mesh);
    if (auto* sprite = ComponentCast<SpriteRenderer>(&component)) {
        spriteRenderers_.push_back(sprite);
    }
}

void Scene::CompactRegistries() {
    std::erase_if(cameras_, [](const Camera* c) { return c->destroyed_; });
    std::erase_if(canvases_, [](const Canvas* c) { return c->destroyed_; });
    std::erase_if(meshRenderers_, [](const MeshRenderer* r) { return r->destroyed_; });
    std::erase_if(spriteRenderers_, [](const SpriteRenderer* r) { return r->destroyed_; });
}

bool Scene::PrecedesInHierarchy(const Transform& a, const Transform& b) const {
    auto depth = [](const Transform* t) {
        int d = 0;
        for (; t->Parent(); t = t->Parent()) ++d;
        return d;
    };
    const Transform* x = &a;
    const Transform* y = &b;
    if (x == y) return false;
    int dx = depth(x), dy = depth(y);
    // Bring both to the same depth; meeting the other on the way means it is an ancestor.
    for (; dx > dy; --dx) {
        x = x->Parent();
        if (x == y) return false;
    }
    for (; dy > dx; --dy) {
        y = y->Parent();
        if (y == x) return true;
    }
    while (x->Parent() != y->Parent()) {
        x = x->Parent();
        y = y->Parent();
    }
    const Transform* parent = x->Parent();
    const std::vector<Transform*>& siblings =
        parent ? parent->Children() : (x->GetGameObject().IsTemplate() ? templateRoots_ : roots_);
    for (const Transform* sibling : siblings) {
        if (sibling == x) return true;
        if (sibling == y) return false;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Frame

void Scene::RunFrame(float realDelta) {
    // 1. Clock.
    time_.BeginFrame(realDelta);
    // 2. Fixed physics steps (trigger contacts).
    RunFixedSteps();
    // 3. Start and Update.
    RunUpdates();
    // 4. Routines waiting for the next frame or for time.
    scheduler_.ResumeFrameWaits();
    // 5. Delayed calls.
    RunDelayedCalls();
    // 6. Render.
    if (render_) render_(*this);
    // 7. Routines waiting for the end of the frame.
    scheduler_.ResumeEndOfFrame();
    // 8. Deferred destroys.
    ApplyDestroys();
}

void Scene::RunFixedSteps() {
    fixedAccumulator_ += time_.DeltaTime();
    int steps = 0;
    while (fixedAccumulator_ >= time_.FixedDeltaTime()) {
        if (++steps > kMaxFixedStepsPerFrame) {
            fixedAccumulator_ = 0;
            break;
        }
        fixedAccumulator_ -= time_.FixedDeltaTime();
        physics_->Step(time_.FixedDeltaTime());
    }
}

bool Scene::WalkOne(Component& component) {
    using State = Component::UpdateState;
    if (component.destroyed_) return false;
    if (component.started_ && !component.updatesEachFrame_) {
        component.updateState_ = State::None;
        return false;
    }
    if (component.updatesPaused_) {
        component.updateState_ = State::Paused;
        return false;
    }
    if (!component.GetGameObject().ActiveInHierarchy()) {
        component.updateState_ = State::Dormant;
        return false;
    }
    component.updateState_ = State::Listed;
    if (!component.IsEnabled()) return true;
    walkingOrder_ = component.updateOrder_;
    if (!component.started_) {
        component.started_ = true;
        component.Start();
        if (component.destroyed_ || !component.IsActiveAndEnabled()) return true;
    }
    component.Update();
    return true;
}

void Scene::WalkReturnedBefore(uint64_t order) {
    while (!returnedAhead_.empty() && returnedAhead_.front()->updateOrder_ < order) {
        Component* component = returnedAhead_.front();
        returnedAhead_.erase(returnedAhead_.begin());
        if (WalkOne(*component)) walkedAhead_.push_back(component);
    }
}

void Scene::ReturnToUpdates(Component& component) {
    component.updateState_ = Component::UpdateState::Returning;
    if (walkingUpdates_ && component.updateOrder_ > walkingOrder_) {
        auto at = std::lower_bound(
            returnedAhead_.begin(), returnedAhead_.end(), component.updateOrder_,
            [](const Component* c, uint64_t order) { return c->updateOrder_ < order; });
        returnedAhead_.insert(at, &component);
        return;
    }
    returned_.push_back(&component);
}

void Scene::MergeReturned() {
    if (returned_.empty() && walkedAhead_.empty()) return;
    auto byOrder = [](const Component* a, const Component* b) {
        return a->updateOrder_ < b->updateOrder_;
    };
    for (Component* component : returned_) {
        component->updateState_ = Component::UpdateState::Listed;
    }
    // Each goes in at its place: a few at a time, and unlike a merge this needs no buffer, so
    // a frame in which components come back allocates nothing once the list has its room.
    auto insert = [&](Component* component) {
        updateList_.insert(
            std::upper_bound(updateList_.begin(), updateList_.end(), component, byOrder),
            component);
    };
    for (Component* component : walkedAhead_) insert(component);
    for (Component* component : returned_) insert(component);
    walkedAhead_.clear();
    returned_.clear();
}

void Scene::RunUpdates() {
    // Components awoken during this walk are appended beyond `count` and update next frame.
    // Started components whose Update does nothing leave the list as the walk passes them (it
    // is compacted in place, keeping the order), and so do the ones on inactive objects until
    // those are active again, so a frame walks only what does work. A component that comes back
    // during the walk has its turn at its place in the order, as if it had stayed.
    MergeReturned();
    const std::size_t count = updateList_.size();
    std::size_t kept = 0;
    walkingUpdates_ = true;
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = updateList_[i];
        if (!returnedAhead_.empty()) WalkReturnedBefore(component->updateOrder_);
        if (WalkOne(*component)) updateList_[kept++] = component;
    }
    WalkReturnedBefore(UINT64_MAX);
    walkingUpdates_ = false;
    if (kept != count) {
        // Whatever woke during the walk follows the kept part.
        std::move(updateList_.begin() + static_cast<std::ptrdiff_t>(count), updateList_.end(),
                  updateList_.begin() + static_cast<std::ptrdiff_t>(kept));
        updateList_.resize(updateList_.size() - (count - kept));
    }
    MergeReturned();
}

void Scene::RunDelayedCalls() {
    // Most frames nothing is due: the calls wait where they are, in their order, untouched.
    const double now = time_.SceneTime();
    if (now < firstCallDue_) return;
    walkingCalls_.swap(delayedCalls_);
    for (DelayedCall& call : walkingCalls_) {
        Component* target = call.target.Get();
        if (!target || target->destroyed_) continue;
        if (now < call.at) {
            delayedCalls_.push_back(std::move(call));
            continue;
        }
        call.operation->Invoke(*target, Argument{});
    }
    walkingCalls_.clear();
    // The calls kept and those queued by the calls just made.
    firstCallDue_ = kNeverDue;
    for (const DelayedCall& call : delayedCalls_) NoteCallDue(call.at);
}

void Scene::NoteCallDue(double at) {
    // A call at a time that is not a number is due at once (no time is before it), so it is
    // kept as the first due.
    if (std::isnan(at) || at < firstCallDue_) firstCallDue_ = at;
}

void Scene::ApplyDestroys() {
    // OnDestroy may destroy more; whatever is due now is applied in this same step.
    bool applied = true;
    while (applied && !pendingDestroys_.empty()) {
        applied = false;
        walkingDestroys_.swap(pendingDestroys_);
        const double now = time_.SceneTime();
        for (PendingDestroy& pending : walkingDestroys_) {
            Object* target = pending.target->object;
            if (!target) continue;
            if (now < pending.at) {
                pendingDestroys_.push_back(std::move(pending));
                continue;
            }
            applied = true;
            if (pending.isObject) {
                DestroyObjectNow(*static_cast<GameObject*>(target));
            } else {
                DestroyComponentNow(*static_cast<Component*>(target));
            }
        }
        walkingDestroys_.clear();
    }
}

void Scene::DestroyObjectNow(GameObject& object) {
    if (object.destroyed_) return;
    // The dying subtree goes on the end of a list kept for all destroys, read by index from
    // `first`: a destroy made while this one runs stacks its own subtree above and takes it off
    // again, and once the list has grown destroying allocates nothing.
    const std::size_t first = dying_.size();
    Hierarchy::ForEach(object.GetTransform(), true, [&](GameObject& member) {
        // Marked before any OnDestroy runs, so that none of them can move an object into or out
        // of the dying subtree (Transform::SetParent refuses), which would leave a freed parent or
        // child behind.
        member.destroyed_ = true;
        dying_.push_back(&member);
    });
    const std::size_t end = dying_.size();
    // OnDestroy in hierarchy order, while the whole subtree still exists.
    for (std::size_t at = first; at < end; ++at) {
        GameObject* member = dying_[at];
        for (std::size_t i = 0; i < member->components_.size(); ++i) {
            Component& component = *member->components_[i];
            if (component.destroyed_) continue;
            component.destroyed_ = true;
            if (component.awoken_) component.OnDestroy();
            scheduler_.StopAll(component);
        }
    }
    Transform* parent = object.GetTransform().Parent();
    auto& list = parent ? parent->children_ : RootList(object);
    // From the back: the scene's teardown and most clean-ups remove the newest objects.
    list.erase(std::find(list.rbegin(), list.rend(), &object.GetTransform()).base() - 1);
    CompactUpdateList();
    // Free children before parents so that no child outlives the object it points at.
    for (std::size_t at = end; at > first; --at) EraseObject(*dying_[at - 1]);
    dying_.resize(first);
}

void Scene::DestroyComponentNow(Component& component) {
    if (component.destroyed_) return;
    component.destroyed_ = true;
    if (component.awoken_) component.OnDestroy();
    scheduler_.StopAll(component);
    CompactUpdateList();
    auto& components = component.GetGameObject().components_;
    auto it = std::find_if(components.begin(), components.end(),
                           [&](const auto& owned) { return owned.get() == &component; });
    if (it != components.end()) components.erase(it);
}

void Scene::CompactUpdateList() {
    std::erase_if(updateList_, [](Component* c) { return c->destroyed_; });
    std::erase_if(returned_, [](Component* c) { return c->destroyed_; });
    CompactRegistries();
}

void Scene::EraseObject(GameObject& object) {
    const std::size_t index = object.sceneIndex_;
    if (index >= objects_.size() || objects_[index].get() != &object) return;
    std::swap(objects_[index], objects_.back());
    objects_[index]->sceneIndex_ = index;
    objects_.pop_back();
}

}  // namespace sizeway
