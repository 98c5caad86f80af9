#pragma once

// Run-time descriptions of reflected types: the fields a record or component exposes (in
// declaration order) and the operations that can be called by name. One description serves the
// save records, the scene loader, Instantiate's copy and the scene's event bindings.

#include <cstddef>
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

/// Maps the objects of a tree being copied to their copies. Filled while the tree is copied,
/// sealed once, then looked up by every reference of the copy: a sorted list rather than a hash
/// map, so that a table kept between copies allocates nothing once it has grown.
class RemapTable {
  public:
    /// Notes that `original` is copied as `copy` (before Seal).
    void Add(const Object* original, Object* copy) { pairs_.push_back({original, copy}); }
    /// Makes the table ready for Find, once every pair is in.
    void Seal();
    /// The copy of `original`, or nullptr when it is not in the copied tree.
    Object* Find(const Object* original) const;
    /// Empties the table, keeping its storage.
    void Clear() { pairs_.clear(); }
    std::size_t Size() const { return pairs_.size(); }

  private:
    std::vector<std::pair<const Object*, Object*>> pairs_;
};

/// A constant argument of a scene event binding or a value passed on by a channel.
using Argument = std::variant<std::monostate, bool, int, float, std::string>;

enum class ArgumentKind { None, Bool, Int, Float, String };

struct FieldInfo;

/// What one kind of field does with its value; one table for every field of the same value type
/// (or, for a property, of the same accessors). `owner` points at the root of the owner's
/// family: the Component for components, the record itself for records.
struct FieldFunctions {
    void (*write)(const FieldInfo& field, JsonWriter& out, const void* owner);
    void (*read)(const FieldInfo& field, const nlohmann::json& in, void* owner, ReadContext& c);
    void (*copy)(const FieldInfo& field, void* target, const void* source);
    /// Null for values that hold no references.
    void (*remap)(const FieldInfo& field, void* owner, const RemapTable& remap);
    /// Null for every field but a reference.
    bool (*isSet)(const FieldInfo& field, const void* owner);
};

/// One described field: its name, where its value is, and its value type's functions.
struct FieldInfo {
    /// Room for a property's getter and setter (two member function pointers).
    static constexpr std::size_t kAccessorBytes = 4 * sizeof(void*);

    std::string name;
    const FieldFunctions* functions = nullptr;
    /// For a field held as a member: its distance in bytes from the owner's root.
    std::ptrdiff_t offset = 0;
    /// For a property: the owner's accessors, kept as bytes and read back by `functions`.
    alignas(void*) unsigned char accessors[kAccessorBytes] = {};
    /// A reference the scene may leave unset (TypeBuilder::Optional); every other is required.
    bool optional = false;

    /// Writes the field's value of `owner` as one JSON value.
    void Write(JsonWriter& out, const void* owner) const { functions->write(*this, out, owner); }
    /// Reads the field of `owner` from JSON; faults go to the context, the field keeps its value.
    void Read(const nlohmann::json& in, void* owner, ReadContext& context) const {
        functions->read(*this, in, owner, context);
    }
    /// Copies the field from `source` to `target` (both of the owning type).
    void Copy(void* target, const void* source) const { functions->copy(*this, target, source); }
    /// True when the value may hold references into a copied tree.
    bool Remaps() const { return functions->remap != nullptr; }
    /// Points references that lead into a copied tree at the copies (when Remaps()).
    void Remap(void* owner, const RemapTable& remap) const {
        functions->remap(*this, owner, remap);
    }
    /// True for a reference field.
    bool IsReference() const { return functions->isSet != nullptr; }
    /// For a reference field: true when `owner`'s reference leads to a live target.
    bool IsSet(const void* owner) const { return functions->isSet(*this, owner); }
};

struct OperationInfo {
    /// Room for the operation's method (a member function pointer).
    static constexpr std::size_t kMethodBytes = 2 * sizeof(void*);

    std::string name;
    ArgumentKind argument = ArgumentKind::None;
    /// Calls `method` on `target` with `argument`; one function for every operation of the same
    /// signature.
    void (*call)(const OperationInfo& operation, Component& target,
                 const Argument& argument) = nullptr;
    /// The owner's method, kept as bytes and read back by `call`.
    alignas(void*) unsigned char method[kMethodBytes] = {};

    /// Calls the operation on `target` (a component of the owning type).
    void Invoke(Component& target, const Argument& argument) const {
        call(*this, target, argument);
    }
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
    /// Makes a default component of this type; null for records and abstract types.
    std::unique_ptr<Component> (*create)() = nullptr;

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
