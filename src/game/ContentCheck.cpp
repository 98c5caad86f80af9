#include "game/ContentCheck.h"

#include <map>
#include <set>

#include "core/Button.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "core/ScenePlaces.h"
#include "core/Text.h"
#include "core/Transform.h"
#include "flow/GameMaster.h"
#include "flow/LevelMaster.h"
#include "track/ComplexRoadMaster.h"
#include "track/ComplexRoadPart.h"
#include "track/RoadPart.h"
#include "ui/GuiMaster.h"
#include "ui/PointerListener.h"
#include "ui/WindowBase.h"
#include "ui/WindowsManager.h"

namespace sizeway {
namespace {

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string Index(const char* list, std::size_t i) {
    return std::string(list) + "/" + std::to_string(i);
}

// Every component of type T in the scene and its templates, inactive ones included, in hierarchy
// order.
template <class T>
std::vector<T*> AllOf(const Scene& scene) {
    std::vector<T*> found;
    for (const auto* roots : {&scene.Roots(), &scene.TemplateRoots()}) {
        for (Transform* root : *roots) root->GetGameObject().GetComponentsInChildren(found, true);
    }
    return found;
}

// The names of the elements of type T inside `root`, inactive ones included.
template <class T>
std::set<std::string> NamesInside(const GameObject& root) {
    std::set<std::string> names;
    for (T* element : root.GetComponentsInChildren<T>(true)) {
        names.insert(element->GetGameObject().Name());
    }
    return names;
}

class ContentChecker {
  public:
    ContentChecker(const Scene& scene, const ScenePlaces& places,
                   std::vector<ContentFinding>& findings)
        : scene_(scene), places_(places), findings_(findings) {}

    void Run() {
        for (GameMaster* game : AllOf<GameMaster>(scene_)) CheckGameMaster(*game);
        for (LevelMaster* levels : AllOf<LevelMaster>(scene_)) CheckLevels(*levels);
        CheckTwinPairing();
        for (GuiMaster* gui : AllOf<GuiMaster>(scene_)) CheckInterfaceWindows(*gui);
        for (WindowBase* window : AllOf<WindowBase>(scene_)) CheckWindow(*window);
    }

  private:
    void Error(const std::string& where, const std::string& what) {
        findings_.push_back({ContentFinding::Severity::Error, where + ": " + what});
    }
    void Warning(const std::string& where, const std::string& what) {
        findings_.push_back({ContentFinding::Severity::Warning, where + ": warning: " + what});
    }

    void CheckGameMaster(const GameMaster& game) {
        if (game.GetGameObject().IsTemplate()) return;
        const std::string missing = game.MissingReferences();
        if (missing.empty()) return;
        Error(places_.Where(game.GetGameObject()),
              "GameMaster: the scene sets no " + missing + "; the game could not start");
    }

    // --- Levels and their sections ---

    void CheckLevels(const LevelMaster& master) {
        if (master.GetGameObject().IsTemplate()) return;
        if (master.levels.empty()) {
            Error(places_.Where(master, "levels"), "no levels; there would be nothing to race");
        }
        for (std::size_t i = 0; i < master.levels.size(); ++i) {
            CheckLevel(master, i);
        }
    }

    void CheckLevel(const LevelMaster& master, std::size_t index) {
        const Level& level = master.levels[index];
        const std::string where = places_.Where(master, Index("levels", index));
        const std::string label = "level " + std::to_string(index + 1) + " " + Quoted(level.name);
        if (level.complexRoadParts.empty()) {
            Error(where + "/complexRoadParts",
                  label + " has no sections; its race would have no road and no finish");
            return;
        }
        bool finish = false;
        for (std::size_t s = 0; s < level.complexRoadParts.size(); ++s) {
            const GameObject* templ = level.complexRoadParts[s].Get();
            const std::string at = where + "/" + Index("complexRoadParts", s);
            if (!templ) {
                Error(at, label + " names no section template here");
                continue;
            }
            const ComplexRoadPart* section = templ->GetComponent<ComplexRoadPart>();
            if (!section) {
                Error(at, label + ": " + Quoted(templ->Name()) +
                              " has no ComplexRoadPart component, so it is not a section");
                continue;
            }
            CheckSection(*section);
            finish = finish || section->finalLevelPoint || HasFinalPoint(*section);
        }
        // A finish section set up wrongly is reported once, with the section.
        if (!finish) {
            Error(where + "/complexRoadParts",
                  label +
                      " never reaches a finish: none of its sections has finalLevelPoint set "
                      "or a FinalLevelPoint road part, so its race could not end");
        }
    }

