/*
 * Turns a JSON scene description into objects in a Scene, and applies single-field overrides to a
 * scene already built. Builder walks the document and creates objects, components and field
 * values; references met on the way are queued in a PendingReferences, which looks up their
 * targets once the objects exist. Faults gather in a shared ReadContext with their place in the
 * document, and reading goes on past most of them, so one load can report many. LoadText ends the
 * build only when no fault was gathered.
 */
#include "core/SceneLoader.h"

#include <nlohmann/json.hpp>

#include "core/Reflection.h"
#include "core/Scene.h"
#include "core/Storage.h"

namespace sizeway {

namespace {

using nlohmann::json;

// Collects references while a part of the document is read and resolves them once the objects
// they may point at exist. Templates may refer only to templates.
class PendingReferences final : public ReferenceResolver {
  public:
    PendingReferences(Scene& scene, const TypeRegistry& types, bool templatesOnly)
        : scene_(scene), types_(types), templatesOnly_(templatesOnly) {}

    void Request(ReferenceRequest request) override { references_.push_back(std::move(request)); }
    void Request(BindingRequest request) override { bindings_.push_back(std::move(request)); }

    // Works off the references first and the bindings second, then empties both lists so that the
    // same object can serve the next template. The path scopes of the reading are closed by now,
    // which is why each fault is reported at the place saved in its request.
    void ResolveAll(ReadContext& context) {
        for (ReferenceRequest& request : references_) Resolve(request, context);
        for (BindingRequest& request : bindings_) Resolve(request, context);
        references_.clear();
        bindings_.clear();
    }

    // The object at `path`: "#Template/Child" for templates, "Root/Child" from a scene root, or a
    // plain name that occurs once in the scene.
    GameObject* FindObject(const std::string& path, std::string& error) const {
        // The comma expression stores the message and then yields nullptr, the result that callers
        // take as a failure.
        if (path.empty()) return error = "the reference is empty", nullptr;
        // The '#' is cut off for the search but kept in the error text, so "#Hero/Sword" looks for
        // the root Hero and its child Sword among the templates. This test comes before the one on
        // templatesOnly_ because it is the one form a template may use.
        if (path[0] == '#') return FindBelow(scene_.TemplateRoots(), path.substr(1), path, error);
        if (templatesOnly_) {
            error = "a template can only refer to templates (\"#Name\"), not to \"" + path + "\"";
            return nullptr;
        }
        if (path.find('/') != std::string::npos) {
            return FindBelow(scene_.Roots(), path, path, error);
        }
        return FindUnique(path, error);
    }

  private:
    GameObject* FindBelow(const std::vector<Transform*>& roots, const std::string& path,
                          const std::string& written, std::string& error) const {
        // For "Yard/Gate/Lock" the slash is at 4, rootName is "Yard" and Find gets "Gate/Lock".
        // Without a slash, substr takes the whole text and the root itself is the answer. A root
        // with the right name but without the child does not end the search, as a later root may
        // have the same name.
        std::size_t slash = path.find('/');
        std::string rootName = path.substr(0, slash);
        for (Transform* root : roots) {
            if (root->GetGameObject().Name() != rootName) continue;
            if (slash == std::string::npos) return &root->GetGameObject();
            if (Transform* found = root->Find(path.substr(slash + 1)))
                return &found->GetGameObject();
        }
        error = "no object at \"" + written + "\"";
        return nullptr;
    }

    GameObject* FindUnique(const std::string& name, std::string& error) const {
        GameObject* found = nullptr;
        int count = 0;
        // Roots and children are pushed in reverse, so the stack gives them back in hierarchy
        // order. The walk does not stop at a match, because the full count decides between a
        // result and the message about an ambiguous name. Inactive objects are visited too.
        std::vector<Transform*> stack(scene_.Roots().rbegin(), scene_.Roots().rend());
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            if (t->GetGameObject().Name() == name && count++ == 0) found = &t->GetGameObject();
            for (auto it = t->Children().rbegin(); it != t->Children().rend(); ++it) {
                stack.push_back(*it);
            }
        }
        if (count == 1) return found;
        error = count == 0 ? "no object named \"" + name + "\""
                           : std::to_string(count) + " objects are named \"" + name +
                                 "\"; write its path (\"Parent/" + name + "\")";
        return nullptr;
    }

