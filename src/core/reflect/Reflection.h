#pragma once

// Describing a type's fields and operations once, and the JSON codecs that read and write them.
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
// uses the declaring macros of core/reflect/ReflectionFwd.h there and is described in its source file.
// An enumeration is described by an overload in its namespace, found by argument-dependent
// lookup (core/reflect/EnumList.h defines an enumeration and this overload from one list):
//     inline const EnumInfo& DescribeEnum(FileFormat*) {
//         static const EnumInfo info{"FileFormat", {{"Text", 0}, {"Binary", 1}, {"Prefs", 2}}};
//         return info;
//     }
//
// Field values in JSON: numbers, booleans, strings; enumerations by member name (or number);
// vectors as [x, y, z]; colours as [r, g, b, a]; records as objects (missing keys keep their
// defaults, unknown keys are ignored); lists as arrays; references as a path string or null
// (see docs/scene-format.md); event channels as arrays of bindings.
//
// A reference field (a Handle) is one the scene must set unless its description marks it
// Optional(); TypeInfo::MissingReferences names the required ones left unset, so a component
// checks its references from its description instead of a second list.

#include <concepts>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "core/object/Component.h"
#include "core/reflect/EnumList.h"
#include "core/object/EventChannel.h"
#include "core/object/GameObject.h"
#include "core/object/Handle.h"
#include "core/base/Json.h"
#include "core/base/Math.h"
#include "core/reflect/ReadContext.h"
#include "core/reflect/ReflectionFwd.h"
#include "core/object/TypeInfo.h"

