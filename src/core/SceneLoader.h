#pragma once

// Builds a scene from a scene description (JSON; the form is written up in docs/scene-format.md).
// Loading is table driven: the registry maps a component's type name to its factory, and the
// type's field table reads each field. Every fault is reported with the source, the JSON path and
// what was expected; loading goes on so that one run lists every fault, and bad data never
// crashes. A failed load leaves the scene in an unspecified state: throw it away.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/TypeInfo.h"

namespace sizeway {

class Scene;
class ScenePlaces;

/// Whether a loaded scene starts: Wake runs Awake on every active object (a game run); Check
/// leaves every component unstarted (validation and tools; Scene::EndBuild wakes them later).
enum class LoadMode { Wake, Check };

class SceneLoader {
  public:
    explicit SceneLoader(const TypeRegistry& types) : types_(types) {}

    /// Loads the document at `path` into `scene`; false with `errors` filled on any fault. When
    /// `places` is given it learns where each object and component was described.
    bool LoadFile(Scene& scene, const std::filesystem::path& path, std::vector<std::string>& errors,
                  LoadMode mode = LoadMode::Wake, ScenePlaces* places = nullptr) const;
    /// Loads a document held in memory; `source` names it in messages.
    bool LoadText(Scene& scene, std::string_view text, const std::string& source,
                  std::vector<std::string>& errors, LoadMode mode = LoadMode::Wake,
                  ScenePlaces* places = nullptr) const;

    /// Applies one designer override "NAME.FIELD=VALUE" to a loaded scene. NAME is a scene
    /// object's name (the first of its components that has FIELD) or a component type that
    /// occurs once; VALUE is JSON, or a bare word taken as a string or enumeration member.
    bool ApplyOverride(Scene& scene, std::string_view assignment, std::string& error) const;

  private:
    const TypeRegistry& types_;
};

}  // namespace sizeway
