#pragma once

// Describing a type's fields and operations once. A field is a small record (FieldInfo): its
// name, where its value sits in the owner (an offset, or the owner's accessors for a property)
// and one table of functions shared by every field of its value type; the JSON codecs those
// functions call are core/reflect/JsonCodec.h, light templates over one source file.
//
// A component:
//     class Mover : public Component {
//     public:
//         SIZEWAY_COMPONENT(Mover, Component)
//         float speed = 1;
//         Handle<Transform> target;
//         EventChannel<float> onMoved;
//         void Stop();
//         static void Describe(TypeBuilder<Mover>& type) {
//             type.Field("speed", &Mover::speed);
//             type.Field("target", &Mover::target).Optional();
//             type.Field("onMoved", &Mover::onMoved);
//             type.Operation("Stop", &Mover::Stop);
//         }
//     };
// A plain record uses SIZEWAY_RECORD(Name) and the same Describe. A type declared in a header
// uses the declaring macros of core/reflect/ReflectionFwd.h there and is described in its source
// file. An enumeration is described by an overload in its namespace, found by argument-dependent
// lookup (core/reflect/EnumList.h defines an enumeration and this overload from one list):
//     inline const EnumInfo& DescribeEnum(FileFormat*) {
//         static const EnumInfo info{"FileFormat", {{"Text", 0}, {"Binary", 1}, {"Prefs", 2}}};
//         return info;
//     }
//
// A reference field (a Handle) is one the scene must set unless its description marks it
// Optional(); TypeInfo::MissingReferences names the required ones left unset, so a component
// checks its references from its description instead of a second list.

#include <cstddef>
#include <cstring>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "core/base/Json.h"
#include "core/object/Component.h"
#include "core/object/TypeInfo.h"
#include "core/reflect/EnumList.h"
#include "core/reflect/JsonCodec.h"
#include "core/reflect/ReadContext.h"
#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

// --- Type descriptions ---

