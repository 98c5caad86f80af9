#include "core/physics/ContactSolver.h"

#include <algorithm>

#include "core/base/Math.h"
#include "core/object/Transform.h"
#include "core/physics/Rigidbody.h"

namespace sizeway {

namespace {
// Solver constants: stability over precision.
constexpr int kVelocityIterations = 10;
constexpr int kPositionIterations = 4;
constexpr float kPenetrationSlop = 0.01f;  // overlap left alone, so resting contacts persist
constexpr float kCorrectionShare = 0.6f;   // share of the remaining overlap removed per round
constexpr float kWakeSpeed = 0.01f;        // a kinematic body moving faster wakes what it touches

Vector3 VelocityOf(const Rigidbody* body) {
    return body ? body->Velocity() : Vector3{};
}
}  // namespace

void ContactSolver::Add(Rigidbody* a, const WorldShape& shapeA, Rigidbody* b,
                        const WorldShape& shapeB) {
    auto dynamic = [](Rigidbody* body) { return body && !body->isKinematic_; };
    if (!dynamic(a) && !dynamic(b)) return;
    ContactPoint point;
    if (!ShapesContact(shapeA, shapeB, point)) return;
    if (dynamic(a)) ++a->contacts_;
    if (dynamic(b)) ++b->contacts_;
    // A sleeping body wakes when something moving touches it.
    auto moving = [](Rigidbody* body) {
        if (!body) return false;
        if (body->isKinematic_) return body->velocity_.Length() > kWakeSpeed;
        return !body->sleeping_;
    };
    if (dynamic(a) && a->sleeping_ && moving(b)) a->WakeUp();
    if (dynamic(b) && b->sleeping_ && moving(a)) b->WakeUp();
    const float height = std::min(shapeA.bounds.min.y, shapeB.bounds.min.y);
    contacts_.push_back({a, b, point, height});
}

void ContactSolver::TakeMasses() {
    // Bottom up: supports are settled before what rests on them, so piles converge quickly.
    std::sort(contacts_.begin(), contacts_.end(),
              [](const Contact& a, const Contact& b) { return a.height < b.height; });
    auto inverseMass = [](Rigidbody* body) {
        return body && !body->sleeping_ ? body->InverseMass() : 0.0f;
    };
    // Masses and sleep do not change while contacts are solved.
    for (Contact& c : contacts_) {
        c.inverseMassA = inverseMass(c.a);
        c.inverseMassB = inverseMass(c.b);
    }
    std::erase_if(contacts_, [](const Contact& c) { return c.inverseMassA + c.inverseMassB == 0; });
}

bool ContactSolver::SolveVelocities(bool first, float friction, float bounciness) {
    // Sets a value and notes whether that changed a bit of it.
    bool changed = false;
    auto update = [&changed](auto& value, const auto& next) {
        if (!math::SameBits(value, next)) changed = true;
        value = next;
    };
    for (Contact& c : contacts_) {
        const float ia = c.inverseMassA, ib = c.inverseMassB;
        const Vector3 n = c.point.normal;
        Vector3 relative = VelocityOf(c.b) - VelocityOf(c.a);
        const float approach = Vector3::Dot(relative, n);
        const float target = first && approach < 0 ? -bounciness * approach : 0;
        const float total = std::max(c.normalImpulse + (target - approach) / (ia + ib), 0.0f);
        const float impulse = total - c.normalImpulse;
        update(c.normalImpulse, total);
        if (c.a) update(c.a->velocity_, c.a->velocity_ - n * (impulse * ia));
        if (c.b) update(c.b->velocity_, c.b->velocity_ + n * (impulse * ib));

        relative = VelocityOf(c.b) - VelocityOf(c.a);
        const Vector3 slide = relative - n * Vector3::Dot(relative, n);
        const float slideSpeed = slide.Length();
        if (slideSpeed < 1e-6f) continue;
        const float limit = friction * c.normalImpulse;
        const float push = std::min(slideSpeed / (ia + ib), limit);
        const Vector3 direction = slide / slideSpeed;
        if (c.a) update(c.a->velocity_, c.a->velocity_ + direction * (push * ia));
        if (c.b) update(c.b->velocity_, c.b->velocity_ - direction * (push * ib));
    }
    return changed;
}

void ContactSolver::Solve(float friction, float bounciness) {
    TakeMasses();
    for (int iteration = 0; iteration < kVelocityIterations; ++iteration) {
        const bool changed = SolveVelocities(iteration == 0, friction, bounciness);
        // After the first round (the only one aiming at a bounce) each round is a function of
        // the velocities and impulses alone: one that changed none of them ends the solve.
        if (iteration > 0 && !changed) break;
    }
    CorrectPositions();
}

void ContactSolver::CorrectPositions() {
    auto shift = [](Rigidbody* body) { return body ? body->shift_ : Vector3{}; };
    for (const Contact& c : contacts_) {
        if (c.a) c.a->shift_ = Vector3::Zero();
        if (c.b) c.b->shift_ = Vector3::Zero();
    }
    // A few rounds over the contacts, each seeing how far earlier pushes already separated the
    // pair, so a pile straightens out from the bottom instead of sinking into itself.
    for (int round = 0; round < kPositionIterations; ++round) {
        for (const Contact& c : contacts_) {
            const float ia = c.inverseMassA, ib = c.inverseMassB;
            const float depth =
                c.point.depth - Vector3::Dot(shift(c.b) - shift(c.a), c.point.normal);
            const float excess = depth - kPenetrationSlop;
            if (excess <= 0) continue;
            const Vector3 push = c.point.normal * (excess * kCorrectionShare / (ia + ib));
            if (ia > 0) c.a->shift_ -= push * ia;
            if (ib > 0) c.b->shift_ += push * ib;
        }
    }
    ApplyShifts();
}

void ContactSolver::ApplyShifts() {
    for (const Contact& c : contacts_) {
        for (Rigidbody* body : {c.a, c.b}) {
            if (!body || body->shift_ == Vector3::Zero()) continue;
            body->GetTransform().SetPosition(body->GetTransform().Position() + body->shift_);
            body->shift_ = Vector3::Zero();
        }
    }
}

}  // namespace sizeway
