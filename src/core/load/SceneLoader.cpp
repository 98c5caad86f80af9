#include "core/load/SceneLoader.h"

#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "core/base/Json.h"
#include "core/io/Storage.h"
#include "core/load/ScenePlaces.h"
#include "core/load/SceneReferences.h"
#include "core/object/Hierarchy.h"
#include "core/object/Scene.h"
#include "core/reflect/Reflection.h"

namespace sizeway {

namespace {

using nlohmann::json;

// Reads object descriptions into the scene.
class Builder {
  public:
    Builder(Scene& scene, const TypeRegistry& types, ReadContext& context, ScenePlaces* places)
        : scene_(scene), types_(types), context_(context), places_(places) {}

    void Object(const json& desc, Transform* parent, bool asTemplate) {
        if (overLimit_) return;
        if (!desc.is_object())
            return context_.Error("expected an object description, got " + DescribeJson(desc));
        if (desc.contains("instance")) return Instance(desc, parent, asTemplate);
        static const char* const kKeys[] = {"name", "components", "children"};
        CheckKeys(desc, kKeys, true);
        if (!Reserve(1)) return Refuse("this object");
        std::string name = ReadName(desc);
        GameObject& object =
            parent ? scene_.CreateObject(name, parent)
                   : (asTemplate ? scene_.CreateTemplate(name) : scene_.CreateObject(name));
        if (places_) places_->RecordObject(object, context_);
        ReadPlacement(desc, object);
        if (auto it = desc.find("components"); it != desc.end()) {
            PathScope scope(context_, "components");
            if (!it->is_array()) {
                context_.Error("expected an array of components, got " + DescribeJson(*it));
            } else {
                for (std::size_t i = 0; i < it->size(); ++i) {
                    PathScope item(context_, i);
                    AddComponent((*it)[i], object);
                }
            }
        }
        Children(desc, object, asTemplate);
    }

  private:
    // Counts `count` more objects against kMaxSceneObjects before they are built; false when
    // they do not fit (then Refuse says so).
    bool Reserve(std::size_t count) {
        if (count > kMaxSceneObjects - built_) return false;
        built_ += count;
        return true;
    }

    // Reports, at the current place, that `what` does not fit in the limit. Nothing more is
    // built: every later description would only add the same fault.
    void Refuse(const std::string& what) {
        overLimit_ = true;
        context_.Error(what + " would take the scene past the " + std::to_string(kMaxSceneObjects) +
                       " objects a scene may build (it has built " + std::to_string(built_) +
                       "); the rest of the document is not read");
    }

    // The objects a copy of `original` builds. A template was built within the limit, so this
    // stays below it; the walk stops past it all the same.
    static std::size_t CountCopy(GameObject& original) {
        const std::size_t stop = kMaxSceneObjects + 1;
        std::size_t count = 0;
        Hierarchy::ForEach(original.GetTransform(), true, [&](GameObject&) {
            return ++count < stop ? WalkStep::Continue : WalkStep::Stop;
        });
        return count;
    }

    // Placement keys are the reflected fields of every object and of its transform.
    static bool IsPlacementKey(std::string_view key) {
        return GameObject::StaticType().FindField(key) || Transform::StaticType().FindField(key);
    }

    template <std::size_t N>
    void CheckKeys(const json& desc, const char* const (&known)[N], bool placement = false) {
        for (const auto& [key, unused] : desc.items()) {
            bool found = placement && IsPlacementKey(key);
            for (const char* k : known) found = found || key == k;
            if (!found) {
                PathScope scope(context_, key);
                context_.Error("unknown key \"" + key + "\"");
            }
        }
    }

    std::string ReadName(const json& desc) {
        std::string name;
        if (auto it = desc.find("name"); it != desc.end()) {
            PathScope scope(context_, "name");
            JsonCodec<std::string>::Read(*it, name, context_);
        }
        return name;
    }

    void ReadPlacement(const json& desc, GameObject& object) {
        ReadPresentFields(desc, GameObject::StaticType(), &object);
        ReadPresentFields(desc, Transform::StaticType(),
                          static_cast<Component*>(&object.GetTransform()));
    }

    // Reads the fields of `type` that `desc` holds, in the type's field order.
    void ReadPresentFields(const json& desc, const TypeInfo& type, void* owner) {
        type.ForEachField([&](const FieldInfo& field) {
            auto it = desc.find(field.name);
            if (it == desc.end()) return;
            PathScope scope(context_, field.name);
            field.Read(*it, owner, context_);
        });
    }

