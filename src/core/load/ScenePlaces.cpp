/*
 * Remembers, by address, the place text of each object and component it is told of, and turns
 * later questions into locations for messages. Recording only appends to one text and a list; the
 * first lookup after a recording sorts that list, and lookups then search it by halves. An object
 * without a note is described through its nearest noted ancestor, a component without one through
 * its object.
 */
#include "core/load/ScenePlaces.h"

#include <algorithm>

#include "core/object/Component.h"
#include "core/object/GameObject.h"
#include "core/object/Transform.h"
#include "core/reflect/ReadContext.h"

namespace sizeway {

void ScenePlaces::Record(Notes& notes, const void* owner, const ReadContext& where) {
    const std::size_t begin = text_.size();
    where.AppendWhere(text_);
    // An offset stays valid when text_ grows and moves its characters; a pointer into it would
    // not.
    notes.list.push_back({owner, begin, text_.size() - begin});
    notes.sorted = false;
}

void ScenePlaces::RecordObject(const GameObject& object, const ReadContext& where) {
    Record(objects_, &object, where);
}

void ScenePlaces::RecordFields(const Component& component, const ReadContext& where) {
    Record(fields_, &component, where);
}

const ScenePlaces::Note* ScenePlaces::Find(const Notes& notes, const void* owner) const {
    auto byOwner = [](const Note& a, const Note& b) { return a.owner < b.owner; };
    if (!notes.sorted) {
        // Stable: of an owner's notes, the latest stays last.
        std::stable_sort(notes.list.begin(), notes.list.end(), byOwner);
        notes.sorted = true;
    }
    // This lands just past the owner's last note, so the entry before it is the latest one, or
    // belongs to another owner when there is none.
    const auto after =
        std::upper_bound(notes.list.begin(), notes.list.end(), Note{owner, 0, 0}, byOwner);
    if (after == notes.list.begin() || std::prev(after)->owner != owner) return nullptr;
    return &*std::prev(after);
}

std::string ScenePlaces::Where(const GameObject& object) const {
    std::string below;
    // If only the root "Car" is noted, at "file: /objects/3", its descendant Axle/Wheel gives:
    // file: /objects/3 ("Axle/Wheel").
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        const GameObject& at = t->GetGameObject();
        if (const Note* note = Find(objects_, &at)) {
            std::string place(Text(*note));
            return below.empty() ? place : place + " (\"" + below + "\")";
        }
        below = below.empty() ? at.Name() : at.Name() + "/" + below;
    }
    return "\"" + below + "\"";
}

std::string ScenePlaces::Where(const Component& component, std::string_view field) const {
    if (const Note* note = Find(fields_, &component)) {
        std::string place(Text(*note));
        place += '/';
        place += field;
        return place;
    }
    return Where(component.GetGameObject()) + ": " + component.GetType().name + "." +
           std::string(field);
}

}  // namespace sizeway
