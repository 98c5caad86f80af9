#pragma once

// Where each object and component of a loaded scene was described in its file. Checks made after
// loading (the game's content check) use it so that their messages point at the place in the
// file, as the loader's own messages do. It knows the objects by address, so it describes the
// scene as loaded: ask it before objects are made or destroyed.

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace sizeway {

class Component;
class GameObject;

class ScenePlaces {
  public:
    /// Names the described file ("assets/scene.json"), for findings about the scene as a whole.
    void SetSource(std::string source) { source_ = std::move(source); }
    /// The file named by SetSource; empty until then.
    const std::string& Source() const { return source_; }
    /// Notes that `object` was described at `where` ("file: /objects/2").
    void RecordObject(const GameObject& object, std::string where);
    /// Notes that the fields of `component` are described at `where`
    /// ("file: /objects/2/components/0/fields", or an instance's "file: /objects/3/fields/Type").
    void RecordFields(const Component& component, std::string where);

    /// The place of `object`: its own, or, for a part copied from a template, the place of the
    /// nearest described ancestor followed by the object's path in the hierarchy.
    std::string Where(const GameObject& object) const;
    /// The place of `field` of `component` (a JSON path below the fields, "levels/3"): inside the
    /// component's fields when they were described, else the object's place naming the field.
    std::string Where(const Component& component, std::string_view field) const;

  private:
    std::string source_;
    std::unordered_map<const void*, std::string> objects_;
    std::unordered_map<const void*, std::string> fields_;
};

}  // namespace sizeway
