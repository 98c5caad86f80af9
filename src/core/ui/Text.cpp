/*
 * Describes the label's string, size and alignment to reflection; no drawing happens here.
 */
#include "core/ui/Text.h"

#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(Text)

void Text::Describe(TypeBuilder<Text>& type) {
    type.Field("text", &Text::text);
    type.Field("fontSize", &Text::fontSize);
    type.Field("alignment", &Text::alignment);
}

}  // namespace sizeway
