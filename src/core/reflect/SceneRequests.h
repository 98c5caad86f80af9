#pragma once

// The references and event bindings a scene document holds, as the field readers hand them to
// the scene's resolver (ReferenceResolver in core/reflect/ReadContext.h) to be resolved once
// every object they may point at exists.

#include <nlohmann/json.hpp>
#include <string>

#include "core/object/TypeInfo.h"

namespace sizeway {

class GameObject;

/// A reference read from the document, resolved once every object exists.
struct ReferenceRequest {
    std::string where;         ///< "source: /json/path" of the reference, for messages
    nlohmann::json value;      ///< the reference as written
    std::string expected;      ///< "game object" or "<Type> component", for messages
    bool wantsObject = false;  ///< true for a game object, false for a component
    /// The component of the wanted type on an object (used when the reference names no type).
    Object* (*findOn)(GameObject& object) = nullptr;
    /// True when `candidate` is of the wanted type.
    bool (*accepts)(Object* candidate) = nullptr;
    /// Stores the resolved target in the handle at `handle`.
    void (*assign)(void* handle, Object* target) = nullptr;
    void* handle = nullptr;
};

/// A scene event binding read from the document: call `operation` on a component of `target`.
struct BindingRequest {
    std::string where;
    nlohmann::json value;
    /// Argument kind the channel passes on (None for channels without an argument).
    ArgumentKind channelArgument = ArgumentKind::None;
    /// Stores the resolved listener in the channel at `channel`.
    void (*assign)(void* channel, Component* target, const OperationInfo* operation,
                   Argument constant, bool passArgument) = nullptr;
    void* channel = nullptr;
};

}  // namespace sizeway
