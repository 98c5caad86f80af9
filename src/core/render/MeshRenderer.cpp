/*
 * Describes a mesh renderer to the reflection system and makes its own material copy on demand.
 */
#include "core/render/MeshRenderer.h"

#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(MeshRenderer)

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& type) {
    type.Field("mesh", &MeshRenderer::mesh);
    type.Field("material", &MeshRenderer::sharedMaterial);
}

Material& MeshRenderer::material() {
    if (!instance_) {
        // Without a shared material the copy starts from a default Material, so the returned
        // reference always has an object behind it.
        instance_ = sharedMaterial ? std::make_unique<Material>(*sharedMaterial)
                                   : std::make_unique<Material>();
    }
    return *instance_;
}

const Material* MeshRenderer::DrawnMaterial() const {
    return instance_ ? instance_.get() : sharedMaterial.get();
}

}  // namespace sizeway