    void Children(const json& desc, GameObject& object, bool asTemplate) {
        auto it = desc.find("children");
        if (it == desc.end()) return;
        PathScope scope(context_, "children");
        if (!it->is_array())
            return context_.Error("expected an array of objects, got " + DescribeJson(*it));
        for (std::size_t i = 0; i < it->size(); ++i) {
            PathScope item(context_, i);
            Object((*it)[i], &object.GetTransform(), asTemplate);
        }
    }

    void AddComponent(const json& desc, GameObject& object) {
        if (!desc.is_object() || !desc.contains("type") || !desc["type"].is_string()) {
            return context_.Error("expected a component {\"type\": name, \"fields\": {...}}, got " +
                                  DescribeJson(desc));
        }
        static const char* const kKeys[] = {"type", "enabled", "fields"};
        CheckKeys(desc, kKeys);
        std::string typeName = desc["type"].get<std::string>();
        const TypeInfo* type = types_.Find(typeName);
        if (!type) {
            PathScope scope(context_, "type");
            return context_.Error("unknown component type \"" + typeName + "\"");
        }
        if (!type->create) {
            PathScope scope(context_, "type");
            return context_.Error("\"" + typeName + "\" cannot be added to an object");
        }
        Component* component = object.AddComponent(*type);
        if (auto it = desc.find("enabled"); it != desc.end()) {
            PathScope scope(context_, "enabled");
            bool enabled = true;
            JsonCodec<bool>::Read(*it, enabled, context_);
            component->SetEnabled(enabled);
        }
        PathScope scope(context_, "fields");
        if (places_) places_->RecordFields(*component, context_);
        if (auto it = desc.find("fields"); it != desc.end()) ReadComponentFields(*it, *component);
    }

    void ReadComponentFields(const json& fields, Component& component) {
        if (!fields.is_object())
            return context_.Error("expected an object of fields, got " + DescribeJson(fields));
        const TypeInfo& type = component.GetType();
        for (const auto& [key, value] : fields.items()) {
            PathScope scope(context_, key);
            const FieldInfo* field = type.FindField(key);
            if (!field) {
                std::string known;
                type.ForEachField(
                    [&](const FieldInfo& f) { known += (known.empty() ? "" : ", ") + f.name; });
                context_.Error(type.name + " has no field \"" + key + "\"" +
                               (known.empty() ? "" : " (fields: " + known + ")"));
                continue;
            }
            field->Read(value, static_cast<Component*>(&component), context_);
        }
    }

    // {"instance": "Template", "name", placement keys, "fields": {"Type": {...}}, "children"}.
    void Instance(const json& desc, Transform* parent, bool asTemplate) {
        static const char* const kKeys[] = {"instance", "name", "fields", "children"};
        CheckKeys(desc, kKeys, true);
        PathScope scope(context_, "instance");
        if (!desc["instance"].is_string()) return context_.Error("expected a template name");
        std::string templateName = desc["instance"].get<std::string>();
        if (!templateName.empty() && templateName[0] == '#') templateName.erase(0, 1);
        GameObject* original = scene_.FindTemplate(templateName);
        if (!original) return context_.Error("no template named \"" + templateName + "\"");
        const std::size_t count = CountCopy(*original);
        if (!Reserve(count)) {
            return Refuse("this copy of \"" + templateName + "\" (" + std::to_string(count) +
                          " objects)");
        }
        context_.Pop();
        GameObject& copy = asTemplate ? CopyAsTemplate(*original, parent)
                                      : scene_.Instantiate(*original, parent, false);
        copy.SetName(desc.contains("name") ? ReadName(desc) : original->Name());
        if (places_) places_->RecordObject(copy, context_);
        ReadPlacement(desc, copy);
        if (auto it = desc.find("fields"); it != desc.end()) {
            PathScope fieldsScope(context_, "fields");
            InstanceFields(*it, copy);
        }
        Children(desc, copy, asTemplate);
        context_.Push("instance");
    }

    // An instance inside a template stays a template part; a template root cannot be one.
    GameObject& CopyAsTemplate(const GameObject& original, Transform* parent) {
        if (!parent) {
            context_.Error("a template root cannot itself be an instance; wrap it in an object");
            return scene_.CreateTemplate(original.Name());
        }
        return scene_.CopyIntoTemplate(original, *parent);
    }