namespace detail {
template <class V>
inline constexpr bool kIsHandle = false;
template <class T>
inline constexpr bool kIsHandle<Handle<T>> = true;

template <class A>
bool ArgumentAs(const Argument& argument, A& out) {
    using V = std::remove_cvref_t<A>;
    if constexpr (std::is_enum_v<V>) {
        if (auto* v = std::get_if<int>(&argument)) return out = static_cast<V>(*v), true;
    } else if constexpr (std::is_same_v<V, float>) {
        if (auto* v = std::get_if<float>(&argument)) return out = *v, true;
        if (auto* v = std::get_if<int>(&argument)) return out = static_cast<float>(*v), true;
    } else if constexpr (std::is_same_v<V, int> || std::is_same_v<V, bool> ||
                         std::is_same_v<V, std::string>) {
        if (auto* v = std::get_if<V>(&argument)) return out = *v, true;
    }
    return false;
}

// The argument type of a method taking one.
template <class Method>
struct MethodArgument;
template <class R, class Owner, class A>
struct MethodArgument<R (Owner::*)(A)> {
    using Type = std::remove_cvref_t<A>;
};

// The root of `Owner`'s family at `p`: the Component for components, the record for records.
template <class Owner>
Owner& Self(void* p) {
    if constexpr (std::is_base_of_v<Component, Owner>) {
        return static_cast<Owner&>(*static_cast<Component*>(p));
    } else {
        return *static_cast<Owner*>(p);
    }
}
template <class Owner>
const Owner& Self(const void* p) {
    if constexpr (std::is_base_of_v<Component, Owner>) {
        return static_cast<const Owner&>(*static_cast<const Component*>(p));
    } else {
        return *static_cast<const Owner*>(p);
    }
}

// The distance of `member` from the root of `Owner`'s family. A pointer to a data member holds
// its member's offset in its class (the Itanium C++ ABI, which every compiler this builds with
// follows); converted to a pointer to a member of Component it holds the offset from the
// Component part, which need not begin where the Owner does.
template <class Owner, class V>
std::ptrdiff_t OffsetOf(V Owner::*member) {
    static_assert(sizeof(member) == sizeof(std::ptrdiff_t),
                  "a pointer to a data member is expected to hold an offset");
    std::ptrdiff_t offset = 0;
    if constexpr (std::is_base_of_v<Component, Owner>) {
        auto fromRoot = static_cast<V Component::*>(member);
        std::memcpy(&offset, &fromRoot, sizeof offset);
    } else {
        std::memcpy(&offset, &member, sizeof offset);
    }
    return offset;
}

template <class V>
V& ValueAt(const FieldInfo& field, void* owner) {
    return *reinterpret_cast<V*>(static_cast<char*>(owner) + field.offset);
}
template <class V>
const V& ValueAt(const FieldInfo& field, const void* owner) {
    return *reinterpret_cast<const V*>(static_cast<const char*>(owner) + field.offset);
}

// The functions of every field held as a member of value type V, whatever its owner.
template <class V>
struct MemberField {
    static void Write(const FieldInfo& field, JsonWriter& out, const void* owner) {
        JsonCodec<V>::Write(out, ValueAt<V>(field, owner));
    }
    static void Read(const FieldInfo& field, const nlohmann::json& in, void* owner,
                     ReadContext& context) {
        JsonCodec<V>::Read(in, ValueAt<V>(field, owner), context);
    }
    static void Copy(const FieldInfo& field, void* target, const void* source) {
        ValueAt<V>(field, target) = ValueAt<V>(field, source);
    }
    // Both only ever called where the table holds them (values with references).
    static void Remap([[maybe_unused]] const FieldInfo& field, [[maybe_unused]] void* owner,
                      [[maybe_unused]] const RemapTable& remap) {
        if constexpr (Remappable<V>) JsonCodec<V>::Remap(ValueAt<V>(field, owner), remap);
    }
    static bool IsSet([[maybe_unused]] const FieldInfo& field, [[maybe_unused]] const void* owner) {
        if constexpr (kIsHandle<V>) {
            return ValueAt<V>(field, owner) != nullptr;
        } else {
            return false;
        }
    }
    static constexpr FieldFunctions kFunctions{
        &Write, &Read, &Copy, Remappable<V> ? &Remap : nullptr, kIsHandle<V> ? &IsSet : nullptr};
};

// Reads back an accessor that FieldInfo or OperationInfo keeps as bytes.
template <class F>
F Unpack(const unsigned char* bytes) {
    F f;
    std::memcpy(&f, bytes, sizeof f);
    return f;
}

// The functions of a property read and written through the accessors Get and Set of Owner.
template <class Owner, class Get, class Set>
struct PropertyField {
    using V = std::remove_cvref_t<std::invoke_result_t<Get, const Owner&>>;
    static Get Getter(const FieldInfo& field) { return Unpack<Get>(field.accessors); }
    static Set Setter(const FieldInfo& field) { return Unpack<Set>(field.accessors + sizeof(Get)); }
    static void Write(const FieldInfo& field, JsonWriter& out, const void* owner) {
        JsonCodec<V>::Write(out, std::invoke(Getter(field), Self<Owner>(owner)));
    }
    static void Read(const FieldInfo& field, const nlohmann::json& in, void* owner,
                     ReadContext& context) {
        V value = std::invoke(Getter(field), Self<Owner>(owner));
        const std::size_t faults = context.Errors().size();
        JsonCodec<V>::Read(in, value, context);
        if (context.Errors().size() == faults) {
            std::invoke(Setter(field), Self<Owner>(owner), std::move(value));
        }
    }
    static void Copy(const FieldInfo& field, void* target, const void* source) {
        std::invoke(Setter(field), Self<Owner>(target),
                    V(std::invoke(Getter(field), Self<Owner>(source))));
    }
    static constexpr FieldFunctions kFunctions{&Write, &Read, &Copy, nullptr, nullptr};
};

// Calls an operation kept in OperationInfo::method: a method of Owner of type Method.
template <class Owner, class Method>
struct OperationCall {
    static void Call(const OperationInfo& operation, Component& target, const Argument& argument) {
        const Method method = Unpack<Method>(operation.method);
        Owner& owner = static_cast<Owner&>(target);
        if constexpr (std::is_invocable_v<Method, Owner&>) {
            (void)argument;
            std::invoke(method, owner);
        } else {
            using A = typename MethodArgument<Method>::Type;
            A value{};
            ArgumentAs(argument, value);
            std::invoke(method, owner, value);
        }
    }
};
}  // namespace detail

