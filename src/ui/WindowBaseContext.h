#pragma once

// What a window binds inside its visual object at each opening, in this order: fixed texts,
// field values, buttons, pointer areas. A context whose lists are all empty binds nothing (the
// same as a window without a context).

#include <string>
#include <utility>
#include <vector>

#include "core/reflect/ReflectionFwd.h"
#include "ui/ButtonConnector.h"
#include "ui/FieldConnector.h"
#include "ui/PointerListenerConnector.h"
#include "ui/TextConnector.h"

namespace sizeway {

struct WindowBaseContext {
    SIZEWAY_DECLARE_RECORD(WindowBaseContext)

    /// A label for designers; not used by the window.
    std::string name;
    /// Fixed texts.
    std::vector<TextConnector> textConnectors;
    /// Buttons to connect.
    std::vector<ButtonConnector> buttonConnectors;
    /// Values for text elements; replaced by the caller's list at each opening with values.
    std::vector<FieldConnector> fieldsValues;
    /// Pointer areas to connect.
    std::vector<PointerListenerConnector> pointerListenerConnectors;

    /// Replaces fieldsValues.
    void InitFields(std::vector<FieldConnector> newFieldsValues) {
        fieldsValues = std::move(newFieldsValues);
    }

    static void Describe(TypeBuilder<WindowBaseContext>& type);
};

}  // namespace sizeway
