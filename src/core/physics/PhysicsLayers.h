#pragma once

// The physics layers: their names and which pairs of layers collide.
//
// Invariant: the matrix is symmetric (layer a ignores b exactly when b ignores a), and
// `version_` grows with every change to it, so that pairs found under an older matrix are not
// carried into a step under a new one.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace sizeway {

class PhysicsLayers {
  public:
    static constexpr int kCount = 32;

    PhysicsLayers();

    /// Switches collisions and contacts between layers `a` and `b` off (or on again).
    void Ignore(int a, int b, bool ignore);
    /// True when layers `a` and `b` collide (false for an invalid layer).
    bool Collide(int a, int b) const {
        if (a < 0 || b < 0 || a >= kCount || b >= kCount) return false;
        return (ignored_[static_cast<std::size_t>(a)] & (1u << b)) == 0;
    }
    /// Grows with every change to which layers collide.
    uint64_t Version() const { return version_; }
    /// The layer named `name`, or -1.
    int NameToLayer(std::string_view name) const;
    /// The name of `layer`, or "" for an unnamed or invalid layer.
    const std::string& LayerToName(int layer) const;
    /// Names `layer` (0..31); an empty name unnames it.
    void SetName(int layer, std::string name);

  private:
    std::array<uint32_t, kCount> ignored_{};
    std::array<std::string, kCount> names_;
    uint64_t version_ = 0;
};

}  // namespace sizeway
