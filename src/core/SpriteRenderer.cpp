/*
 * Registers the component's image name and tint with reflection, under the keys "sprite" and
 * "color".
 */
#include "core/SpriteRenderer.h"

#include "core/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(SpriteRenderer)

void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& type) {
    type.Field("sprite", &SpriteRenderer::sprite);
    type.Field("color", &SpriteRenderer::color);
}

}  // namespace sizeway
