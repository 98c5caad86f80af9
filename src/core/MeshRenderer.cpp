/*
 * Gives a renderer its own material on first access, copied from the shared one, so later edits
 * leave the shared one alone.
 */
#include "core/MeshRenderer.h"

namespace sizeway {

Material& MeshRenderer::material() {
    if (!instance_) {
        instance_ = sharedMaterial ? std::make_unique<Material>(*sharedMaterial)
                                   : std::make_unique<Material>();
    }
    return *instance_;
}

const Material* MeshRenderer::DrawnMaterial() const {
    return instance_ ? instance_.get() : sharedMaterial.get();
}

}  // namespace sizeway