namespace sizeway {

template <class V>
struct JsonCodec;

template <class T>
concept Record = requires {
    { T::StaticType() } -> std::same_as<const TypeInfo&>;
}
&&!std::is_base_of_v<Component, T>;

template <class T>
concept DescribedEnum = std::is_enum_v<T> && requires(T* tag) {
    { DescribeEnum(tag) } -> std::same_as<const EnumInfo&>;
};

// --- Plain values ---

template <>
struct JsonCodec<bool> {
    static void Write(JsonWriter& out, bool value) { out.Bool(value); }
    static void Read(const nlohmann::json& in, bool& value, ReadContext& context) {
        if (!in.is_boolean())
            return context.Error("expected true or false, got " + DescribeJson(in));
        value = in.get<bool>();
    }
};

template <>
struct JsonCodec<int> {
    static void Write(JsonWriter& out, int value) { out.Int(value); }
    static void Read(const nlohmann::json& in, int& value, ReadContext& context);
};

template <>
struct JsonCodec<float> {
    static void Write(JsonWriter& out, float value) { out.Float(value); }
    static void Read(const nlohmann::json& in, float& value, ReadContext& context);
};

template <>
struct JsonCodec<std::string> {
    static void Write(JsonWriter& out, const std::string& value) { out.String(value); }
    static void Read(const nlohmann::json& in, std::string& value, ReadContext& context) {
        if (!in.is_string()) return context.Error("expected a string, got " + DescribeJson(in));
        value = in.get<std::string>();
    }
};

/// Reads a JSON array of exactly `count` numbers into `values`.
void ReadFloats(const nlohmann::json& in, float* values, int count, ReadContext& context);

template <>
struct JsonCodec<Vector2> {
    static void Write(JsonWriter& out, Vector2 v);
    static void Read(const nlohmann::json& in, Vector2& v, ReadContext& c) {
        ReadFloats(in, &v.x, 2, c);
    }
};

template <>
struct JsonCodec<Vector3> {
    static void Write(JsonWriter& out, Vector3 v);
    static void Read(const nlohmann::json& in, Vector3& v, ReadContext& c) {
        ReadFloats(in, &v.x, 3, c);
    }
};

template <>
struct JsonCodec<Quaternion> {
    static void Write(JsonWriter& out, Quaternion q);
    /// [x, y, z, w], or {"euler": [x, y, z]} in degrees.
    static void Read(const nlohmann::json& in, Quaternion& q, ReadContext& c);
};

template <>
struct JsonCodec<Color> {
    static void Write(JsonWriter& out, Color v);
    /// [r, g, b, a], [r, g, b], or "#rrggbb" / "#rrggbbaa".
    static void Read(const nlohmann::json& in, Color& v, ReadContext& c);
};

/// Reads an enumeration member by name or number; `info` names the members for messages.
void ReadEnumValue(const nlohmann::json& in, int& value, const EnumInfo& info, ReadContext& c);

template <DescribedEnum E>
struct JsonCodec<E> {
    static void Write(JsonWriter& out, E value) { out.Int(static_cast<int>(value)); }
    static void Read(const nlohmann::json& in, E& value, ReadContext& context) {
        int raw = static_cast<int>(value);
        ReadEnumValue(in, raw, DescribeEnum(static_cast<E*>(nullptr)), context);
        value = static_cast<E>(raw);
    }
};

// --- Records and lists ---

/// Writes every field of a record (`owner` points at the record) as a JSON object.
void WriteFields(JsonWriter& out, const TypeInfo& type, const void* owner);
/// Reads the fields of a record from a JSON object; unknown keys are ignored.
void ReadFields(const nlohmann::json& in, const TypeInfo& type, void* owner, ReadContext& context);

template <Record R>
struct JsonCodec<R> {
    static void Write(JsonWriter& out, const R& value) {
        WriteFields(out, R::StaticType(), &value);
    }
    static void Read(const nlohmann::json& in, R& value, ReadContext& context) {
        ReadFields(in, R::StaticType(), &value, context);
    }
    static void Remap(R& value, const RemapTable& remap) {
        R::StaticType().ForEachField([&](const FieldInfo& field) {
            if (field.remap) field.remap(&value, remap);
        });
    }
};

template <class T>
concept Remappable = requires(T& value, const RemapTable& remap) {
    JsonCodec<T>::Remap(value, remap);
};

template <class V>
struct JsonCodec<std::vector<V>> {
    static void Write(JsonWriter& out, const std::vector<V>& values) {
        out.BeginArray();
        for (const V& value : values) JsonCodec<V>::Write(out, value);
        out.EndArray();
    }
    static void Read(const nlohmann::json& in, std::vector<V>& values, ReadContext& context) {
        if (!in.is_array()) return context.Error("expected an array, got " + DescribeJson(in));
        // Sized once before reading, so references to elements stay valid until resolved.
        values.assign(in.size(), V{});
        for (std::size_t i = 0; i < in.size(); ++i) {
            PathScope scope(context, i);
            JsonCodec<V>::Read(in[i], values[i], context);
        }
    }
    static void Remap(std::vector<V>& values, const RemapTable& remap) requires Remappable<V> {
        for (V& value : values) JsonCodec<V>::Remap(value, remap);
    }
};

// --- References ---

/// Writes a reference as the target's path from the scene root (or null).
void WriteReference(JsonWriter& out, const Object* target);
/// Remaps one reference target.
Object* RemapTarget(Object* target, const RemapTable& remap);

template <class T>
struct JsonCodec<Handle<T>> {
    static void Write(JsonWriter& out, const Handle<T>& value) { WriteReference(out, value.Get()); }
    static void Read(const nlohmann::json& in, Handle<T>& value, ReadContext& context) {
        if (in.is_null()) {
            value = nullptr;
            return;
        }
        if (!context.resolver) return context.Error("references can only be read in a scene");
        ReferenceRequest request;
        request.where = context.Where();
        request.value = in;
        request.wantsObject = std::is_same_v<T, GameObject>;
        if constexpr (std::is_same_v<T, GameObject>) {
            request.expected = "game object";
            request.findOn = [](GameObject& object) -> Object* { return &object; };
        } else {
            request.expected = TypeNameOf() + " component";
            request.findOn = [](GameObject& object) -> Object* { return object.GetComponent<T>(); };
        }
        request.accepts = [](Object* candidate) { return dynamic_cast<T*>(candidate) != nullptr; };
        request.assign = [&value](Object* target) { value = Handle<T>(dynamic_cast<T*>(target)); };
        context.resolver->Request(std::move(request));
    }
    static void Remap(Handle<T>& value, const RemapTable& remap) {
        if (Object* target = RemapTarget(value.Get(), remap)) {
            value = Handle<T>(static_cast<T*>(target));
        }
    }
    static std::string TypeNameOf() {
        if constexpr (requires { T::StaticType(); })
            return T::StaticType().name;
        else
            return "matching";
    }
};

// --- Event channels ---

/// Reads one channel's scene bindings and hands each to the resolver.
void ReadBindings(const nlohmann::json& in, ArgumentKind passed, ReadContext& context,
                  const std::function<void(Component*, const OperationInfo*, Argument, bool)>& add);

template <class... Args>
struct JsonCodec<EventChannel<Args...>> {
    static void Write(JsonWriter& out, const EventChannel<Args...>& channel) {
        out.Int(static_cast<int64_t>(channel.SceneListenerCount()));
    }
    static void Read(const nlohmann::json& in, EventChannel<Args...>& channel, ReadContext& c) {
        ReadBindings(in, EventChannel<Args...>::PassedArgumentKind(), c,
                     [&channel](Component* target, const OperationInfo* operation,
                                Argument constant, bool pass) {
                         channel.AddSceneListener(target, operation, std::move(constant), pass);
                     });
    }
    static void Remap(EventChannel<Args...>& channel, const RemapTable& remap) {
        channel.Remap(remap);
    }
};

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
}  // namespace detail

