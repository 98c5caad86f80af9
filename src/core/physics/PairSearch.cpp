#include "core/physics/PairSearch.h"

#include <algorithm>
#include <cmath>

#include "core/physics/ContactSolver.h"
#include "core/physics/MovingSet.h"
#include "core/physics/PhysicsLayers.h"
#include "core/physics/Rigidbody.h"
#include "core/physics/SortedSearch.h"
#include "core/physics/StaticIndex.h"

namespace sizeway {

namespace {
bool Dynamic(const Rigidbody* body) {
    return body && !body->IsKinematic();
}

// Aabb::Overlaps without a branch per face: most neighbours along z miss across, and which
// face misses is not predictable.
bool Meets(const Aabb& a, const Aabb& b) {
    return static_cast<bool>(
        static_cast<int>(a.min.x <= b.max.x) & static_cast<int>(b.min.x <= a.max.x) &
        static_cast<int>(a.min.y <= b.max.y) & static_cast<int>(b.min.y <= a.max.y) &
        static_cast<int>(a.min.z <= b.max.z) & static_cast<int>(b.min.z <= a.max.z));
}
}  // namespace

void PairSearch::Run(const MovingSet& moving, StaticIndex& statics, const PhysicsLayers& layers,
                     bool staticsKept, std::vector<TriggerPair>& found, ContactSolver& solver) {
    moving_ = &moving;
    statics_ = &statics;
    layers_ = &layers;
    found_ = &found;
    solids_.clear();
    SweepAwake();
    AcrossResting();
    for (MovingProxy* proxy : moving.Awake()) TestStatics(*proxy);
    if (!staticsKept) {
        for (MovingProxy* proxy : moving.Resting()) TestStatics(*proxy);
    }
    MakeContacts(solver);
}

void PairSearch::SweepAwake() {
    // Read once: the tests write to other lists, which the compiler cannot tell from this one.
    MovingProxy* const* awake = moving_->Awake().data();
    const std::size_t count = moving_->Awake().size();
    awakeBounds_.resize(count);
    for (std::size_t i = 0; i < count; ++i) awakeBounds_[i] = awake[i]->shape.bounds;
    const Aabb* packed = awakeBounds_.data();
    for (std::size_t i = 0; i < count; ++i) {
        const Aabb bounds = packed[i];
        for (std::size_t j = i + 1; j < count && packed[j].min.z <= bounds.max.z; ++j) {
            if (Meets(bounds, packed[j])) TestMoving(*awake[i], *awake[j]);
        }
    }
}

void PairSearch::AcrossResting() {
    // Read once, as in SweepAwake.
    MovingProxy* const* resting = moving_->Resting().data();
    const std::size_t count = moving_->Resting().size();
    if (count == 0) return;
    MovingProxy* const* awake = moving_->Awake().data();
    const float* begin = moving_->RestingMinZ().data();
    const float* end = begin + count;
    const Aabb* bounds = moving_->RestingBounds().data();
    const float reach = moving_->RestingReach();
    const bool sorted = moving_->RestingSorted();
    hits_.resize(count);
    uint32_t* hits = hits_.data();
    const float* from = begin;
    for (std::size_t i = 0; i < awakeBounds_.size(); ++i) {
        const Aabb own = awakeBounds_[i];
        // In sweep order, each one's resting neighbours begin close to where the last one's did.
        const float lowest = own.min.z - reach;
        from = sorted && !std::isnan(lowest) ? LowerBoundNear(begin, end, from, lowest)
                                             : std::lower_bound(begin, end, lowest);
        // Noted without a branch on whether they meet (which is not predictable), then
        // tested in the same order.
        std::size_t found = 0;
        for (const float* at = from; at != end && *at <= own.max.z; ++at) {
            const auto k = static_cast<std::size_t>(at - begin);
            hits[found] = static_cast<uint32_t>(k);
            found += static_cast<std::size_t>(Meets(own, bounds[k]));
        }
        MovingProxy& a = *awake[i];
        for (std::size_t h = 0; h < found; ++h) {
            MovingProxy& b = *resting[hits[h]];
            if (SweepsBefore(a, b)) {
                TestMoving(a, b);
            } else {
                TestMoving(b, a);
            }
        }
    }
}

void PairSearch::TestStatics(MovingProxy& a) {
    const Aabb bounds = a.shape.bounds;
    // In index order, as a full search would meet them. Their bounds are read from the
    // index's packed list, which the colliders of one runner share.
    for (uint32_t index : statics_->Near(a, bounds)) {
        if (Meets(bounds, statics_->BoundsAt(index))) MeetStatic(a, statics_->At(index), 1, index);
    }
    std::vector<StaticProxy>& wide = statics_->Long();
    for (std::size_t i = 0; i < wide.size(); ++i) {
        if (Meets(bounds, wide[i].shape.bounds))
            MeetStatic(a, wide[i], 2, static_cast<uint32_t>(i));
    }
}

// Moving colliders are seen as the shape pass of this step saw them (active, layer, trigger):
// nothing has run since that could change them.
void PairSearch::TestMoving(MovingProxy& a, MovingProxy& b) {
    if (a.body == b.body) return;
    if (!a.active || !b.active || !layers_->Collide(a.layer, b.layer)) return;
    if (a.trigger || b.trigger) {
        if (ShapesOverlap(a.shape, b.shape)) {
            found_->push_back({PairKey(a.id, b.id), a.collider, b.collider, &a, &b});
        }
        return;
    }
    if (Dynamic(a.body) || Dynamic(b.body)) solids_.push_back({&a, &b, &b.shape, 0, 0});
}

void PairSearch::MeetStatic(MovingProxy& a, StaticProxy& fixed, uint8_t kind, uint32_t index) {
    statics_->ReadState(fixed);
    if (!fixed.fixedActive || !layers_->Collide(a.layer, fixed.fixedLayer)) return;
    if (a.trigger || fixed.fixedTrigger) {
        if (ShapesOverlap(a.shape, fixed.shape)) {
            found_->push_back({PairKey(a.id, fixed.id), a.collider, fixed.collider, &a, nullptr});
        }
        return;
    }
    if (Dynamic(a.body)) solids_.push_back({&a, nullptr, &fixed.shape, kind, index});
}

bool PairSearch::SolidBefore(const Solid& x, const Solid& y) {
    if (x.a != y.a) return SweepsBefore(*x.a, *y.a);
    if (x.kind != y.kind) return x.kind < y.kind;
    return x.kind == 0 ? SweepsBefore(*x.b, *y.b) : x.index < y.index;
}

void PairSearch::MakeContacts(ContactSolver& solver) {
    solver.Clear();
    std::sort(solids_.begin(), solids_.end(), SolidBefore);
    for (const Solid& solid : solids_) {
        solver.Add(solid.a->body, solid.a->shape, solid.b ? solid.b->body : nullptr, *solid.shape);
    }
}

}  // namespace sizeway
