#include "core/object/Component.h"

#include "core/base/Log.h"
#include "core/object/GameObject.h"
#include "core/object/Scene.h"

namespace sizeway {

Component::~Component() = default;

const TypeInfo& Component::StaticType() {
    static const TypeInfo type = [] {
        TypeInfo info;
        info.name = "Component";
        return info;
    }();
    return type;
}

Transform& Component::GetTransform() const {
    return gameObject_->GetTransform();
}

Scene& Component::GetScene() const {
    return gameObject_->GetScene();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && gameObject_->ActiveInHierarchy();
}

void Component::ResumeUpdates() {
    updatesPaused_ = false;
    // Out of the walk only once the walk has passed it paused; until then it is still listed.
    // A destroyed one stays out (the scene is about to free it).
    if (updateState_ == UpdateState::Paused && !destroyed_) GetScene().ReturnToUpdates(*this);
}

RoutineId Component::StartRoutine(Routine routine) {
    if (destroyed_) return {};
    return GetScene().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    GetScene().Routines().Stop(id);
}

void Component::StopAllRoutines() {
    GetScene().Routines().StopAll(*this);
}

void Component::Invoke(std::string_view operation, float delay) {
    const OperationInfo* info = GetType().FindOperation(operation);
    if (!info) {
        Log::Write("Invoke: " + GetType().name + " has no operation named " +
                   std::string(operation));
        return;
    }
    GetScene().Invoke(*this, *info, delay);
}

}  // namespace sizeway
