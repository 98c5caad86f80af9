/*
 * Looks up entries in run-time type descriptions and in the table that leads from originals to
 * their copies. RemapTable has to be filled, then sealed, then searched, because Find relies on
 * the order Seal leaves. Type lookups climb the `base` links from the derived type upwards.
 */
#include "core/object/TypeInfo.h"

#include <algorithm>
#include <functional>

namespace sizeway {

void RemapTable::Seal() {
    // std::less orders pointers to unrelated objects consistently, which a plain < does not
    // promise; Find has to compare the same way.
    std::sort(pairs_.begin(), pairs_.end(), [](const auto& a, const auto& b) {
        return std::less<const Object*>()(a.first, b.first);
    });
}

Object* RemapTable::Find(const Object* original) const {
    if (!original) return nullptr;
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), original,
                               [](const auto& pair, const Object* key) {
                                   return std::less<const Object*>()(pair.first, key);
                               });
    return it != pairs_.end() && it->first == original ? it->second : nullptr;
}

const std::string* EnumInfo::NameOf(int value) const {
    for (const auto& [memberName, memberValue] : members) {
        // The result points into `members`, so it is valid only while that list is unchanged.
        if (memberValue == value) return &memberName;
    }
    return nullptr;
}

const int* EnumInfo::ValueOf(std::string_view memberName) const {
    for (const auto& [name, value] : members) {
        if (name == memberName) return &value;
    }
    return nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const TypeInfo* type = this; type; type = type->base) {
        for (const FieldInfo& field : type->fields) {
            // A field declared here hides one of the same name in a base type.
            if (field.name == fieldName) return &field;
        }
    }
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operationName) const {
    for (const TypeInfo* type = this; type; type = type->base) {
        for (const OperationInfo& operation : type->operations) {
            if (operation.name == operationName) return &operation;
        }
    }
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* type = this; type; type = type->base) {
        if (type == &other) return true;
    }
    return false;
}

std::vector<std::string> TypeInfo::MissingReferences(const void* owner) const {
    std::vector<std::string> missing;
    ForEachField([&](const FieldInfo& field) {
        // IsReference has to be tested first: IsSet calls through a pointer that is null for other
        // fields.
        if (field.IsReference() && !field.optional && !field.IsSet(owner)) {
            missing.push_back(field.name);
        }
    });
    return missing;
}

void TypeRegistry::Add(const TypeInfo& type) {
    // A second type under a taken name is ignored in both containers. Only the address is stored,
    // so `type` must outlive its use here.
    if (byName_.emplace(type.name, &type).second) ordered_.push_back(&type);
}

const TypeInfo* TypeRegistry::Find(std::string_view typeName) const {
    auto it = byName_.find(std::string(typeName));
    return it == byName_.end() ? nullptr : it->second;
}

}  // namespace sizeway
