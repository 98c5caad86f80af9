/*
 * Turns the written references and event bindings queued by Request into pointers to objects,
 * components and operations, and hands them to each request's assign callback. ResolveAll drives
 * it: it indexes the scene's names, resolves the references, then the bindings, and drops the
 * queues and the index. Both kinds find their object through FindObject, which picks a lookup by
 * the form of the path. A fault is reported at the request's own place and ends only that request,
 * so its assign is not called while the others still run.
 */
#include "core/load/SceneReferences.h"

#include "core/object/GameObject.h"
#include "core/object/Hierarchy.h"
#include "core/object/Scene.h"
#include "core/reflect/Reflection.h"
#include "core/reflect/SceneRequests.h"

namespace sizeway {

namespace {

using nlohmann::json;

// Converts a JSON constant to the operation's argument kind, leaving `out` alone on a mismatch.
// None accepts nothing, so an "arg" given to an operation without an argument is a fault.
bool ReadArgument(const json& in, ArgumentKind kind, Argument& out) {
    switch (kind) {
        case ArgumentKind::None:
            return false;
        case ArgumentKind::Bool:
            if (!in.is_boolean()) return false;
            out = in.get<bool>();
            return true;
        case ArgumentKind::Int:
            // Strict about the written form: 3 is an integer, 3.0 is not. The Float case below
            // takes both.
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

// Worded to complete the sentence "... takes ..." in the binding messages, as in: "Stop" takes no
// argument.
std::string KindText(ArgumentKind kind) {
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

}  // namespace

// The index is built only when there is something to resolve and scene names are allowed. No
// request may be added while the loops run, since growing either vector would invalidate the
// iteration over it.
void SceneReferences::ResolveAll(ReadContext& context) {
    if (!templatesOnly_ && (!references_.empty() || !bindings_.empty())) IndexNames();
    for (ReferenceRequest& request : references_) Resolve(request, context);
    for (BindingRequest& request : bindings_) Resolve(request, context);
    references_.clear();
    bindings_.clear();
    // The index holds views of the objects' names and pointers to the objects, so it must not
    // outlive this call, after which either may change. With indexed_ false, a later FindObject
    // walks the scene instead.
    names_.clear();
    rootsByName_.clear();
    indexed_ = false;
}

void SceneReferences::IndexNames() {
    names_.clear();
    rootsByName_.clear();
    for (Transform* root : scene_.Roots()) {
        rootsByName_[root->GetGameObject().Name()].push_back(root);
    }
    Hierarchy::ForEach(scene_.Roots(), true, [this](GameObject& object) {
        NameEntry& entry = names_[object.Name()];
        // The first object in hierarchy order is kept while the count goes on: two objects named
        // "Wheel" leave the first with count 2, which FindUnique refuses as ambiguous.
        if (entry.count++ == 0) entry.first = &object;
    });
    indexed_ = true;
}

GameObject* SceneReferences::FindObject(const std::string& path, std::string& error) const {
    if (path.empty()) return error = "the reference is empty", nullptr;
    // Tested before templatesOnly_, as template paths are allowed in both modes. "#Car/Wheel" is
    // looked up as "Car/Wheel", while the message keeps the form that was written.
    if (path[0] == '#') return FindBelow(scene_.TemplateRoots(), path.substr(1), path, error);
    if (templatesOnly_) {
        error = "a template can only refer to templates (\"#Name\"), not to \"" + path + "\"";
        return nullptr;
    }
    // A slash makes it a path from a root, where the first match wins; a plain name may lie at any
    // depth but must occur once.
    if (path.find('/') != std::string::npos) {
        return FindBelow(scene_.Roots(), path, path, error);
    }
    return FindUnique(path, error);
}

GameObject* SceneReferences::FindBelow(const std::vector<Transform*>& roots,
                                       const std::string& path, const std::string& written,
                                       std::string& error) const {
    // Without a slash, npos makes substr take the whole path as the root's name.
    std::size_t slash = path.find('/');
    std::string rootName = path.substr(0, slash);
    const std::vector<Transform*>* candidates = &roots;
    // The index covers the scene's own roots only, so the list is compared by address; template
    // roots are always scanned in full.
    if (indexed_ && &roots == &scene_.Roots()) {
        // Static, so that `candidates` still points at a live, empty list after this block.
        static const std::vector<Transform*> kNone;
        auto it = rootsByName_.find(rootName);
        candidates = it != rootsByName_.end() ? &it->second : &kNone;
    }
    for (Transform* root : *candidates) {
        if (root->GetGameObject().Name() != rootName) continue;
        if (slash == std::string::npos) return &root->GetGameObject();
        // Roots may share a name, so a miss below one goes on to the next: with two roots "Car",
        // "Car/Wheel" finds the second one's Wheel if the first has none.
        if (Transform* found = root->Find(path.substr(slash + 1))) return &found->GetGameObject();
    }
    error = "no object at \"" + written + "\"";
    return nullptr;
}

GameObject* SceneReferences::FindUnique(const std::string& name, std::string& error) const {
    GameObject* found = nullptr;
    int count = 0;
    if (indexed_) {
        if (auto it = names_.find(name); it != names_.end()) {
            found = it->second.first;
            count = it->second.count;
        }
    } else {
        Hierarchy::ForEach(scene_.Roots(), true, [&](GameObject& object) {
            // The name is compared first, so only matching objects are counted.
            if (object.Name() == name && count++ == 0) found = &object;
        });
    }
    if (count == 1) return found;
    error = count == 0 ? "no object named \"" + name + "\""
                       : std::to_string(count) + " objects are named \"" + name +
                             "\"; write its path (\"Parent/" + name + "\")";
    return nullptr;
}

namespace {

// Reads a reference's written form: a path string, or {"object": path, "component": type};
// false, with the fault in `error`, for anything else.
bool ReadReferenceText(const json& value, std::string& path, std::string& componentType,
                       std::string& error) {
    if (value.is_string()) {
        path = value.get<std::string>();
        return true;
    }
    // The key is checked before it is read, because operator[] on a const json requires that the
    // key exists.
    if (!value.is_object() || !value.contains("object") || !value["object"].is_string()) {
        error =
            "expected a reference (a path string, {\"object\": path, \"component\": type} "
            "or null), got " +
            DescribeJson(value);
        return false;
    }
    path = value["object"].get<std::string>();
    // componentType stays empty here, which tells Resolve to let the request choose the component
    // itself.
    if (!value.contains("component")) return true;
    if (!value["component"].is_string()) {
        error = "\"component\" must be a type name";
        return false;
    }
    componentType = value["component"].get<std::string>();
    return true;
}

}  // namespace

// Assigns the handle only once the object is found and the target has the expected kind; on a
// fault the handle is left as it was.
void SceneReferences::Resolve(ReferenceRequest& request, ReadContext& context) {
    std::string path;
    std::string componentType;
    std::string error;
    if (!ReadReferenceText(request.value, path, componentType, error))
        return context.ErrorAt(request.where, error);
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
        target = object->GetComponent(*type);
        // A type named in the document may exist on the object and still be the wrong kind for
        // this handle. This check must come before assign, which receives a plain Object pointer.
        if (target && !request.accepts(target)) {
            return context.ErrorAt(request.where, componentType + " is not a " + request.expected);
        }
    }
    // Reached with null both when findOn finds nothing and when the object lacks the named
    // component.
    if (!target) {
        return context.ErrorAt(request.where, "\"" + path + "\" has no " + request.expected);
    }
    request.assign(request.handle, target);
}

namespace {

// A binding is {"target": path, "call": operation, "component": optional type, "arg": optional
// value}; false, with the fault said at `where`, for anything else.
bool IsBinding(const json& value, const std::string& where, ReadContext& context) {
    if (!value.is_object() || !value.contains("target") || !value["target"].is_string() ||
        !value.contains("call") || !value["call"].is_string()) {
        context.ErrorAt(where,
                        "expected a binding {\"target\": path, \"call\": "
                        "operation, \"arg\": optional value}, got " +
                            DescribeJson(value));
        return false;
    }
    // Refusing unknown keys catches slips: a misspelt "args" would otherwise read as a binding
    // without an argument.
    for (const auto& [key, unused] : value.items()) {
        if (key != "target" && key != "call" && key != "component" && key != "arg") {
            context.ErrorAt(where, "unknown key \"" + key + "\" in a binding");
            return false;
        }
    }
    return true;
}

// The component a binding calls: of the named type, or the first with the operation. Null, with
// the fault said, when the type is unknown; null alone when no component fits.
Component* BindingTarget(GameObject& object, const json& value, const std::string& call,
                         const TypeRegistry& types, const std::string& where, ReadContext& context,
                         bool& faulty) {
    if (value.contains("component")) {
        const TypeInfo* type = value["component"].is_string()
                                   ? types.Find(value["component"].get<std::string>())
                                   : nullptr;
        // May be null without `faulty` being set; the caller then reports the missing operation.
        // It also checks that this component has the operation, which is not tested here.
        if (type) return object.GetComponent(*type);
        context.ErrorAt(where, "unknown component type " + value["component"].dump());
        // Tells the caller that the message is already out, so that one fault is not reported
        // twice.
        faulty = true;
        return nullptr;
    }
    // Component order decides when several have the operation; "component" in the binding picks
    // another.
    for (const auto& component : object.Components()) {
        if (component->GetType().FindOperation(call)) return component.get();
    }
    return nullptr;
}

// The argument the operation is called with: the binding's constant, or the channel's own value
// (`pass`) where the channel raises one the operation takes. False, with the fault said, when
// neither fits.
bool BindingArgument(const json& value, const std::string& call, const OperationInfo& operation,
                     ArgumentKind channelArgument, const std::string& where, ReadContext& context,
                     Argument& constant, bool& pass) {
    // A written constant takes precedence over the channel's value, even where the kinds would
    // match.
    if (value.contains("arg")) {
        if (ReadArgument(value["arg"], operation.argument, constant)) return true;
        context.ErrorAt(where, "\"" + call + "\" takes " + KindText(operation.argument) + ", got " +
                                   DescribeJson(value["arg"]));
        return false;
    }
    // Must come before the comparison below: None on both sides would otherwise count as a match
    // and set `pass`. A value the channel raises is simply not handed on.
    if (operation.argument == ArgumentKind::None) return true;
    // An integer channel may feed a number operation, but a number channel does not feed an
    // integer one; that binding needs a constant.
    pass = operation.argument == channelArgument ||
           (operation.argument == ArgumentKind::Float && channelArgument == ArgumentKind::Int);
    if (pass) return true;
    context.ErrorAt(
        where, "\"" + call + "\" takes " + KindText(operation.argument) + ": give it in \"arg\"");
    return false;
}

}  // namespace

// Works in steps that each rely on the one before: the form, the object, the component, the
// operation, then the argument, whose kind is known only from the operation.
void SceneReferences::Resolve(BindingRequest& request, ReadContext& context) {
    const json& value = request.value;
    const std::string& where = request.where;
    if (!IsBinding(value, where, context)) return;
    const std::string path = value["target"].get<std::string>();
    const std::string call = value["call"].get<std::string>();
    std::string error;
    GameObject* object = FindObject(path, error);
    if (!object) return context.ErrorAt(where, error);
    bool faulty = false;
    Component* target = BindingTarget(*object, value, call, types_, where, context, faulty);
    if (faulty) return;
    // A missing component and a component without the operation both end as null here and share
    // one message.
    const OperationInfo* operation = target ? target->GetType().FindOperation(call) : nullptr;
    if (!operation) {
        return context.ErrorAt(
            where, "no component of \"" + path + "\" has an operation \"" + call + "\"");
    }
    Argument constant;
    bool pass = false;
    if (!BindingArgument(value, call, *operation, request.channelArgument, where, context, constant,
                         pass)) {
        return;
    }
    // With `pass` true the constant is still default-made, and the channel's value is to be used
    // in its place.
    request.assign(request.channel, target, operation, std::move(constant), pass);
}

}  // namespace sizeway
