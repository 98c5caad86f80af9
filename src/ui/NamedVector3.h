#pragma once

// A named vector: one entry of a Rotator's list of target rotations.

#include <string>

#include "core/Math.h"
#include "core/Reflection.h"

namespace sizeway {

struct NamedVector3 {
    SIZEWAY_RECORD(NamedVector3)

    /// Looked up exactly (case-sensitive).
    std::string name;
    /// Euler angles in degrees.
    Vector3 vector;

    static void Describe(TypeBuilder<NamedVector3>& type) {
        type.Field("name", &NamedVector3::name);
        type.Field("vector", &NamedVector3::vector);
    }
};

}  // namespace sizeway
