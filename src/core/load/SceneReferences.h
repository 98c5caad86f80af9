#pragma once

// Resolves the references and event bindings that the scene loader reads. Requests are collected
// while a part of the document is read and resolved once every object they may point at exists.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/reflect/ReadContext.h"
#include "core/reflect/SceneRequests.h"

namespace sizeway {

class GameObject;
class Scene;
class Transform;
class TypeRegistry;

class SceneReferences final : public ReferenceResolver {
  public:
    /// With `templatesOnly`, paths may name templates only ("#Name"): templates are read first
    /// and cannot point into the scene.
    SceneReferences(Scene& scene, const TypeRegistry& types, bool templatesOnly)
        : scene_(scene), types_(types), templatesOnly_(templatesOnly) {}

    void Request(ReferenceRequest request) override { references_.push_back(std::move(request)); }
    void Request(BindingRequest request) override { bindings_.push_back(std::move(request)); }

    /// Resolves every request made so far; faults go to `context`.
    void ResolveAll(ReadContext& context);

    /// The object at `path`: "#Template/Child" for templates, "Root/Child" from a scene root, or
    /// a plain name that occurs once in the scene; nullptr with `error` set otherwise.
    GameObject* FindObject(const std::string& path, std::string& error) const;

  private:
    GameObject* FindBelow(const std::vector<Transform*>& roots, const std::string& path,
                          const std::string& written, std::string& error) const;
    GameObject* FindUnique(const std::string& name, std::string& error) const;
    // Every scene object by name, in hierarchy order: the first one and how many share the name;
    // and the roots by name.
    // Built once per ResolveAll (objects are neither made nor renamed while it runs), so that
    // resolving N references by name takes no walk of the scene each.
    void IndexNames();
    void Resolve(ReferenceRequest& request, ReadContext& context);
    void Resolve(BindingRequest& request, ReadContext& context);

    Scene& scene_;
    const TypeRegistry& types_;
    bool templatesOnly_;
    std::vector<ReferenceRequest> references_;
    std::vector<BindingRequest> bindings_;
    struct NameEntry {
        GameObject* first = nullptr;
        int count = 0;
    };
    std::unordered_map<std::string_view, NameEntry> names_;
    // The scene's roots by name, in order, for paths ("Root/Child").
    std::unordered_map<std::string_view, std::vector<Transform*>> rootsByName_;
    bool indexed_ = false;
};

}  // namespace sizeway