    static bool HasFinalPoint(const ComplexRoadPart& section) {
        for (const Handle<RoadPart>& part : section.roadParts) {
            if (part && part->roadPartType == RoadPartType::FinalLevelPoint) return true;
        }
        return false;
    }

    // Each section template is checked once, however many levels use it.
    void CheckSection(const ComplexRoadPart& section) {
        if (!checkedSections_.insert(&section).second) return;
        const std::string label = "section " + Quoted(section.GetGameObject().Name());
        if (section.roadParts.empty()) {
            Error(places_.Where(section, "roadParts"),
                  label + " has no road parts; it would add nothing to the track");
            return;
        }
        if (!section.finalLevelPoint && HasFinalPoint(section)) {
            Error(places_.Where(section, "finalLevelPoint"),
                  label +
                      " holds a FinalLevelPoint road part but finalLevelPoint is not set, so "
                      "reaching the part would not end the race");
        }
        if (section.finalLevelPoint && !HasFinalPoint(section)) {
            Warning(places_.Where(section, "finalLevelPoint"),
                    label +
                        " has finalLevelPoint set but no FinalLevelPoint road part, so the race "
                        "ends there only when the section is killed");
        }
        const Transform& root = section.GetGameObject().GetTransform();
        for (std::size_t i = 0; i < section.roadParts.size(); ++i) {
            const RoadPart* part = section.roadParts[i].Get();
            const std::string at = places_.Where(section, Index("roadParts", i));
            if (!part) {
                Error(at, label + " names no road part here");
                continue;
            }
            const Transform& placed = part->GetGameObject().GetTransform();
            if (&placed != &root && !placed.IsChildOf(root)) {
                Error(at, label + " lists the road part " + Quoted(part->GetGameObject().Name()) +
                              ", which lies outside the section; every copy of the section "
                              "would share it");
                continue;
            }
            CheckRoadPart(*part, label);
        }
    }

    void CheckRoadPart(const RoadPart& part, const std::string& sectionLabel) {
        const std::string label =
            sectionLabel + ", road part " + Quoted(part.GetGameObject().Name());
        if (!(part.roadLength > 0)) {
            Error(places_.Where(part, "roadLength"),
                  label + ": the length must be above 0, got " + std::to_string(part.roadLength));
        }
        if (part.isTwinRoad && !part.visualObj) {
            Error(places_.Where(part, "visualObj"),
                  label +
                      " is a twin part without a visualObj; the bot's copy could not be "
                      "hidden");
        }
        if (part.minScaleFactor > part.maxScaleFactor) {
            Warning(places_.Where(part, "minScaleFactor"),
                    label +
                        ": minScaleFactor is above maxScaleFactor, so no scale passes it "
                        "cleanly");
        }
    }

    // The bot's twin parts pair, in road order, with the twin parts the player's track laid for
    // the same level. That holds only when the tracks reading one level sequence are one player
    // track and one bot track: a second player track queues every twin part twice, a second bot
    // track finds the queue already emptied, and a bot track alone finds it empty.
    void CheckTwinPairing() {
        std::map<const LevelMaster*, std::vector<const ComplexRoadMaster*>> byLevels;
        for (ComplexRoadMaster* road : AllOf<ComplexRoadMaster>(scene_)) {
            if (road->GetGameObject().IsTemplate()) continue;
            byLevels[road->levelMaster.Get()].push_back(road);
        }
        for (const auto& [levels, roads] : byLevels) {
            if (!levels || !HasTwinParts(*levels)) continue;
            int players = 0;
            int bots = 0;
            for (const ComplexRoadMaster* road : roads) {
                (road->roadType == RoadType::Bot ? bots : players) += 1;
            }
            if (bots == 0 || (players == 1 && bots == 1)) continue;
            Error(places_.Where(*roads.front(), "roadType"),
                  "twin counts do not match: the levels of " +
                      Quoted(levels->GetGameObject().Name()) + " hold twin parts and are read by " +
                      std::to_string(players) + " player track(s) and " + std::to_string(bots) +
                      " bot track(s); twin parts pair only between one player track and one "
                      "bot track");
        }
    }

