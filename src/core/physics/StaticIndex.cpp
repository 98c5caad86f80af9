#include "core/physics/StaticIndex.h"

#include <algorithm>
#include <cmath>

#include "core/object/GameObject.h"
#include "core/physics/Collider.h"
#include "core/physics/SortedSearch.h"

namespace sizeway {

namespace {
// Room around a moving shape within which the statics found by its last search still stand for
// a new one: a runner crosses it in a few steps, a resting body never.
constexpr float kNearMargin = 1.0f;
// The room reaches further the way the shape goes: as far as this many steps of its last
// move take it, up to kMaxLead, so a falling piece or a runner searches every few steps
// rather than each time it crosses the margin.
constexpr float kLeadSteps = 8.0f;
constexpr float kMaxLead = 4.0f;

// `room` stretched along `drift`, the last move of the shape it is made for.
Aabb Led(Aabb room, Vector3 drift) {
    auto lead = [](float& low, float& high, float move) {
        const float reach = std::clamp(move * kLeadSteps, -kMaxLead, kMaxLead);
        // A move that is not a number leads nowhere.
        if (reach < 0) low += reach;
        if (reach > 0) high += reach;
    };
    lead(room.min.x, room.max.x, drift.x);
    lead(room.min.y, room.max.y, drift.y);
    lead(room.min.z, room.max.z, drift.z);
    return room;
}

float MinZ(const StaticProxy& proxy) {
    return proxy.shape.bounds.min.z;
}

bool ByMinZ(const StaticProxy& a, const StaticProxy& b) {
    return MinZ(a) < MinZ(b);
}
}  // namespace

void StaticIndex::Add(Collider& collider) {
    pending_.push_back(&collider);
}

void StaticIndex::Remove(Collider& collider) {
    auto pending = std::find(pending_.begin(), pending_.end(), &collider);
    if (pending != pending_.end()) {
        pending_.erase(pending);
        return;
    }
    if (collider.longProxy_) {
        std::erase_if(long_, [&](const StaticProxy& p) { return p.collider == &collider; });
        ++version_;  // pairs carried from the last step may name it
        return;
    }
    auto it = std::lower_bound(statics_.begin(), statics_.end(), collider.proxyMinZ_,
                               [](const StaticProxy& p, float z) { return MinZ(p) < z; });
    for (; it != statics_.end() && MinZ(*it) == collider.proxyMinZ_; ++it) {
        if (it->collider != &collider || it->dead) continue;
        it->dead = true;
        ++version_;
        ++deadCount_;
        return;
    }
}

void StaticIndex::Sync(Collider& collider) {
    if (std::find(pending_.begin(), pending_.end(), &collider) != pending_.end()) return;
    Remove(collider);
    pending_.push_back(&collider);
}

std::size_t StaticIndex::Count() const {
    return statics_.size() - deadCount_ + long_.size() + pending_.size();
}

void StaticIndex::Place(Collider& collider) {
    StaticProxy proxy{collider.ComputeWorldShape(), &collider, collider.physicsId_};
    collider.proxyMinZ_ = MinZ(proxy);
    const float length = proxy.shape.bounds.max.z - proxy.shape.bounds.min.z;
    collider.longProxy_ = length > kLongLength;
    if (collider.longProxy_) {
        long_.push_back(proxy);
        return;
    }
    reach_ = std::max(reach_, length);
    statics_.push_back(proxy);
}

void StaticIndex::Apply() {
    if (deadCount_ > 0) {
        std::erase_if(statics_, [](const StaticProxy& p) { return p.dead; });
        deadCount_ = 0;
        ++version_;
    }
    if (pending_.empty()) return;
    ++version_;
    const auto sortedEnd = static_cast<std::ptrdiff_t>(statics_.size());
    for (Collider* collider : pending_) Place(*collider);
    pending_.clear();
    std::sort(statics_.begin() + sortedEnd, statics_.end(), ByMinZ);
    std::inplace_merge(statics_.begin(), statics_.begin() + sortedEnd, statics_.end(), ByMinZ);
}

void StaticIndex::Pack() {
    // The search reads packed copies, made again whenever statics_ changed.
    minZ_.resize(statics_.size());
    bounds_.resize(statics_.size());
    dead_.resize(statics_.size());
    for (std::size_t i = 0; i < statics_.size(); ++i) {
        minZ_[i] = MinZ(statics_[i]);
        bounds_[i] = statics_[i].shape.bounds;
        dead_[i] = statics_[i].dead ? 1 : 0;
    }
    sorted_ = std::none_of(minZ_.begin(), minZ_.end(), [](float z) { return std::isnan(z); }) &&
              std::is_sorted(minZ_.begin(), minZ_.end());
    packedVersion_ = version_;
}

void StaticIndex::Search(MovingProxy& proxy, const Aabb& room) {
    proxy.nearStatics.clear();
    // Read once: the found list grows as the search goes, which the compiler cannot tell from
    // the packed copies.
    const float* begin = minZ_.data();
    const float* end = begin + minZ_.size();
    const Aabb* bounds = bounds_.data();
    const uint8_t* dead = dead_.data();
    const float lowest = room.min.z - reach_;
    // A shape searches again close to where it last did: from there while the list is the same.
    const float* hint = proxy.nearVersion == version_ && proxy.nearFrom <= minZ_.size()
                            ? begin + proxy.nearFrom
                            : begin + minZ_.size() / 2;
    const float* from = sorted_ && !std::isnan(lowest) ? LowerBoundNear(begin, end, hint, lowest)
                                                       : std::lower_bound(begin, end, lowest);
    proxy.nearFrom = static_cast<uint32_t>(from - begin);
    for (const float* at = from; at != end && *at <= room.max.z; ++at) {
        const auto index = static_cast<std::size_t>(at - begin);
        if (dead[index] || bounds[index].max.z < room.min.z) continue;
        if (room.Overlaps(bounds[index])) proxy.nearStatics.push_back(static_cast<uint32_t>(index));
    }
    proxy.nearVersion = version_;
    proxy.nearValid = true;
}

const std::vector<uint32_t>& StaticIndex::Near(MovingProxy& proxy, const Aabb& bounds) {
    if (packedVersion_ != version_) Pack();
    const bool stands = proxy.nearValid && proxy.nearVersion == version_ &&
                        proxy.searched.Contains(bounds) && !(proxy.searchedWide && !proxy.moved);
    if (stands) return proxy.nearStatics;
    // A moving shape searches with room to move: until it leaves that room, the statics it can
    // meet are among the ones found now. A shape at rest searches its own bounds, so that it
    // keeps only the statics it meets.
    proxy.searchedWide = proxy.moved;
    proxy.searched = proxy.moved ? Led(bounds.Expanded(kNearMargin), proxy.drift) : bounds;
    Search(proxy, proxy.searched);
    return proxy.nearStatics;
}

void StaticIndex::ReadState(StaticProxy& proxy) const {
    if (proxy.stateVersion == stateVersion_) return;
    // Read again only after some static changed: the world hears of every change.
    const Collider& collider = *proxy.collider;
    proxy.fixedActive = collider.IsActiveAndEnabled();
    proxy.fixedTrigger = collider.IsTrigger();
    proxy.fixedLayer = collider.GetGameObject().Layer();
    proxy.stateVersion = stateVersion_;
}

}  // namespace sizeway