/// Collects the description of `Owner`. Field functions receive pointers to the root of the
/// owner's family: Component for components, the record itself for records.
template <class Owner>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class V>
    TypeBuilder& Field(std::string name, V Owner::*member) {
        FieldInfo field;
        field.name = std::move(name);
        field.write = [member](JsonWriter& out, const void* owner) {
            JsonCodec<V>::Write(out, Self(owner).*member);
        };
        field.read = [member](const nlohmann::json& in, void* owner, ReadContext& context) {
            JsonCodec<V>::Read(in, Self(owner).*member, context);
        };
        field.copy = [member](void* target, const void* source) {
            Self(target).*member = Self(source).*member;
        };
        if constexpr (Remappable<V>) {
            field.remap = [member](void* owner, const RemapTable& remap) {
                JsonCodec<V>::Remap(Self(owner).*member, remap);
            };
        }
        if constexpr (detail::kIsHandle<V>) {
            field.isSet = [member](const void* owner) { return (Self(owner).*member) != nullptr; };
        }
        info_.fields.push_back(std::move(field));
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
        using V = std::remove_cvref_t<std::invoke_result_t<Get, const Owner&>>;
        FieldInfo field;
        field.name = std::move(name);
        field.write = [get](JsonWriter& out, const void* owner) {
            JsonCodec<V>::Write(out, std::invoke(get, Self(owner)));
        };
        field.read = [get, set](const nlohmann::json& in, void* owner, ReadContext& context) {
            V value = std::invoke(get, Self(owner));
            const std::size_t faults = context.Errors().size();
            JsonCodec<V>::Read(in, value, context);
            if (context.Errors().size() == faults) std::invoke(set, Self(owner), std::move(value));
        };
        field.copy = [get, set](void* target, const void* source) {
            std::invoke(set, Self(target), V(std::invoke(get, Self(source))));
        };
        info_.fields.push_back(std::move(field));
        return *this;
    }

    template <class R>
    TypeBuilder& Operation(std::string name, R (Owner::*method)()) {
        info_.operations.push_back(
            {std::move(name), ArgumentKind::None, [method](Component& target, const Argument&) {
                 (static_cast<Owner&>(target).*method)();
             }});
        return *this;
    }

    template <class R, class A>
    TypeBuilder& Operation(std::string name, R (Owner::*method)(A)) {
        using V = std::remove_cvref_t<A>;
        info_.operations.push_back({std::move(name), detail::ArgumentKindOf<V>(),
                                    [method](Component& target, const Argument& argument) {
                                        V value{};
                                        detail::ArgumentAs(argument, value);
                                        (static_cast<Owner&>(target).*method)(value);
                                    }});
        return *this;
    }

  private:
    static Owner& Self(void* p) {
        if constexpr (std::is_base_of_v<Component, Owner>) {
            return static_cast<Owner&>(*static_cast<Component*>(p));
        } else {
            return *static_cast<Owner*>(p);
        }
    }
    static const Owner& Self(const void* p) {
        if constexpr (std::is_base_of_v<Component, Owner>) {
            return static_cast<const Owner&>(*static_cast<const Component*>(p));
        } else {
            return *static_cast<const Owner*>(p);
        }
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
    ReadContext context(source);
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    std::optional<JsonLapse> lapse;
    if (parsed.is_discarded()) {
        context.Error("the text is not valid JSON");
    } else if (lapse = FindJsonLapse(text); lapse) {
        const std::string prefix = source.empty() ? std::string() : source + ": ";
        context.ErrorAt(lapse->path.empty() ? context.Where() : prefix + lapse->path,
                        lapse->message);
    } else if (!parsed.is_object()) {
        context.Error("expected an object, got " + DescribeJson(parsed));
    } else {
        JsonCodec<R>::Read(parsed, record, context);
    }
    if (errors) *errors = context.Errors();
    return context.Ok();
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
