/*
 * Exposes the target name and the text of a fixed window text to reflection.
 */
#include "ui/TextConnector.h"

#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(TextConnector)

void TextConnector::Describe(TypeBuilder<TextConnector>& type) {
    type.Field("textName", &TextConnector::textName);
    type.Field("textValue", &TextConnector::textValue);
}

}  // namespace sizeway
