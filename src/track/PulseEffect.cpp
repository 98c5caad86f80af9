#include "track/PulseEffect.h"

#include <cmath>

#include "core/object/Scene.h"
#include "core/object/Transform.h"
#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(PulseEffect)

void PulseEffect::Describe(TypeBuilder<PulseEffect>& type) {
    type.Field("targets", &PulseEffect::targets);
    type.Field("duration", &PulseEffect::duration);
    type.Field("grow", &PulseEffect::grow);
    type.Field("swing", &PulseEffect::swing);
    type.Operation("Play", &PulseEffect::Play);
}

void PulseEffect::Awake() {
    Component::Awake();
    // The pieces' own pose, kept once: every reaction starts from it and ends on it, however
    // often the part is reused.
    sizes_.reserve(targets.size());
    turns_.reserve(targets.size());
    for (const Handle<Transform>& target : targets) {
        sizes_.push_back(target ? target->LocalScale() : Vector3{1, 1, 1});
        turns_.push_back(target ? target->LocalRotation() : Quaternion::Identity());
    }
}

Vector2 PulseEffect::PoseAt(float t) const {
    if (!(t > 0) || t >= 1) return {0, 0};
    constexpr float kPi = 3.14159265f;
    // One swell, quick up and slower back; one swing each way, dying towards the end.
    const float swell = std::sin(kPi * t) * (1 - 0.5f * t);
    const float turn = std::sin(2 * kPi * t) * (1 - t);
    return {grow * swell, swing * turn};
}

void PulseEffect::Play() {
    playing_ = true;
    ResumeUpdates();
    elapsed_ = 0;
    Place(0);
}

void PulseEffect::Update() {
    Component::Update();
    // Idle until the next Play, which brings it back into the frame's walk.
    if (!playing_) return PauseUpdates();
    elapsed_ += GetScene().GetTime().DeltaTime();
    if (duration <= 0 || elapsed_ >= duration) {
        playing_ = false;
        Place(1);
        return;
    }
    Place(elapsed_ / duration);
}

void PulseEffect::Place(float t) {
    const Vector2 pose = PoseAt(t);
    const Quaternion turn = Quaternion::AngleAxis(pose.y, Vector3::Up());
    for (std::size_t i = 0; i < targets.size() && i < sizes_.size(); ++i) {
        Transform* target = targets[i].Get();
        if (!target) continue;
        target->SetLocalScale(sizes_[i] * (1 + pose.x));
        // The turn is about the piece's own up axis, so a tilted arm swings in its own plane.
        target->SetLocalRotation(pose.y == 0 ? turns_[i] : turns_[i] * turn);
    }
}

}  // namespace sizeway
