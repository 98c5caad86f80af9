/*
 * Exposes the context's label and its four binding lists to reflection; WindowBase in turn exposes
 * the whole context as its field windowBaseContext.
 */
#include "ui/WindowBaseContext.h"

#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(WindowBaseContext)

void WindowBaseContext::Describe(TypeBuilder<WindowBaseContext>& type) {
    type.Field("name", &WindowBaseContext::name);
    type.Field("textConnectors", &WindowBaseContext::textConnectors);
    type.Field("buttonConnectors", &WindowBaseContext::buttonConnectors);
    type.Field("fieldsValues", &WindowBaseContext::fieldsValues);
    type.Field("pointerListenerConnectors", &WindowBaseContext::pointerListenerConnectors);
}

}  // namespace sizeway
