/*
 * Keeps a material's parameters as a list of named floats searched from the front. SetFloat
 * overwrites a match before it would append, so it never adds a second entry for a name.
 */
#include "core/Material.h"

namespace sizeway {

void Material::SetFloat(const std::string& parameter, float value) {
    for (NamedFloat& f : floats) {
        if (f.name == parameter) {
            f.value = value;
            return;
        }
    }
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

}  // namespace sizeway
