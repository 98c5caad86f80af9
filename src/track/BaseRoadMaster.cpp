/*
 * Holds the state and defaults that the kinds of road build on. Create marks the track as built
 * and then measures it, Run builds it if that mark is missing, and Clear takes the mark and the
 * length away so that the next Run builds again. Scales take a separate path: they arrive from the
 * followed channel, are remembered and are raised again on the road's own channel.
 */
#include "track/BaseRoadMaster.h"

#include "core/object/GameObject.h"
#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(BaseRoadMaster)

void BaseRoadMaster::Describe(TypeBuilder<BaseRoadMaster>& type) {
    type.Field("settings", &BaseRoadMaster::settings);
    type.Field("roadPartParent", &BaseRoadMaster::roadPartParent);
    type.Field("onLevelComplete", &BaseRoadMaster::onLevelComplete);
    type.Field("onCurrentRoadPartChanged", &BaseRoadMaster::onCurrentRoadPartChanged);
    type.Field("roadLength", &BaseRoadMaster::roadLength);
    type.Field("prevScale", &BaseRoadMaster::prevScale);
    type.Operation("Init", &BaseRoadMaster::Init);
    type.Operation("Create", &BaseRoadMaster::Create);
    type.Operation("Run", &BaseRoadMaster::Run);
    type.Operation("Clear", &BaseRoadMaster::Clear);
    type.Operation("Stop", &BaseRoadMaster::Stop);
    type.Operation("LevelComplete", &BaseRoadMaster::LevelComplete);
    type.Operation("UpdateCharPos", &BaseRoadMaster::UpdateCharPos);
    type.Operation("StartWinAnim", &BaseRoadMaster::StartWinAnim);
}

void BaseRoadMaster::Create() {
    _isCreated = true;
    CalcRoadLength();
}

void BaseRoadMaster::Run() {
    // The call is virtual, so a derived road builds its own track; its Create must reach the base
    // one, or the mark stays unset and the next Run builds again.
    if (!_isCreated) Create();
}

void BaseRoadMaster::Clear() {
    _isCreated = false;
    roadLength = 0;
}

void BaseRoadMaster::FollowRunnerScale(const Object& owner, RunnerScaleEvent& channel) {
    // The old channel is let go first, so following the same channel twice does not deliver each
    // scale twice.
    if (RunnerScaleEvent* followed = followedScale_.Get())
        followed->RemoveListener(this, &BaseRoadMaster::UpdateRunnerScale);
    followedScale_ = ChannelRef<RunnerScaleEvent>(&owner, &channel);
    channel.AddListener(this, &BaseRoadMaster::UpdateRunnerScale);
}

void BaseRoadMaster::UpdateRunnerScale(float scale) {
    // Stored before the raise, so a listener that reads prevScale sees the new scale.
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
