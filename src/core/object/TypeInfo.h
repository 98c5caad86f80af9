#pragma once

// Run-time descriptions of reflected types: the fields a record or component exposes (in
// declaration order) and the operations that can be called by name. One description serves the
// save records, the scene loader, Instantiate's copy and the scene's event bindings.

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace sizeway {

class Component;
class JsonWriter;
class ReadContext;
class Object;

/// Maps original objects to their copies while a template tree is instantiated.
using RemapTable = std::unordered_map<const Object*, Object*>;

/// A constant argument of a scene event binding or a value passed on by a channel.
using Argument = std::variant<std::monostate, bool, int, float, std::string>;

enum class ArgumentKind { None, Bool, Int, Float, String };

struct FieldInfo {
    std::string name;
    /// Writes the field's value of `owner` as one JSON value.
    std::function<void(JsonWriter&, const void* owner)> write;
    /// Reads the field of `owner` from JSON; faults go to the context, the field keeps its value.
    std::function<void(const nlohmann::json&, void* owner, ReadContext&)> read;
    /// Copies the field from `source` to `target` (both of the owning type).
    std::function<void(void* target, const void* source)> copy;
    /// Points references that lead into a copied tree at the copies; empty for plain values.
    std::function<void(void* owner, const RemapTable&)> remap;
    /// For a reference field: true when `owner`'s reference leads to a live target; empty for
    /// every other field.
    std::function<bool(const void* owner)> isSet;
    /// A reference the scene may leave unset (TypeBuilder::Optional); every other is required.
    bool optional = false;
};

struct OperationInfo {
    std::string name;
    ArgumentKind argument = ArgumentKind::None;
    /// Calls the operation on `target` (a component of the owning type).
    std::function<void(Component& target, const Argument&)> invoke;
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> members;

    const std::string* NameOf(int value) const;
    const int* ValueOf(std::string_view memberName) const;
};

class TypeInfo {
  public:
    std::string name;
    /// The reflected base type, or nullptr.
    const TypeInfo* base = nullptr;
    /// Fields declared by this type itself, in declaration order (base fields come first in
    /// ForEachField).
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    /// Makes a default component of this type; empty for records and abstract types.
    std::function<std::unique_ptr<Component>()> create;

    /// Calls `visit(const FieldInfo&)` for every field, base type first. A template, not a
    /// std::function: loading and copying a scene visit fields hundreds of thousands of times.
    template <class Visit>
    void ForEachField(Visit&& visit) const {
        if (base) base->ForEachField(visit);
        for (const FieldInfo& field : fields) visit(field);
    }
    /// The field named `fieldName` here or in a base type.
    const FieldInfo* FindField(std::string_view fieldName) const;
    /// The operation named `operationName` here or in a base type.
    const OperationInfo* FindOperation(std::string_view operationName) const;
    /// True when this type is `other` or derives from it.
    bool IsA(const TypeInfo& other) const;
    /// The required reference fields of `owner` that are unset or lead to a destroyed target,
    /// in ForEachField order.
    std::vector<std::string> MissingReferences(const void* owner) const;
};

/// The component types a scene may name, by type name.
class TypeRegistry {
  public:
    void Add(const TypeInfo& type);
    const TypeInfo* Find(std::string_view typeName) const;
    const std::vector<const TypeInfo*>& All() const { return ordered_; }

  private:
    std::unordered_map<std::string, const TypeInfo*> byName_;
    std::vector<const TypeInfo*> ordered_;
};

}  // namespace sizeway