    // Settles one reference. A plain path leaves it to findOn to pick a fitting target on the
    // object, while the object form with "component" names the type, and accepts must then agree
    // to what was found. assign comes last, so a fault on the way means that it is not called for
    // this request.
    void Resolve(ReferenceRequest& request, ReadContext& context) {
        std::string path;
        std::string componentType;
        if (request.value.is_string()) {
            path = request.value.get<std::string>();
        } else if (request.value.is_object() && request.value.contains("object") &&
                   request.value["object"].is_string()) {
            path = request.value["object"].get<std::string>();
            if (request.value.contains("component")) {
                if (!request.value["component"].is_string()) {
                    return context.ErrorAt(request.where, "\"component\" must be a type name");
                }
                componentType = request.value["component"].get<std::string>();
            }
        } else {
            return context.ErrorAt(request.where,
                                   "expected a reference (a path string, {\"object\": path, "
                                   "\"component\": type} or null), got " +
                                       DescribeJson(request.value));
        }
        std::string error;
        GameObject* object = FindObject(path, error);
        if (!object) return context.ErrorAt(request.where, error);
        Object* target = nullptr;
        if (componentType.empty()) {
            target = request.findOn(*object);
        } else {
            const TypeInfo* type = types_.Find(componentType);
            if (!type)
                return context.ErrorAt(request.where,
                                       "unknown component type \"" + componentType + "\"");
            // A component that is missing leaves target null and falls through to the shared
            // message below. Only one that exists but does not fit is reported here.
            target = object->GetComponent(*type);
            if (target && !request.accepts(target)) {
                return context.ErrorAt(request.where,
                                       componentType + " is not a " + request.expected);
            }
        }
        if (!target) {
            return context.ErrorAt(request.where, "\"" + path + "\" has no " + request.expected);
        }
        request.assign(target);
    }

    // Settles one binding: finds the object, then a component with the named operation, then where
    // the argument comes from. That is either a constant given in "arg" or the channel's own
    // value, and the last parameter of assign tells which.
    void Resolve(BindingRequest& request, ReadContext& context) {
        const json& value = request.value;
        const std::string& where = request.where;
        if (!value.is_object() || !value.contains("target") || !value["target"].is_string() ||
            !value.contains("call") || !value["call"].is_string()) {
            return context.ErrorAt(where,
                                   "expected a binding {\"target\": path, \"call\": "
                                   "operation, \"arg\": optional value}, got " +
                                       DescribeJson(value));
        }
        // Without this check a misspelt optional key such as "args" would go unnoticed, and the
        // constant it was meant to give would be lost.
        for (const auto& [key, unused] : value.items()) {
            if (key != "target" && key != "call" && key != "component" && key != "arg") {
                return context.ErrorAt(where, "unknown key \"" + key + "\" in a binding");
            }
        }
        std::string path = value["target"].get<std::string>();
        std::string call = value["call"].get<std::string>();
        std::string error;
        GameObject* object = FindObject(path, error);
        if (!object) return context.ErrorAt(where, error);

        Component* target = nullptr;
        if (value.contains("component")) {
            const TypeInfo* type = value["component"].is_string()
                                       ? types_.Find(value["component"].get<std::string>())
                                       : nullptr;
            if (!type)
                return context.ErrorAt(where,
                                       "unknown component type " + value["component"].dump());
            target = object->GetComponent(*type);
        } else {
            // Without "component", the first component in the object's order that has the
            // operation is taken. When two components have an operation of the same name, the
            // later one can be reached only by naming its type.
            for (const auto& component : object->Components()) {
                if (component->GetType().FindOperation(call)) {
                    target = component.get();
                    break;
                }
            }
        }
        // One test covers two failures: no component was found, or the component named in the
        // description has no such operation.
        const OperationInfo* operation = target ? target->GetType().FindOperation(call) : nullptr;
        if (!operation) {
            return context.ErrorAt(
                where, "no component of \"" + path + "\" has an operation \"" + call + "\"");
        }

        Argument constant;
        bool pass = false;
        if (value.contains("arg")) {
            if (!ReadArgument(value["arg"], operation->argument, constant)) {
                return context.ErrorAt(where, "\"" + call + "\" takes " +
                                                  KindText(operation->argument) + ", got " +
                                                  DescribeJson(value["arg"]));
            }
        } else if (operation->argument != ArgumentKind::None) {
            // With no "arg" the channel's value is passed on, provided the kinds match. An integer
            // channel may also feed an operation that takes a number, but a number channel may not
            // feed one that takes an integer. An operation without an argument skips this branch
            // and leaves pass false.
            pass = operation->argument == request.channelArgument ||
                   (operation->argument == ArgumentKind::Float &&
                    request.channelArgument == ArgumentKind::Int);
            if (!pass) {
                return context.ErrorAt(where, "\"" + call + "\" takes " +
                                                  KindText(operation->argument) +
                                                  ": give it in \"arg\"");
            }
        }
        request.assign(target, operation, std::move(constant), pass);
    }

