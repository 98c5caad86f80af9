#pragma once

// Draws one primitive mesh with a material. Data only: the front end's renderer reads it.
// The component's enabled flag is its visibility.

#include <memory>

#include "core/object/Component.h"
#include "core/reflect/EnumList.h"
#include "core/reflect/ReflectionFwd.h"
#include "core/render/Material.h"

namespace sizeway {

#define SIZEWAY_PRIMITIVE_MESH_MEMBERS(X) \
    X(Box, 0)                             \
    X(Sphere, 1)                          \
    X(Cylinder, 2)                        \
    X(Capsule, 3)                         \
    X(Cone, 4)                            \
    X(Quad, 5)
SIZEWAY_ENUM(PrimitiveMesh, int, SIZEWAY_PRIMITIVE_MESH_MEMBERS)

class MeshRenderer : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(MeshRenderer, Component)

    /// The unit primitive drawn, scaled by the object's Transform.
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    /// The material shared with every copy of the same template (may be null).
    std::shared_ptr<Material> sharedMaterial;

    /// This renderer's own material: copied from the shared one on the first call, so changes
    /// to it affect only this renderer and later changes to the shared one no longer reach it.
    Material& material();
    /// The material to draw with: the own instance once made, else the shared one (may be null).
    const Material* DrawnMaterial() const;
    /// True once material() has made an own instance.
    bool HasOwnMaterial() const { return instance_ != nullptr; }

    static void Describe(TypeBuilder<MeshRenderer>& type);

  private:
    std::unique_ptr<Material> instance_;
};

}  // namespace sizeway
