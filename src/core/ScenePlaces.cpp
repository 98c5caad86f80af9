/*
 * Keeps two maps from an object's or component's address to the text saying where it was
 * described, and builds message locations from them. Recording the same address again replaces its
 * text.
 */
#include "core/ScenePlaces.h"

#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Transform.h"

namespace sizeway {

void ScenePlaces::RecordObject(const GameObject& object, std::string where) {
    objects_[&object] = std::move(where);
}

void ScenePlaces::RecordFields(const Component& component, std::string where) {
    fields_[&component] = std::move(where);
}

// Climbs from the object to the first recorded ancestor, collecting names on the way: Icon under
// Bar under a recorded "file: /objects/2" gives file: /objects/2 ("Bar/Icon"). With no recorded
// ancestor the quoted path from the root remains.
std::string ScenePlaces::Where(const GameObject& object) const {
    std::string below;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        const GameObject& at = t->GetGameObject();
        if (auto it = objects_.find(&at); it != objects_.end()) {
            return below.empty() ? it->second : it->second + " (\"" + below + "\")";
        }
        below = below.empty() ? at.Name() : at.Name() + "/" + below;
    }
    return "\"" + below + "\"";
}

std::string ScenePlaces::Where(const Component& component, std::string_view field) const {
    if (auto it = fields_.find(&component); it != fields_.end()) {
        return it->second + "/" + std::string(field);
    }
    return Where(component.GetGameObject()) + ": " + component.GetType().name + "." +
           std::string(field);
}

}  // namespace sizeway