    // Kinds are matched strictly, with no conversion from text or booleans. The JSON number 3
    // suits both Int and Float, while 3.0 is held as floating point and suits Float only. None
    // refuses whatever is given, so an "arg" for an operation that takes nothing is a fault.
    static bool ReadArgument(const json& in, ArgumentKind kind, Argument& out) {
        switch (kind) {
            case ArgumentKind::None:
                return false;
            case ArgumentKind::Bool:
                if (!in.is_boolean()) return false;
                out = in.get<bool>();
                return true;
            case ArgumentKind::Int:
                if (!in.is_number_integer()) return false;
                out = in.get<int>();
                return true;
            case ArgumentKind::Float:
                if (!in.is_number()) return false;
                out = in.get<float>();
                return true;
            case ArgumentKind::String:
                if (!in.is_string()) return false;
                out = in.get<std::string>();
                return true;
        }
        return false;
    }

    // Completes the phrase "takes ..." in the faults about a binding's argument.
    static std::string KindText(ArgumentKind kind) {
        switch (kind) {
            case ArgumentKind::None:
                return "no argument";
            case ArgumentKind::Bool:
                return "a boolean";
            case ArgumentKind::Int:
                return "an integer";
            case ArgumentKind::Float:
                return "a number";
            case ArgumentKind::String:
                return "a string";
        }
        return "an argument";
    }

    Scene& scene_;
    const TypeRegistry& types_;
    bool templatesOnly_;
    std::vector<ReferenceRequest> references_;
    std::vector<BindingRequest> bindings_;
};

// Reads object descriptions into the scene.
class Builder {
  public:
    Builder(Scene& scene, const TypeRegistry& types, ReadContext& context)
        : scene_(scene), types_(types), context_(context) {}