    static bool HasTwinParts(const LevelMaster& master) {
        for (const Level& level : master.levels) {
            for (const Handle<GameObject>& templ : level.complexRoadParts) {
                const ComplexRoadPart* section =
                    templ ? templ->GetComponent<ComplexRoadPart>() : nullptr;
                if (section && !section->GetTwinRoadParts().empty()) return true;
            }
        }
        return false;
    }

    // --- Windows ---

    void CheckInterfaceWindows(const GuiMaster& gui) {
        if (gui.GetGameObject().IsTemplate()) return;
        const WindowsManager* manager = gui._windowsManager.Get();
        if (!manager) {
            Error(places_.Where(gui, "_windowsManager"),
                  "GuiMaster has no windows manager; the game could not open its windows");
            return;
        }
        for (const char* name : GuiMaster::kOpenedWindows) {
            if (manager->GetWindowByName(name)) continue;
            Error(
                places_.Where(*manager, "windows"),
                std::string("no window is named ") + Quoted(name) + ", which the interface opens");
        }
    }

    void CheckWindow(const WindowBase& window) {
        if (window.GetGameObject().IsTemplate()) return;
        const std::string label = "window " + Quoted(window.name);
        const GameObject* templ = window.windowTemplate.Get();
        if (!templ) {
            Error(places_.Where(window, "windowTemplate"),
                  label + " has no windowTemplate; it could not open");
            return;
        }
        const WindowBaseContext& context = window.windowBaseContext;
        const std::set<std::string> texts = NamesInside<Text>(*templ);
        const std::set<std::string> buttons = NamesInside<Button>(*templ);
        const std::set<std::string> areas = NamesInside<PointerListener>(*templ);
        auto check = [&](const std::set<std::string>& names, const std::string& name,
                         const std::string& field, const char* kind) {
            if (names.count(name)) return;
            Warning(places_.Where(window, "windowBaseContext/" + field),
                    label + ": its template " + Quoted(templ->Name()) + " has no " + kind +
                        " named " + Quoted(name) + "; the connector does nothing");
        };
        for (std::size_t i = 0; i < context.textConnectors.size(); ++i) {
            check(texts, context.textConnectors[i].textName, Index("textConnectors", i),
                  "text element");
        }
        for (std::size_t i = 0; i < context.fieldsValues.size(); ++i) {
            check(texts, context.fieldsValues[i].fieldName, Index("fieldsValues", i),
                  "text element");
        }
        for (std::size_t i = 0; i < context.buttonConnectors.size(); ++i) {
            check(buttons, context.buttonConnectors[i].buttonName, Index("buttonConnectors", i),
                  "button");
        }
        for (std::size_t i = 0; i < context.pointerListenerConnectors.size(); ++i) {
            check(areas, context.pointerListenerConnectors[i].pointerListenerName,
                  Index("pointerListenerConnectors", i), "pointer area");
        }
    }

    const Scene& scene_;
    const ScenePlaces& places_;
    std::vector<ContentFinding>& findings_;
    std::set<const ComplexRoadPart*> checkedSections_;
};

}  // namespace

std::vector<ContentFinding> CheckContent(const Scene& scene, const ScenePlaces& places) {
    std::vector<ContentFinding> findings;
    ContentChecker(scene, places, findings).Run();
    return findings;
}

bool HasErrors(const std::vector<ContentFinding>& findings) {
    for (const ContentFinding& finding : findings) {
        if (finding.severity == ContentFinding::Severity::Error) return true;
    }
    return false;
}

}  // namespace sizeway
