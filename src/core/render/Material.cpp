/*
 * Describes materials for reflection, looks up their named floats and reads and writes shared
 * materials as JSON. Parameters sit in a plain list searched from the front, so when a name occurs
 * twice, SetFloat, GetFloat and HasFloat agree on the first entry. The shared_ptr codec handles
 * null itself and leaves the rest to the record codec.
 */
#include "core/render/Material.h"

#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(Material)

void Material::Describe(TypeBuilder<Material>& type) {
    type.Field("name", &Material::name);
    type.Field("color", &Material::color);
    type.Field("floats", &Material::floats);
}

SIZEWAY_DEFINE_TYPE(Material::NamedFloat)

void Material::NamedFloat::Describe(TypeBuilder<NamedFloat>& type) {
    type.Field("name", &NamedFloat::name);
    type.Field("value", &NamedFloat::value);
}

void Material::SetFloat(const std::string& parameter, float value) {
    for (NamedFloat& f : floats) {
        if (f.name == parameter) {
            f.value = value;
            return;
        }
    }
    // Reached only when no entry has this name, so setting a value never adds a duplicate.
    floats.push_back({parameter, value});
}

float Material::GetFloat(const std::string& parameter, float fallback) const {
    for (const NamedFloat& f : floats) {
        if (f.name == parameter) return f.value;
    }
    return fallback;
}

bool Material::HasFloat(const std::string& parameter) const {
    for (const NamedFloat& f : floats) {
        if (f.name == parameter) return true;
    }
    return false;
}

void JsonCodec<std::shared_ptr<Material>>::Write(JsonWriter& out,
                                                 const std::shared_ptr<Material>& value) {
    if (!value) return out.Null();
    JsonCodec<Material>::Write(out, *value);
}

// A null in the document clears the pointer. Otherwise a new Material is filled and swapped in, so
// other holders of the old one see no change, and fields start from a new material's defaults
// instead of the old values.
void JsonCodec<std::shared_ptr<Material>>::Read(const nlohmann::json& in,
                                                std::shared_ptr<Material>& value,
                                                ReadContext& context) {
    if (IsJsonNull(in)) {
        value = nullptr;
        return;
    }
    auto read = std::make_shared<Material>();
    JsonCodec<Material>::Read(in, *read, context);
    value = std::move(read);
}

}  // namespace sizeway