    // Reads one object and then, through Children, everything below it, so a parent exists before
    // its children are created. A description with "instance" branches off before the key check,
    // because the two forms allow different keys. asTemplate is handed down the tree, but it
    // matters only where a root is created or an instance is copied; a plain child simply goes
    // under its parent.
    void Object(const json& spec, Transform* parent, bool asTemplate) {
        if (!spec.is_object())
            return context_.Error("expected an object description, got " + DescribeJson(spec));
        if (spec.contains("instance")) return Instance(spec, parent, asTemplate);
        static const char* const kKeys[] = {"name",   "tag",        "layer",
                                            "active", "position",   "rotation",
                                            "scale",  "components", "children"};
        CheckKeys(spec, kKeys);
        std::string name = ReadName(spec);
        GameObject& object =
            parent ? scene_.CreateObject(name, parent)
                   : (asTemplate ? scene_.CreateTemplate(name) : scene_.CreateObject(name));
        ReadPlacement(spec, object);
        if (auto it = spec.find("components"); it != spec.end()) {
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
        Children(spec, object, asTemplate);
    }

  private:
    // Reports each key outside the list at its own path and lets the reading go on. N is deduced
    // from the array, so a newly supported key only has to be added to the caller's list.
    template <std::size_t N>
    void CheckKeys(const json& spec, const char* const (&known)[N]) {
        for (const auto& [key, unused] : spec.items()) {
            bool found = false;
            for (const char* k : known) found = found || key == k;
            if (!found) {
                PathScope scope(context_, key);
                context_.Error("unknown key \"" + key + "\"");
            }
        }
    }

    // A missing name is not a fault; it gives an empty string.
    std::string ReadName(const json& spec) {
        std::string name;
        if (auto it = spec.find("name"); it != spec.end()) {
            PathScope scope(context_, "name");
            JsonCodec<std::string>::Read(*it, name, context_);
        }
        return name;
    }

    // Every key is optional, and an absent one leaves what the object already has: the defaults of
    // a new object, or the values an instance got from its template. This is what lets Instance
    // call it after copying and change only what the description names.
    void ReadPlacement(const json& spec, GameObject& object) {
        Transform& t = object.GetTransform();
        if (auto it = spec.find("tag"); it != spec.end()) {
            PathScope scope(context_, "tag");
            std::string tag = object.Tag();
            JsonCodec<std::string>::Read(*it, tag, context_);
            object.SetTag(tag);
        }
        if (auto it = spec.find("layer"); it != spec.end()) {
            PathScope scope(context_, "layer");
            int layer = object.Layer();
            JsonCodec<int>::Read(*it, layer, context_);
            object.SetLayer(layer);
        }
        if (auto it = spec.find("position"); it != spec.end()) {
            PathScope scope(context_, "position");
            Vector3 v = t.LocalPosition();
            JsonCodec<Vector3>::Read(*it, v, context_);
            t.SetLocalPosition(v);
        }
        if (auto it = spec.find("rotation"); it != spec.end()) {
            PathScope scope(context_, "rotation");
            Quaternion q = t.LocalRotation();
            JsonCodec<Quaternion>::Read(*it, q, context_);
            t.SetLocalRotation(q);
        }
        if (auto it = spec.find("scale"); it != spec.end()) {
            PathScope scope(context_, "scale");
            Vector3 v = t.LocalScale();
            JsonCodec<Vector3>::Read(*it, v, context_);
            t.SetLocalScale(v);
        }
        if (auto it = spec.find("active"); it != spec.end()) {
            PathScope scope(context_, "active");
            bool active = object.ActiveSelf();
            JsonCodec<bool>::Read(*it, active, context_);
            object.SetActive(active);
        }
    }

    // Instances come through here too, so their "children" are added to whatever the copy already
    // holds.
    void Children(const json& spec, GameObject& object, bool asTemplate) {
        auto it = spec.find("children");
        if (it == spec.end()) return;
        PathScope scope(context_, "children");
        if (!it->is_array())
            return context_.Error("expected an array of objects, got " + DescribeJson(*it));
        for (std::size_t i = 0; i < it->size(); ++i) {
            PathScope item(context_, i);
            Object((*it)[i], &object.GetTransform(), asTemplate);
        }
    }

    // The type is settled before anything is added, so an unknown name, or a type without a create
    // function, leaves the object as it was. From AddComponent on, a fault in "enabled" or
    // "fields" is recorded while the component stays on the object.
    void AddComponent(const json& spec, GameObject& object) {
        if (!spec.is_object() || !spec.contains("type") || !spec["type"].is_string()) {
            return context_.Error("expected a component {\"type\": name, \"fields\": {...}}, got " +
                                  DescribeJson(spec));
        }
        static const char* const kKeys[] = {"type", "enabled", "fields"};
        CheckKeys(spec, kKeys);
        std::string typeName = spec["type"].get<std::string>();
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
        if (auto it = spec.find("enabled"); it != spec.end()) {
            PathScope scope(context_, "enabled");
            bool enabled = true;
            JsonCodec<bool>::Read(*it, enabled, context_);
            component->SetEnabled(enabled);
        }
        if (auto it = spec.find("fields"); it != spec.end()) {
            PathScope scope(context_, "fields");
            ReadComponentFields(*it, *component);
        }
    }

    // Serves both new components and instances. Keys are looked up in the component's actual type,
    // not in the name written in the description, and an unknown key does not keep the remaining
    // ones from being read.
    void ReadComponentFields(const json& fields, Component& component) {
        if (!fields.is_object())
            return context_.Error("expected an object of fields, got " + DescribeJson(fields));
        const TypeInfo& type = component.GetType();
        for (const auto& [key, value] : fields.items()) {
            PathScope scope(context_, key);
            const FieldInfo* field = type.FindField(key);
            if (!field) {
                // The fields that do exist are listed in the message, separated by commas; the
                // list is left out for a type that has none.
                std::string known;
                type.ForEachField(
                    [&](const FieldInfo& f) { known += (known.empty() ? "" : ", ") + f.name; });
                context_.Error(type.name + " has no field \"" + key + "\"" +
                               (known.empty() ? "" : " (fields: " + known + ")"));
                continue;
            }
            field->read(value, static_cast<Component*>(&component), context_);
        }
    }

    // {"instance": "Template", "name", placement keys, "fields": {"Type": {...}}, "children"}.
    void Instance(const json& spec, Transform* parent, bool asTemplate) {
        static const char* const kKeys[] = {"instance", "name",     "tag",   "layer",  "active",
                                            "position", "rotation", "scale", "fields", "children"};
        CheckKeys(spec, kKeys);
        PathScope scope(context_, "instance");
        if (!spec["instance"].is_string()) return context_.Error("expected a template name");
        std::string templateName = spec["instance"].get<std::string>();
        // Accepts "#Hero" as well as "Hero", so a template can be named here the way a reference
        // names it.
        if (!templateName.empty() && templateName[0] == '#') templateName.erase(0, 1);
        // Finds only templates that exist by now, so a template can hold an instance of one listed
        // before it, but not of one listed after it.
        GameObject* original = scene_.FindTemplate(templateName);
        if (!original) return context_.Error("no template named \"" + templateName + "\"");
        // Ends the "instance" part of the path early, so that faults in the name, placement,
        // fields and children are placed under the object itself. The Push at the end puts the
        // part back for scope to remove. A return added between the two would leave the path one
        // entry short.
        context_.Pop();
        GameObject& copy = asTemplate ? CopyAsTemplate(*original, parent)
                                      : scene_.Instantiate(*original, parent, false);
        // Without a "name" of its own the instance is called like its template.
        copy.SetName(spec.contains("name") ? ReadName(spec) : original->Name());
        ReadPlacement(spec, copy);
        if (auto it = spec.find("fields"); it != spec.end()) {
            PathScope fieldsScope(context_, "fields");
            InstanceFields(*it, copy);
        }
        Children(spec, copy, asTemplate);
        context_.Push("instance");
    }

    // An instance inside a template stays a template part; a template root cannot be one.
    GameObject& CopyAsTemplate(const GameObject& original, Transform* parent) {
        // The caller needs an object to go on with, so an empty template takes the place of the
        // copy. The recorded fault makes the whole load fail in any case.
        if (!parent) {
            context_.Error("a template root cannot itself be an instance; wrap it in an object");
            return scene_.CreateTemplate(original.Name());
        }
        return scene_.CopyIntoTemplate(original, *parent);
    }

    // Changes fields on the copied object itself, not on its children, and only on components it
    // already has, since none are added here. An unknown type name and a known type that the copy
    // lacks give the same fault.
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
            ReadComponentFields(values, *component);
        }
    }

