#pragma once

// A named vector: one entry of a Rotator's list of target rotations.

#include <string>

#include "core/base/Math.h"
#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

struct NamedVector3 {
    SIZEWAY_DECLARE_RECORD(NamedVector3)

    /// Looked up exactly (case-sensitive).
    std::string name;
    /// Euler angles in degrees.
    Vector3 vector;

    static void Describe(TypeBuilder<NamedVector3>& type);
};

}  // namespace sizeway
