#pragma once

// A surface description: a name, a colour and named float parameters (for the renderer's shader
// inputs). Renderers hold materials by shared pointer: copies of a template share its material
// until one asks for an own instance (MeshRenderer::material).
//
// In a scene a material is written inline: {"name": "Road", "color": [1, 1, 1, 1],
// "floats": [{"name": "_Glossiness", "value": 0.5}]}.

#include <memory>
#include <string>
#include <vector>

#include "core/base/Math.h"
#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

class Material {
  public:
    SIZEWAY_DECLARE_RECORD(Material)

    /// One named float parameter.
    struct NamedFloat {
        SIZEWAY_DECLARE_RECORD(NamedFloat)
        std::string name;
        float value = 0;
        static void Describe(TypeBuilder<NamedFloat>& type);
    };

    std::string name;
    Color color;
    std::vector<NamedFloat> floats;

    /// Sets parameter `parameter`, adding it when missing.
    void SetFloat(const std::string& parameter, float value);
    /// The value of `parameter`, or `fallback` when the material has none.
    float GetFloat(const std::string& parameter, float fallback = 0) const;
    bool HasFloat(const std::string& parameter) const;

    static void Describe(TypeBuilder<Material>& type);
};

/// A shared material in a scene: written inline, or null for none.
template <>
struct JsonCodec<std::shared_ptr<Material>> {
    static void Write(JsonWriter& out, const std::shared_ptr<Material>& value);
    static void Read(const nlohmann::json& in, std::shared_ptr<Material>& value,
                     ReadContext& context);
};

}  // namespace sizeway