    Scene& scene_;
    const TypeRegistry& types_;
    ReadContext& context_;
};

}  // namespace

// A file that cannot be read adds one message to `errors`. Otherwise LoadText does the work, with
// the path as the source name for its faults.
bool SceneLoader::LoadFile(Scene& scene, const std::filesystem::path& path,
                           std::vector<std::string>& errors) const {
    std::string error;
    std::optional<std::string> text = ReadTextFile(path, &error);
    if (!text) {
        errors.push_back(error);
        return false;
    }
    return LoadText(scene, *text, path.string(), errors);
}

// Returns true only when the whole description was read without a fault. Syntax and the top-level
// shape are checked before BeginBuild, so a fault in either leaves the scene untouched. Unknown
// top-level keys are only recorded and make the load fail at the end. `errors` is replaced by this
// load's list, not added to.
bool SceneLoader::LoadText(Scene& scene, std::string_view text, const std::string& source,
                           std::vector<std::string>& errors) const {
    ReadContext context(source);
    json document;
    try {
        document = json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const json::parse_error& e) {
        context.Error(std::string("not valid JSON: ") + e.what());
        errors = context.Errors();
        return false;
    }
    if (!document.is_object()) {
        context.Error("expected a scene description object, got " + DescribeJson(document));
        errors = context.Errors();
        return false;
    }
    for (const auto& [key, unused] : document.items()) {
        if (key != "templates" && key != "objects") {
            PathScope scope(context, key);
            context.Error("unknown key \"" + key + "\" (expected \"templates\" and \"objects\")");
        }
    }

    // The scene is filled even when a fault is already known, so that the rest of the document is
    // checked in the same run. A load that fails after this point returns without EndBuild.
    scene.BeginBuild();
    Builder builder(scene, types_, context);
    // Templates first, each resolved before the next, so later templates and the scene's
    // instances copy finished templates.
    if (auto it = document.find("templates"); it != document.end()) {
        PathScope scope(context, "templates");
        if (!it->is_array()) {
            context.Error("expected an array of templates, got " + DescribeJson(*it));
        } else {
            PendingReferences pending(scene, types_, true);
            context.resolver = &pending;
            for (std::size_t i = 0; i < it->size(); ++i) {
                PathScope item(context, i);
                builder.Object((*it)[i], nullptr, true);
                // When the second template holds an instance of the first, the first one's
                // references are already settled at the time of the copy. A reference from the
                // first template to the second has nothing to find yet and is a fault.
                pending.ResolveAll(context);
            }
        }
    }
    // One resolver serves all scene objects and runs after the last of them is built, so the first
    // object may refer to the last. It is not limited to templates, but "#Name" works here as
    // well.
    PendingReferences pending(scene, types_, false);
    context.resolver = &pending;
    if (auto it = document.find("objects"); it != document.end()) {
        PathScope scope(context, "objects");
        if (!it->is_array()) {
            context.Error("expected an array of objects, got " + DescribeJson(*it));
        } else {
            for (std::size_t i = 0; i < it->size(); ++i) {
                PathScope item(context, i);
                builder.Object((*it)[i], nullptr, false);
            }
        }
    }
    pending.ResolveAll(context);
    context.resolver = nullptr;
    errors = context.Errors();
    if (!context.Ok()) return false;
    scene.EndBuild();
    return true;
}

