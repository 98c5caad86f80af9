#include "core/physics/BodySet.h"

#include <algorithm>

#include "core/base/Math.h"
#include "core/object/GameObject.h"
#include "core/object/Transform.h"
#include "core/physics/PhysicsWorld.h"
#include "core/physics/Rigidbody.h"

namespace sizeway {

namespace {
constexpr float kSleepSpeed = 0.08f;  // units per second
constexpr float kSleepSpin = 0.1f;    // radians per second
constexpr float kSleepDelay = 0.5f;   // seconds at rest before a body sleeps
}  // namespace

void BodySet::Add(Rigidbody& body) {
    body.order_ = nextOrder_++;
    PhysicsWorld::SetQuiet(body, false, false);
    bodies_.push_back(&body);
    visited_.push_back(&body);
}

void BodySet::Remove(Rigidbody& body) {
    PhysicsWorld::SetQuiet(body, false, false);
    std::erase(bodies_, &body);
    std::erase(visited_, &body);
    if (body.noted_) {
        std::erase(noted_, &body);
        body.noted_ = false;
    }
}

void BodySet::Note(Rigidbody& body) {
    // One that is not quiet is integrated in the next step anyway.
    if (body.noted_ || !body.quiet_) return;
    body.noted_ = true;
    noted_.push_back(&body);
}

void BodySet::WakeNoted() {
    for (Rigidbody* body : noted_) {
        body->noted_ = false;
        if (!body->quiet_) continue;
        PhysicsWorld::SetQuiet(*body, false, false);
        // In registration order, the order every body is integrated in.
        auto at =
            std::lower_bound(visited_.begin(), visited_.end(), body->order_,
                             [](const Rigidbody* b, uint64_t order) { return b->order_ < order; });
        visited_.insert(at, body);
    }
    noted_.clear();
}

bool BodySet::StandStill(Rigidbody& body, float step) {
    Transform& transform = body.GetTransform();
    const Vector3 position = transform.Position();
    // A kinematic body left where it was has no speed, and keeps none until it is moved or
    // changed, which the world hears of.
    const bool still = body.isKinematic_ && math::SameBits(position, body.lastPosition_);
    body.velocity_ = body.isKinematic_ ? (position - body.lastPosition_) / step : Vector3::Zero();
    body.lastPosition_ = position;
    body.acceleration_ = Vector3::Zero();
    if (!still) return true;
    // Its placement read in full, so that the next change to it is heard of (a Transform tells
    // only of the first change after a full read).
    (void)transform.ChangeCount();
    PhysicsWorld::SetQuiet(body, true, true);
    return false;
}

bool BodySet::Move(Rigidbody& body, float step, Vector3 gravity) {
    body.contacts_ = 0;
    if (!body.GetGameObject().ActiveInHierarchy()) {
        // Moves do not matter until it is active again, which it hears of.
        PhysicsWorld::SetQuiet(body, true, false);
        return false;
    }
    if (body.isKinematic_ || body.sleeping_) return StandStill(body, step);
    Transform& transform = body.GetTransform();
    const Vector3 acceleration = body.acceleration_ + (body.useGravity ? gravity : Vector3{});
    body.acceleration_ = Vector3::Zero();
    body.velocity_ = (body.velocity_ + acceleration * step) / (1 + body.drag * step);
    const Vector3 position = transform.Position() + body.velocity_ * step;
    transform.SetPosition(position);
    body.lastPosition_ = position;

    const Vector3 spin = body.angularVelocity_ / (1 + body.angularDrag * step);
    body.angularVelocity_ = spin;
    const float speed = spin.Length();
    if (speed < 1e-6f) return true;
    const Quaternion turn = Quaternion::AngleAxis(speed * step * math::kRadToDeg, spin);
    transform.SetRotation((turn * transform.Rotation()).Normalized());
    return true;
}

void BodySet::Integrate(float step, Vector3 gravity) {
    WakeNoted();
    bool quieted = false;
    for (Rigidbody* body : visited_) {
        if (!Move(*body, step, gravity)) quieted = true;
    }
    if (quieted) std::erase_if(visited_, [](const Rigidbody* b) { return b->quiet_; });
}

void BodySet::UpdateSleep(float step) {
    // Quiet bodies are kinematic or inactive: nothing here for them.
    for (Rigidbody* body : visited_) {
        if (body->isKinematic_ || !body->GetGameObject().ActiveInHierarchy()) continue;
        if (body->sleeping_) {
            // The support went away (destroyed, disabled, moved): fall again.
            if (body->useGravity && body->contacts_ == 0) body->WakeUp();
            continue;
        }
        const bool still =
            body->velocity_.Length() < kSleepSpeed && body->angularVelocity_.Length() < kSleepSpin;
        body->restTime_ = still ? body->restTime_ + step : 0;
        if (body->restTime_ >= kSleepDelay) body->Sleep();
    }
}

}  // namespace sizeway
