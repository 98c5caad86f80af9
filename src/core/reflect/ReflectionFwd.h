#pragma once

// What a header needs to declare a reflected type, without the builder and the JSON codecs
// (core/reflect/Reflection.h), which only source files include:
//     // Mover.h
//     class Mover : public Component {
//       public:
//         SIZEWAY_DECLARE_COMPONENT(Mover, Component)
//         float speed = 1;
//         static void Describe(TypeBuilder<Mover>& type);
//     };
//     // Mover.cpp, which includes core/reflect/Reflection.h
//     SIZEWAY_DEFINE_TYPE(Mover)
//     void Mover::Describe(TypeBuilder<Mover>& type) { type.Field("speed", &Mover::speed); }
// A plain record uses SIZEWAY_DECLARE_RECORD(Name) and the same definition. A type declared and
// used in one source file may keep the whole description inline (SIZEWAY_COMPONENT,
// SIZEWAY_RECORD).

#include <type_traits>

#include "core/object/Component.h"
#include "core/object/Handle.h"
#include "core/object/TypeInfo.h"

namespace sizeway {

/// Collects a type's description (core/reflect/Reflection.h).
template <class Owner>
class TypeBuilder;
/// How values of type V are written to and read from JSON (core/reflect/JsonCodec.h).
template <class V>
struct JsonCodec;

/// True when `UpdateMember`, the type of `&T::Update` for a component class T, is not
/// Component's own Update: T, or a class between it and Component, updates.
template <class UpdateMember>
inline constexpr bool kHasOwnUpdate = !std::is_same_v<UpdateMember, void (Component::*)()>;

}  // namespace sizeway

/// Declares the reflected type of a component class; SIZEWAY_DEFINE_TYPE defines it.
#define SIZEWAY_DECLARE_COMPONENT(Self, Base)                     \
    using ReflectedBase = Base;                                   \
    static constexpr const char* kReflectedName = #Self;          \
    static const ::sizeway::TypeInfo& StaticType();               \
    const ::sizeway::TypeInfo& GetType() const override {         \
        return StaticType();                                      \
    }                                                             \
    bool UpdatesEachFrame() const override {                      \
        return ::sizeway::kHasOwnUpdate<decltype(&Self::Update)>; \
    }

/// Declares the reflected type of a plain record; SIZEWAY_DEFINE_TYPE defines it.
#define SIZEWAY_DECLARE_RECORD(Self)                     \
    using ReflectedBase = void;                          \
    static constexpr const char* kReflectedName = #Self; \
    static const ::sizeway::TypeInfo& StaticType();
