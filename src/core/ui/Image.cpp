/*
 * Describes an image's sprite and fill amount to the reflection system.
 */
#include "core/ui/Image.h"

#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(Image)

void Image::Describe(TypeBuilder<Image>& type) {
    type.Field("sprite", &Image::sprite);
    // Bound to the raw member, past SetFillAmount's clamp; FillAmount clamps again on reading.
    type.Field("fillAmount", &Image::fillAmount_);
}

}  // namespace sizeway
