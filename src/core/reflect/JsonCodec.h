#pragma once

// How each kind of field value is written to and read from JSON. Every codec here is a thin
// template over functions of core/reflect/JsonCodec.cpp, the one place that compiles the JSON
// library for them: a component's source that describes its fields sees only JsonWriter and the
// JSON library's forward declarations.
//
// Field values in JSON: numbers, booleans, strings; enumerations by member name (or number);
// vectors as [x, y, z]; colours as [r, g, b, a]; records as objects (missing keys keep their
// defaults, unknown keys are ignored); lists as arrays; references as a path string or null
// (see docs/scene-format.md); event channels as arrays of bindings.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "core/base/Json.h"
#include "core/base/Math.h"
#include "core/object/Component.h"
#include "core/object/EventChannel.h"
#include "core/object/GameObject.h"
#include "core/object/Handle.h"
#include "core/object/TypeInfo.h"
#include "core/reflect/ReadContext.h"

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
    static void Read(const nlohmann::json& in, bool& value, ReadContext& context);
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
    static void Read(const nlohmann::json& in, std::string& value, ReadContext& context);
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

/// True when `in` is JSON's null.
bool IsJsonNull(const nlohmann::json& in);

// --- Records and lists ---

/// Writes every field of a record (`owner` points at the record) as a JSON object.
void WriteFields(JsonWriter& out, const TypeInfo& type, const void* owner);
/// Reads the fields of a record from a JSON object; unknown keys are ignored.
void ReadFields(const nlohmann::json& in, const TypeInfo& type, void* owner, ReadContext& context);
/// Points the references of a record's fields that lead into a copied tree at the copies.
void RemapFields(const TypeInfo& type, void* owner, const RemapTable& remap);

template <Record R>
struct JsonCodec<R> {
    static void Write(JsonWriter& out, const R& value) {
        WriteFields(out, R::StaticType(), &value);
    }
    static void Read(const nlohmann::json& in, R& value, ReadContext& context) {
        ReadFields(in, R::StaticType(), &value, context);
    }
    static void Remap(R& value, const RemapTable& remap) {
        RemapFields(R::StaticType(), &value, remap);
    }
};

template <class T>
concept Remappable = requires(T& value, const RemapTable& remap) {
    JsonCodec<T>::Remap(value, remap);
};

/// Reads a JSON array into a list: `resize(list, n)` gives it n default elements first, then
/// `readElement` reads element i of the array into element i of the list.
void ReadList(const nlohmann::json& in, void* list, void (*resize)(void* list, std::size_t count),
              void (*readElement)(const nlohmann::json& in, void* list, std::size_t index,
                                  ReadContext& context),
              ReadContext& context);

template <class V>
struct JsonCodec<std::vector<V>> {
    static void Write(JsonWriter& out, const std::vector<V>& values) {
        out.BeginArray();
        for (const V& value : values) JsonCodec<V>::Write(out, value);
        out.EndArray();
    }
    static void Read(const nlohmann::json& in, std::vector<V>& values, ReadContext& context) {
        ReadList(in, &values, &Resize, &ReadElement, context);
    }
    static void Remap(std::vector<V>& values, const RemapTable& remap) requires Remappable<V> {
        for (V& value : values) JsonCodec<V>::Remap(value, remap);
    }

  private:
    // Sized once before reading, so references to elements stay valid until resolved.
    static void Resize(void* list, std::size_t count) {
        static_cast<std::vector<V>*>(list)->assign(count, V{});
    }
    static void ReadElement(const nlohmann::json& in, void* list, std::size_t index,
                            ReadContext& context) {
        JsonCodec<V>::Read(in, (*static_cast<std::vector<V>*>(list))[index], context);
    }
};

// --- References ---

/// What a reference field wants of the object its path names, and where the target goes.
struct ReferenceSlot {
    /// The wanted component type's name, for messages; nullptr for "matching".
    const std::string* typeName = nullptr;
    /// True for a game object, false for a component.
    bool wantsObject = false;
    /// The component of the wanted type on an object (used when the reference names no type).
    Object* (*findOn)(GameObject& object) = nullptr;
    /// True when `candidate` is of the wanted type.
    bool (*accepts)(Object* candidate) = nullptr;
    /// Stores `target` (nullptr for none) in the handle at `handle`.
    void (*assign)(void* handle, Object* target) = nullptr;
    void* handle = nullptr;
};

/// Reads a reference: null clears it at once, a path is handed to the resolver.
void ReadReference(const nlohmann::json& in, const ReferenceSlot& slot, ReadContext& context);
/// Writes a reference as the target's path from the scene root (or null).
void WriteReference(JsonWriter& out, const Object* target);

template <class T>
struct JsonCodec<Handle<T>> {
    static void Write(JsonWriter& out, const Handle<T>& value) { WriteReference(out, value.Get()); }
    static void Read(const nlohmann::json& in, Handle<T>& value, ReadContext& context) {
        ReferenceSlot slot;
        slot.wantsObject = std::is_same_v<T, GameObject>;
        if constexpr (requires { T::StaticType(); }) slot.typeName = &T::StaticType().name;
        slot.findOn = &FindOn;
        slot.accepts = &Accepts;
        slot.assign = &Assign;
        slot.handle = &value;
        ReadReference(in, slot, context);
    }
    static void Remap(Handle<T>& value, const RemapTable& remap) {
        if (Object* target = remap.Find(value.Get())) value = Handle<T>(static_cast<T*>(target));
    }

  private:
    static Object* FindOn(GameObject& object) {
        if constexpr (std::is_same_v<T, GameObject>) {
            return &object;
        } else {
            return object.GetComponent<T>();
        }
    }
    static bool Accepts(Object* candidate) { return dynamic_cast<T*>(candidate) != nullptr; }
    static void Assign(void* handle, Object* target) {
        *static_cast<Handle<T>*>(handle) = Handle<T>(dynamic_cast<T*>(target));
    }
};

// --- Event channels ---

/// Adds one resolved scene binding to the channel at `channel`.
using AddBinding = void (*)(void* channel, Component* target, const OperationInfo* operation,
                            Argument constant, bool passArgument);

/// Reads one channel's scene bindings and hands each to the resolver.
void ReadBindings(const nlohmann::json& in, ArgumentKind passed, ReadContext& context,
                  void* channel, AddBinding add);

template <class... Args>
struct JsonCodec<EventChannel<Args...>> {
    static void Write(JsonWriter& out, const EventChannel<Args...>& channel) {
        out.Int(static_cast<int64_t>(channel.SceneListenerCount()));
    }
    static void Read(const nlohmann::json& in, EventChannel<Args...>& channel, ReadContext& c) {
        ReadBindings(in, EventChannel<Args...>::PassedArgumentKind(), c, &channel, &Add);
    }
    static void Remap(EventChannel<Args...>& channel, const RemapTable& remap) {
        channel.Remap(remap);
    }

  private:
    static void Add(void* channel, Component* target, const OperationInfo* operation,
                    Argument constant, bool passArgument) {
        static_cast<EventChannel<Args...>*>(channel)->AddSceneListener(
            target, operation, std::move(constant), passArgument);
    }
};

/// Parses `text` as one JSON object and reads it into the record of `type` at `record`; faults
/// go to `errors` (see FromJson).
bool ReadRecordText(std::string_view text, const TypeInfo& type, void* record,
                    std::vector<std::string>* errors, const std::string& source);

}  // namespace sizeway