// Applies one NAME.FIELD=VALUE to a built scene. NAME is tried as an object first and as a
// component type second, so an object hides a type of the same name. A failure gives a single
// message, the first one if the value caused several.
bool SceneLoader::ApplyOverride(Scene& scene, std::string_view assignment,
                                std::string& error) const {
    std::size_t equals = assignment.find('=');
    // The dot is searched from the right and only before the equals sign. In "Lamp.v2.range=1.5"
    // the dot in 1.5 is therefore ignored, name becomes "Lamp.v2" and fieldName "range". Without
    // an equals sign the whole text is searched, and the test below refuses it. A dot at 0 would
    // mean an empty name.
    std::size_t dot = assignment.substr(0, equals).rfind('.');
    if (equals == std::string_view::npos || dot == std::string_view::npos || dot == 0) {
        error = "--set " + std::string(assignment) + ": expected NAME.FIELD=VALUE";
        return false;
    }
    std::string name(assignment.substr(0, dot));
    std::string fieldName(assignment.substr(dot + 1, equals - dot - 1));
    std::string valueText(assignment.substr(equals + 1));
    std::string where = "--set " + name + "." + fieldName;

    Component* component = nullptr;
    if (GameObject* object = scene.Find(name, true)) {
        // Several components may have a field of this name; the first in the object's order gets
        // the value.
        for (const auto& candidate : object->Components()) {
            if (candidate->GetType().FindField(fieldName)) {
                component = candidate.get();
                break;
            }
        }
        if (!component) {
            error = where + ": no component of \"" + name + "\" has a field \"" + fieldName + "\"";
            return false;
        }
    } else if (const TypeInfo* type = types_.Find(name)) {
        int count = 0;
        std::vector<Transform*> stack(scene.Roots().begin(), scene.Roots().end());
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            for (const auto& candidate : t->GetGameObject().Components()) {
                // IsA also counts derived types, so Collider matches a BoxCollider. The total has
                // to be exactly 1, because with 0 there is no target and with 2 it is unclear
                // which one is meant. The order of this walk therefore does not affect the result.
                if (candidate->GetType().IsA(*type) && count++ == 0) component = candidate.get();
            }
            stack.insert(stack.end(), t->Children().begin(), t->Children().end());
        }
        if (count != 1) {
            error = where + ": " + std::to_string(count) + " " + name +
                    " components are in the scene; name the object instead";
            return false;
        }
    } else {
        error = where + ": no object or component type named \"" + name + "\"";
        return false;
    }
    // The object branch has already found this field, but the type branch has matched only the
    // component, so the check is needed here.
    const FieldInfo* field = component->GetType().FindField(fieldName);
    if (!field) {
        error = where + ": " + component->GetType().name + " has no field \"" + fieldName + "\"";
        return false;
    }

    // With exceptions off, text that is not JSON comes back as discarded. So 2.5 becomes a number
    // and true a boolean, while Red is kept as the string "Red". A string that looks like a number
    // has to carry its own JSON quotes.
    json value = json::parse(valueText, nullptr, false);
    if (value.is_discarded()) value = valueText;  // a bare word is a string or enum member
    ReadContext context(where);
    PendingReferences pending(scene, types_, false);
    context.resolver = &pending;
    // Read into a copy first, so that a faulty value leaves the field as it was.
    std::unique_ptr<Component> scratch =
        component->GetType().create ? component->GetType().create() : nullptr;
    // The present value is copied in first, so reading starts from it. References are resolved
    // before the copy back, so a path that finds nothing also keeps the scratch value from
    // reaching the component. A type without a create function has no scratch and is read in
    // place.
    if (scratch) {
        field->copy(static_cast<Component*>(scratch.get()), static_cast<Component*>(component));
        field->read(value, static_cast<Component*>(scratch.get()), context);
        pending.ResolveAll(context);
        if (context.Ok())
            field->copy(static_cast<Component*>(component), static_cast<Component*>(scratch.get()));
    } else {
        field->read(value, static_cast<Component*>(component), context);
        pending.ResolveAll(context);
    }
    if (!context.Ok()) {
        error = context.Errors().front();
        return false;
    }
    return true;
}

}  // namespace sizeway
