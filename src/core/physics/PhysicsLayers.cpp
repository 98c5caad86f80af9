/*
 * Keeps a name and a 32-bit ignore mask per layer; edits outside 0..31 are dropped, and lookups
 * answer -1 or an empty name.
 */
#include "core/physics/PhysicsLayers.h"

namespace sizeway {

namespace {
// LayerToName returns a reference, so its empty answer must outlive the call.
const std::string kNoName;
}  // namespace

PhysicsLayers::PhysicsLayers() {
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

void PhysicsLayers::Ignore(int a, int b, bool ignore) {
    if (a < 0 || b < 0 || a >= kCount || b >= kCount) return;
    const uint32_t bitA = 1u << a, bitB = 1u << b;
    const auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
    // Ignore(2, 5, true) sets bit 5 in row 2, then bit 2 in row 5, which keeps the matrix
    // symmetric.
    ignored_[ua] = ignore ? ignored_[ua] | bitB : ignored_[ua] & ~bitB;
    ignored_[ub] = ignore ? ignored_[ub] | bitA : ignored_[ub] & ~bitA;
    ++version_;
}

int PhysicsLayers::NameToLayer(std::string_view name) const {
    // Unnamed layers hold empty strings, so an empty name would match one, at first layer 3.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i) {
        if (names_[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

const std::string& PhysicsLayers::LayerToName(int layer) const {
    if (layer < 0 || layer >= kCount) return kNoName;
    return names_[static_cast<std::size_t>(layer)];
}

void PhysicsLayers::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) return;
    names_[static_cast<std::size_t>(layer)] = std::move(name);
}

}  // namespace sizeway
