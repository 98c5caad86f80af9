#include "track/BaseRoadMaster.h"

#include "core/GameObject.h"

namespace sizeway {

void BaseRoadMaster::Create() {
    _isCreated = true;
    CalcRoadLength();
}

void BaseRoadMaster::Run() {
    if (!_isCreated) Create();
}

void BaseRoadMaster::Clear() {
    _isCreated = false;
    roadLength = 0;
}

void BaseRoadMaster::FollowRunnerScale(const Object& owner, RunnerScaleEvent& channel) {
    if (RunnerScaleEvent* followed = followedScale_.Get())
        followed->RemoveListener(this, &BaseRoadMaster::UpdateRunnerScale);
    followedScale_ = ChannelRef<RunnerScaleEvent>(&owner, &channel);
    channel.AddListener(this, &BaseRoadMaster::UpdateRunnerScale);
}

void BaseRoadMaster::UpdateRunnerScale(float scale) {
    prevScale = scale;
    runnerScale_.Raise(scale);
}

void BaseRoadMaster::LevelComplete() {
    onLevelComplete.Raise();
}

CurrentRoadData BaseRoadMaster::GetCurrentRoadData(float offsetZ) {
    (void)offsetZ;
    return {};
}

float BaseRoadMaster::GetPosOnRoad(float offsetZ) {
    (void)offsetZ;
    return 0;
}

Transform* BaseRoadMaster::RoadParentTransform() const {
    GameObject* parent = roadPartParent.Get();
    return parent ? &parent->GetTransform() : nullptr;
}

}  // namespace sizeway