/// Collects the description of `Owner`. Field functions receive pointers to the root of the
/// owner's family: Component for components, the record itself for records.
template <class Owner>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class V>
    TypeBuilder& Field(std::string name, V Owner::*member) {
        FieldInfo& field = info_.fields.emplace_back();
        field.name = std::move(name);
        field.functions = &detail::MemberField<V>::kFunctions;
        field.offset = detail::OffsetOf(member);
        return *this;
    }

    /// Marks the reference field described last as one the scene may leave unset.
    TypeBuilder& Optional() {
        info_.fields.back().optional = true;
        return *this;
    }

    /// A field read and written through the owner's accessors, for state whose change must go
    /// through them (an object's active flag, a placement). A faulty value leaves it as it was.
    template <class Get, class Set>
    TypeBuilder& Property(std::string name, Get get, Set set) {
        static_assert(std::is_trivially_copyable_v<Get> && std::is_trivially_copyable_v<Set> &&
                          sizeof(Get) + sizeof(Set) <= FieldInfo::kAccessorBytes,
                      "a property's accessors are member function pointers");
        FieldInfo& field = info_.fields.emplace_back();
        field.name = std::move(name);
        field.functions = &detail::PropertyField<Owner, Get, Set>::kFunctions;
        std::memcpy(field.accessors, &get, sizeof get);
        std::memcpy(field.accessors + sizeof get, &set, sizeof set);
        return *this;
    }

    template <class R>
    TypeBuilder& Operation(std::string name, R (Owner::*method)()) {
        return AddOperation(std::move(name), ArgumentKind::None, method);
    }

    template <class R, class A>
    TypeBuilder& Operation(std::string name, R (Owner::*method)(A)) {
        return AddOperation(std::move(name), detail::ArgumentKindOf<std::remove_cvref_t<A>>(),
                            method);
    }

  private:
    template <class Method>
    TypeBuilder& AddOperation(std::string name, ArgumentKind argument, Method method) {
        static_assert(sizeof(Method) <= OperationInfo::kMethodBytes);
        OperationInfo& operation = info_.operations.emplace_back();
        operation.name = std::move(name);
        operation.argument = argument;
        operation.call = &detail::OperationCall<Owner, Method>::Call;
        std::memcpy(operation.method, &method, sizeof method);
        return *this;
    }

    TypeInfo& info_;
};

template <class Owner, class Base>
TypeInfo BuildType(const char* name) {
    TypeInfo info;
    info.name = name;
    if constexpr (!std::is_same_v<Base, void>) info.base = &Base::StaticType();
    if constexpr (requires(TypeBuilder<Owner> & builder) { Owner::Describe(builder); }) {
        TypeBuilder<Owner> builder(info);
        Owner::Describe(builder);
    }
    if constexpr (std::is_base_of_v<Component, Owner> && !std::is_abstract_v<Owner> &&
                  std::is_default_constructible_v<Owner>) {
        info.create = []() -> std::unique_ptr<Component> { return std::make_unique<Owner>(); };
    }
    return info;
}

/// Writes a record as compact JSON, keys in declaration order.
template <Record R>
std::string ToJson(const R& record) {
    JsonWriter out;
    JsonCodec<R>::Write(out, record);
    return out.Take();
}

/// The same into `out`, which starts over first; a writer kept between calls reuses its storage.
template <Record R>
void ToJson(const R& record, JsonWriter& out) {
    out.Clear();
    JsonCodec<R>::Write(out, record);
}

/// Parses `text` into `record`; returns false with the faults in `errors` (then `record` may be
/// partly read: read into a fresh record and keep it only on success).
template <Record R>
bool FromJson(std::string_view text, R& record, std::vector<std::string>* errors = nullptr,
              const std::string& source = {}) {
    return ReadRecordText(text, R::StaticType(), &record, errors, source);
}

}  // namespace sizeway

/// Defines, in a source file, the reflected type that a header declared with
/// SIZEWAY_DECLARE_COMPONENT or SIZEWAY_DECLARE_RECORD (`Self` may be a nested class's full name).
#define SIZEWAY_DEFINE_TYPE(Self)                                                  \
    const ::sizeway::TypeInfo& Self::StaticType() {                                \
        static const ::sizeway::TypeInfo type =                                    \
            ::sizeway::BuildType<Self, Self::ReflectedBase>(Self::kReflectedName); \
        return type;                                                               \
    }

/// Declares the reflected type of a component class: StaticType(), GetType() and whether it
/// updates (UpdatesEachFrame).
#define SIZEWAY_COMPONENT(Self, Base)                                                    \
    static const ::sizeway::TypeInfo& StaticType() {                                     \
        static const ::sizeway::TypeInfo type = ::sizeway::BuildType<Self, Base>(#Self); \
        return type;                                                                     \
    }                                                                                    \
    const ::sizeway::TypeInfo& GetType() const override {                                \
        return StaticType();                                                             \
    }                                                                                    \
    bool UpdatesEachFrame() const override {                                             \
        return ::sizeway::kHasOwnUpdate<decltype(&Self::Update)>;                        \
    }

/// Declares the reflected type of a plain record.
#define SIZEWAY_RECORD(Self)                                                             \
    static const ::sizeway::TypeInfo& StaticType() {                                     \
        static const ::sizeway::TypeInfo type = ::sizeway::BuildType<Self, void>(#Self); \
        return type;                                                                     \
    }
