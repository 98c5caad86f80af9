/*
 * Describes a sprite renderer's image name and tint to the reflection system as two fields.
 */
#include "core/render/SpriteRenderer.h"

#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(SpriteRenderer)

void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& type) {
    type.Field("sprite", &SpriteRenderer::sprite);
    type.Field("color", &SpriteRenderer::color);
}

}  // namespace sizeway