    void InstanceFields(const json& fields, GameObject& object) {
        if (!fields.is_object())
            return context_.Error("expected {\"ComponentType\": {fields}}, got " +
                                  DescribeJson(fields));
        for (const auto& [typeName, values] : fields.items()) {
            PathScope scope(context_, typeName);
            const TypeInfo* type = types_.Find(typeName);
            Component* component = type ? object.GetComponent(*type) : nullptr;
            if (!component) {
                context_.Error("the instance has no component \"" + typeName + "\"");
                continue;
            }
            if (places_) places_->RecordFields(*component, context_);
            ReadComponentFields(values, *component);
        }
    }

    Scene& scene_;
    const TypeRegistry& types_;
    ReadContext& context_;
    ScenePlaces* places_;
    std::size_t built_ = 0;  // objects built so far, templates included
    bool overLimit_ = false;
};

// Deeper documents are refused: the builder descends one call per object level, and a document
// nested without end would exhaust the stack. Real scenes stay far below this.
constexpr std::size_t kMaxNesting = 256;

// The JSON path of the first value nested deeper than kMaxNesting, or nothing. Walks with a stack
// of its own, for the same reason.
std::optional<std::string> TooDeep(const json& document) {
    struct Level {
        const json* container;
        json::const_iterator next;
        std::size_t index;
    };
    std::vector<Level> stack;
    auto enter = [&stack](const json& value) {
        if (value.is_structured() && !value.empty()) stack.push_back({&value, value.begin(), 0});
    };
    enter(document);
    while (!stack.empty()) {
        if (stack.size() > kMaxNesting) {
            std::string path;
            for (std::size_t i = 0; i + 1 < stack.size(); ++i) {
                const Level& level = stack[i];
                path += '/';
                path += level.container->is_object() ? std::prev(level.next).key()
                                                     : std::to_string(level.index - 1);
            }
            return path;
        }
        Level& top = stack.back();
        if (top.next == top.container->end()) {
            stack.pop_back();
            continue;
        }
        const json& child = *top.next;
        ++top.next;
        ++top.index;
        enter(child);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ReadSceneFile(const std::filesystem::path& path, std::string* error) {
    return ReadFileUpTo(path, kMaxSceneFileBytes, "a scene", error);
}

bool SceneLoader::LoadFile(Scene& scene, const std::filesystem::path& path,
                           std::vector<std::string>& errors, LoadMode mode,
                           ScenePlaces* places) const {
    std::string error;
    const std::optional<std::string> text = ReadSceneFile(path, &error);
    if (!text) {
        errors.push_back(error);
        return false;
    }
    return LoadText(scene, *text, path.string(), errors, mode, places);
}

namespace {

// One list of the document, "templates" or "objects": absent, parsed with the whole document, or
// outlined (its elements are read one at a time, each dropped before the next is read).
struct DocumentList {
    const json* parsed = nullptr;
    const JsonOutline::Member* outlined = nullptr;

    bool Present() const { return parsed || outlined; }
    bool IsArray() const { return outlined || parsed->is_array(); }
    std::size_t Size() const { return outlined ? outlined->elements.size() : parsed->size(); }
    // Element `i`; an outlined one is read into `scratch`.
    const json& At(std::size_t i, json& scratch) const {
        if (!outlined) return (*parsed)[i];
        ParsePlainJson(outlined->elements[i], scratch);
        return scratch;
    }
};

// Builds the templates, then the objects, then resolves the references; faults go to `context`.
void BuildScene(Scene& scene, const TypeRegistry& types, ReadContext& context, ScenePlaces* places,
                const DocumentList& templates, const DocumentList& objects) {
    scene.BeginBuild();
    Builder builder(scene, types, context, places);
    json scratch;
    // Templates first, each resolved before the next, so later templates and the scene's
    // instances copy finished templates.
    if (templates.Present()) {
        PathScope scope(context, "templates");
        if (!templates.IsArray()) {
            context.Error("expected an array of templates, got " + DescribeJson(*templates.parsed));
        } else {
            SceneReferences pending(scene, types, true);
            context.resolver = &pending;
            for (std::size_t i = 0; i < templates.Size(); ++i) {
                PathScope item(context, i);
                builder.Object(templates.At(i, scratch), nullptr, true);
                pending.ResolveAll(context);
            }
        }
    }
    SceneReferences pending(scene, types, false);
    context.resolver = &pending;
    if (objects.Present()) {
        PathScope scope(context, "objects");
        if (!objects.IsArray()) {
            context.Error("expected an array of objects, got " + DescribeJson(*objects.parsed));
        } else {
            for (std::size_t i = 0; i < objects.Size(); ++i) {
                PathScope item(context, i);
                builder.Object(objects.At(i, scratch), nullptr, false);
            }
        }
    }
    pending.ResolveAll(context);
    context.resolver = nullptr;
}

// The document's two lists when it is in plain form (OutlineJson) and holds nothing else, each
// at most once; nothing otherwise, and the whole document is then parsed.
std::optional<std::pair<DocumentList, DocumentList>> PlainLists(const JsonOutline& outline) {
    DocumentList templates;
    DocumentList objects;
    for (const JsonOutline::Member& member : outline.members) {
        DocumentList* list = member.key == "templates" ? &templates
                             : member.key == "objects" ? &objects
                                                       : nullptr;
        if (!list || list->outlined || !member.isArray) return std::nullopt;
        list->outlined = &member;
    }
    return std::make_pair(templates, objects);
}

// Parses a document that is not in the project's plain form, whole, and checks its shape: a
// scene description object, not too deep, with only the two lists. False, with the fault in
// `context`, when it cannot be built from.
bool ParseWhole(std::string_view text, ReadContext& context, json& document) {
    try {
        document = json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const json::exception& e) {
        // Not only syntax errors: a number beyond the range of a double is an out_of_range.
        context.Error(std::string("not valid JSON: ") + e.what());
        return false;
    }
    const std::optional<JsonLapse> lapse = FindJsonLapse(text, /*comments=*/true);
    if (lapse && lapse->path.empty()) {
        context.Error(lapse->message);
        return false;
    }
    if (!document.is_object()) {
        context.Error("expected a scene description object, got " + DescribeJson(document));
        return false;
    }
    if (std::optional<std::string> where = TooDeep(document)) {
        context.ErrorAt(
            context.Source() + ": " + *where,
            "nested deeper than " + std::to_string(kMaxNesting) + " levels of objects and arrays");
        return false;
    }
    if (lapse) {
        context.ErrorAt(context.Source() + ": " + lapse->path, lapse->message);
        return false;
    }
    for (const auto& [key, unused] : document.items()) {
        if (key != "templates" && key != "objects") {
            PathScope scope(context, key);
            context.Error("unknown key \"" + key + "\" (expected \"templates\" and \"objects\")");
        }
    }
    return true;
}

}  // namespace

bool SceneLoader::LoadText(Scene& scene, std::string_view text, const std::string& source,
                           std::vector<std::string>& errors, LoadMode mode,
                           ScenePlaces* places) const {
    ReadContext context(source);
    context.maxFloat = kMaxSceneFloat;
    if (places) places->SetSource(source);
    // A scene file as the project writes it is read one top-level object at a time: never the
    // whole tree at once. Any other document, and every faulty one, is parsed whole by nlohmann,
    // whose messages name the fault.
    const std::optional<JsonOutline> outline = OutlineJson(text, kMaxNesting);
    if (auto lists = outline ? PlainLists(*outline) : std::nullopt) {
        BuildScene(scene, types_, context, places, lists->first, lists->second);
    } else {
        json document;
        if (!ParseWhole(text, context, document)) {
            errors = context.Errors();
            return false;
        }
        DocumentList templates;
        DocumentList objects;
        if (auto it = document.find("templates"); it != document.end()) templates.parsed = &*it;
        if (auto it = document.find("objects"); it != document.end()) objects.parsed = &*it;
        BuildScene(scene, types_, context, places, templates, objects);
    }
    errors = context.Errors();
    if (!context.Ok()) return false;
    if (mode == LoadMode::Wake) scene.EndBuild();
    return true;
}

namespace {

// An override's parts: NAME.FIELD=VALUE, and its place in messages ("--set NAME.FIELD").
struct Assignment {
    std::string name, field, value, where;
};

// What an override writes: a component's field, or one of the object's own fields (`placed`).
struct OverrideTarget {
    Component* component = nullptr;
    GameObject* placed = nullptr;
};

bool SplitAssignment(std::string_view assignment, Assignment& out, std::string& error) {
    const std::size_t equals = assignment.find('=');
    const std::size_t dot = assignment.substr(0, equals).rfind('.');
    if (equals == std::string_view::npos || dot == std::string_view::npos || dot == 0) {
        error = "--set " + std::string(assignment) + ": expected NAME.FIELD=VALUE";
        return false;
    }
    out.name = std::string(assignment.substr(0, dot));
    out.field = std::string(assignment.substr(dot + 1, equals - dot - 1));
    out.value = std::string(assignment.substr(equals + 1));
    out.where = "--set " + out.name + "." + out.field;
    return true;
}

// NAME as an object: its first component with the field, or the object itself for its own.
bool TargetOnObject(GameObject& object, const Assignment& set, OverrideTarget& target,
                    std::string& error) {
    if (GameObject::StaticType().FindField(set.field)) {
        target.placed = &object;
        return true;
    }
    for (const auto& candidate : object.Components()) {
        if (candidate->GetType().FindField(set.field)) {
            target.component = candidate.get();
            return true;
        }
    }
    error = set.where + ": no component of \"" + set.name + "\" has a field \"" + set.field + "\"";
    return false;
}

// NAME as a component type: the one component of that type in the scene.
bool TargetOfType(Scene& scene, const TypeInfo& type, const Assignment& set, OverrideTarget& target,
                  std::string& error) {
    int count = 0;
    Hierarchy::ForEach(scene.Roots(), true, [&](GameObject& object) {
        for (const auto& candidate : object.Components()) {
            if (candidate->GetType().IsA(type) && count++ == 0) target.component = candidate.get();
        }
    });
    if (count == 1) return true;
    error = set.where + ": " + std::to_string(count) + " " + set.name +
            " components are in the scene; name the object instead";
    return false;
}

bool FindTarget(Scene& scene, const TypeRegistry& types, const Assignment& set,
                OverrideTarget& target, std::string& error) {
    if (GameObject* object = scene.Find(set.name, true)) {
        return TargetOnObject(*object, set, target, error);
    }
    if (const TypeInfo* type = types.Find(set.name)) {
        return TargetOfType(scene, *type, set, target, error);
    }
    error = set.where + ": no object or component type named \"" + set.name + "\"";
    return false;
}

// The value as JSON; a bare word is a string or enum member.
bool ParseValue(const Assignment& set, json& value, std::string& error) {
    bool bareWord = false;
    try {
        value = json::parse(set.value);
    } catch (const json::out_of_range&) {
        // Well-formed JSON whose number a double cannot hold: not a bare word.
        const bool single = set.value.find_first_of("[{,") == std::string::npos;
        error = set.where + ": " +
                (single ? "the number " + set.value : "a number in " + set.value) +
                " is out of range";
        return false;
    } catch (const json::exception&) {
        value = set.value;
        bareWord = true;
    }
    if (std::optional<JsonLapse> lapse = bareWord ? std::nullopt : FindJsonLapse(set.value)) {
        error = set.where + ": " + (lapse->path.empty() ? "" : lapse->path + ": ") + lapse->message;
        return false;
    }
    return true;
}

// Reads the value into the field. A component's field is read into a copy first, so that a
// faulty value leaves it as it was (an object's own fields and the transform's keep their value
// on a fault by themselves).
bool WriteField(Scene& scene, const TypeRegistry& types, const FieldInfo& field,
                const OverrideTarget& target, const json& value, const Assignment& set,
                std::string& error) {
    ReadContext context(set.where);
    context.maxFloat = kMaxSceneFloat;
    SceneReferences pending(scene, types, false);
    context.resolver = &pending;
    Component* component = target.component;
    std::unique_ptr<Component> scratch =
        component && component->GetType().create ? component->GetType().create() : nullptr;
    if (target.placed) {
        field.Read(value, target.placed, context);
    } else if (scratch) {
        field.Copy(scratch.get(), component);
        field.Read(value, scratch.get(), context);
        pending.ResolveAll(context);
        if (context.Ok()) field.Copy(component, scratch.get());
    } else {
        field.Read(value, component, context);
        pending.ResolveAll(context);
    }
    if (context.Ok()) return true;
    error = context.Errors().front();
    return false;
}

}  // namespace

bool SceneLoader::ApplyOverride(Scene& scene, std::string_view assignment,
                                std::string& error) const {
    Assignment set;
    OverrideTarget target;
    if (!SplitAssignment(assignment, set, error) ||
        !FindTarget(scene, types_, set, target, error)) {
        return false;
    }
    const TypeInfo& ownerType =
        target.placed ? GameObject::StaticType() : target.component->GetType();
    const FieldInfo* field = ownerType.FindField(set.field);
    if (!field) {
        error = set.where + ": " + ownerType.name + " has no field \"" + set.field + "\"";
        return false;
    }
    json value;
    return ParseValue(set, value, error) &&
           WriteField(scene, types_, *field, target, value, set, error);
}

}  // namespace sizeway
