/*
 * Describes the record to reflection, registering the element name and its text as two fields.
 */
#include "ui/FieldConnector.h"

#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(FieldConnector)

void FieldConnector::Describe(TypeBuilder<FieldConnector>& type) {
    type.Field("fieldName", &FieldConnector::fieldName);
    type.Field("fieldValue", &FieldConnector::fieldValue);
}

}  // namespace sizeway
