#pragma once

// Where each object and component of a loaded scene was described in its file. Checks made after
// loading (the game's content check) use it so that their messages point at the place in the
// file, as the loader's own messages do. It knows the objects by address, so it describes the
// scene as loaded: ask it before objects are made or destroyed.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sizeway {

class Component;
class GameObject;
class ReadContext;

class ScenePlaces {
  public:
    /// Names the described file ("assets/scene.json"), for findings about the scene as a whole.
    void SetSource(std::string source) { source_ = std::move(source); }
    /// The file named by SetSource; empty until then.
    const std::string& Source() const { return source_; }
    /// Notes that `object` is described at the reader's place (ReadContext::Where, "file:
    /// /objects/2"); a later note for the same object replaces it.
    void RecordObject(const GameObject& object, const ReadContext& where);
    /// Notes that the fields of `component` are described at the reader's place
    /// ("file: /objects/2/components/0/fields", or an instance's "file: /objects/3/fields/Type").
    void RecordFields(const Component& component, const ReadContext& where);

    /// The place of `object`: its own, or, for a part copied from a template, the place of the
    /// nearest described ancestor followed by the object's path in the hierarchy.
    std::string Where(const GameObject& object) const;
    /// The place of `field` of `component` (a JSON path below the fields, "levels/3"): inside the
    /// component's fields when they were described, else the object's place naming the field.
    std::string Where(const Component& component, std::string_view field) const;

  private:
    // A loaded scene notes thousands of places and asks for a few: the notes are kept in one
    // text, in the order they came, and sorted for looking up at the first question.
    struct Note {
        const void* owner;
        std::size_t begin;
        std::size_t size;
    };
    struct Notes {
        mutable std::vector<Note> list;
        mutable bool sorted = true;
    };
    void Record(Notes& notes, const void* owner, const ReadContext& where);
    // The latest note of `owner`, or nullptr.
    const Note* Find(const Notes& notes, const void* owner) const;
    std::string_view Text(const Note& note) const { return {text_.data() + note.begin, note.size}; }

    std::string source_;
    std::string text_;
    Notes objects_;
    Notes fields_;
};

}  // namespace sizeway
