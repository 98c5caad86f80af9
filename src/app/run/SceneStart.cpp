/*
 * Finds the scene description and loads it, either to check it and print a count of its contents
 * or to make it ready to play. Both ways load in check mode, collect the places that the content
 * check needs, write faults to `err` and return kExitDataFault at the first stage that fails. Only
 * the playing path applies overrides and ends the scene's build.
 */
#include "app/run/SceneStart.h"

#include <cstdlib>
#include <map>
#include <ostream>

#include "core/load/SceneLoader.h"
#include "core/load/ScenePlaces.h"
#include "core/object/Hierarchy.h"
#include "core/object/Scene.h"
#include "game/ContentCheck.h"
#include "game/GameRegistry.h"

namespace sizeway {

std::string DefaultScenePath() {
    // A variable set to the empty string counts as unset; otherwise the path would become
    // `/scene.json`.
    if (const char* assets = std::getenv("SIZEWAY_ASSETS"); assets && *assets) {
        return std::string(assets) + "/scene.json";
    }
    return std::string(SIZEWAY_SOURCE_ASSETS) + "/scene.json";
}

namespace {

// Writes every finding; true when none is an error.
bool ReportContent(const Scene& scene, const ScenePlaces& places, std::ostream& err) {
    const std::vector<ContentFinding> findings = CheckContent(scene, places);
    for (const ContentFinding& finding : findings) err << finding.message << "\n";
    // Findings that are not errors are printed too, but do not stop the caller.
    return !HasErrors(findings);
}

}  // namespace

int CheckScene(const std::string& path, std::ostream& out, std::ostream& err) {
    SceneLoader loader(AllTypes());
    Scene scene;
    ScenePlaces places;
    std::vector<std::string> errors;
    if (!loader.LoadFile(scene, path, errors, LoadMode::Check, &places)) {
        for (const std::string& error : errors) err << error << "\n";
        return kExitDataFault;
    }
    if (!ReportContent(scene, places, err)) return kExitDataFault;
    std::map<std::string, int> components;
    std::size_t objects = 0;
    // The total includes the objects under the template roots, while the number in brackets counts
    // those roots alone.
    for (const auto* roots : {&scene.Roots(), &scene.TemplateRoots()}) {
        Hierarchy::ForEach(*roots, true, [&](GameObject& object) {
            ++objects;
            for (const auto& component : object.Components())
                ++components[component->GetType().name];
        });
    }
    out << path << ": " << objects << " objects (" << scene.TemplateRoots().size()
        << " templates)\n";
    for (const auto& [type, count] : components) out << "  " << type << " " << count << "\n";
    return 0;
}

int LoadGameScene(Scene& scene, const TypeRegistry& types, const std::string& path,
                  const std::vector<std::string>& overrides, std::ostream& err) {
    SceneLoader loader(types);
    ScenePlaces places;
    std::vector<std::string> errors;
    if (!loader.LoadFile(scene, path, errors, LoadMode::Check, &places)) {
        for (const std::string& error : errors) err << error << "\n";
        return kExitDataFault;
    }
    // The overrides are in place before the content is checked and before anything wakes.
    for (const std::string& assignment : overrides) {
        // The first override that fails ends the load, with the earlier ones already applied to
        // the scene.
        std::string error;
        if (!loader.ApplyOverride(scene, assignment, error)) {
            err << error << "\n";
            return kExitDataFault;
        }
    }
    if (!ReportContent(scene, places, err)) return kExitDataFault;
    // Reached only when the load, the overrides and the content check have all passed; after
    // kExitDataFault the scene's build has not been ended.
    scene.EndBuild();
    return 0;
}

}  // namespace sizeway
