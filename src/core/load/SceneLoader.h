#pragma once

// Builds a scene from a scene description (JSON; the form is written up in docs/scene-format.md).
// Loading is table driven: the registry maps a component's type name to its factory, and the
// type's field table reads each field. Every fault is reported with the source, the JSON path and
// what was expected; loading goes on so that one run lists every fault, and bad data never
// crashes. A failed load leaves the scene in an unspecified state: throw it away.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/object/TypeInfo.h"

namespace sizeway {

class Scene;
class ScenePlaces;

/// The largest scene file that is read: 16 MB, some fifty times the shipped scene. A larger
/// file, or a stream that delivers more (/dev/zero), is refused before it fills the memory.
constexpr std::size_t kMaxSceneFileBytes = std::size_t{16} << 20;

/// The most objects a scene description may build, its templates' objects and every copy an
/// instance makes included. Instances of templates that hold instances multiply: a few kilobytes
/// can describe more objects than memory holds, so each copy is counted before it is made.
constexpr std::size_t kMaxSceneObjects = 100000;

/// The largest magnitude a float field of a scene takes, in the document and through `--set`. A
/// float holds up to 3.4e38, but the game multiplies and adds its fields (a speed times a ratio
/// times a scale, a distance over a share): values near that range overflow to infinity, then to
/// not-a-number, and a race never ends. Within this bound a product of four fields stays finite.
constexpr double kMaxSceneFloat = 1e9;

/// The whole scene file at `path` (any kind of file: a scene may arrive through a pipe), at most
/// kMaxSceneFileBytes; nothing, with one line naming the path and the reason in `error`, when it
/// cannot be read or is larger.
std::optional<std::string> ReadSceneFile(const std::filesystem::path& path,
                                         std::string* error = nullptr);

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
