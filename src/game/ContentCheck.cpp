#include "game/ContentCheck.h"

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <typeinfo>
#include <unordered_map>

#include "core/base/Time.h"
#include "core/io/Storage.h"
#include "core/load/ScenePlaces.h"
#include "core/object/GameObject.h"
#include "core/object/Hierarchy.h"
#include "core/object/Scene.h"
#include "core/object/Transform.h"
#include "core/ui/Button.h"
#include "core/ui/Text.h"
#include "flow/GameMaster.h"
#include "progression/SaveLoadMaster.h"
#include "runners/BasePlayer.h"
#include "runners/CharacterMaster.h"
#include "runners/ObjMover.h"
#include "track/ComplexRoadMaster.h"
#include "track/ComplexRoadPart.h"
#include "track/LevelMaster.h"
#include "track/RoadPart.h"
#include "track/Settings.h"
#include "ui/GuiMaster.h"
#include "ui/PointerListener.h"
#include "ui/WindowBase.h"
#include "ui/WindowsManager.h"

namespace sizeway {
namespace {

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Builds one step of a location path: "levels" and 2 give "levels/2". The index counts from 0,
// unlike the level numbers in the messages, which count from 1.
std::string Index(const char* list, std::size_t i) {
    return std::string(list) + "/" + std::to_string(i);
}

// A float as a designer would write it back ("2", "0.5", "1e+30").
std::string Number(double value) {
    std::ostringstream text;
    // Default stream formatting keeps six significant digits and drops trailing zeros, so a third
    // reads as 0.333333.
    text << value;
    return text.str();
}

// The longest scaled time a runner moves between two physics steps: one fixed step, plus the
// longest frame the clock lets run before the next step is due.
constexpr double kStepGap = 0.02 + Time::kMaximumDeltaTime;
// A frame at the steady frame rate, the shortest distance a runner advances in one.
constexpr double kFrameTime = 1.0 / 60.0;

// The distance between a float of magnitude |value| and the next one up.
double FloatSpacing(float value) {
    // Taking the magnitude first makes the step lead away from zero, so -8 and 8 have the same
    // spacing.
    const float magnitude = std::fabs(value);
    // The spacing doubles at each power of two: it is about 0.00000012 at 1 and 0.00195 at 16384.
    // The subtraction is done in double.
    return static_cast<double>(std::nextafter(magnitude, std::numeric_limits<float>::infinity())) -
           magnitude;
}

// Every component of the scene and its templates, inactive ones included, in hierarchy order
// (the scene's trees, then the templates'), gathered once: the checks ask for several types, some
// of them many times. Whether a component is a T depends on its class alone, so the cast is tried
// once per class.
class SceneComponents {
  public:
    explicit SceneComponents(const Scene& scene) {
        // By the address of the class's type_info: one class seen under two addresses (across
        // shared objects) only gets two entries, each cast on its own.
        std::unordered_map<const std::type_info*, std::size_t> classes;
        for (const auto* roots : {&scene.Roots(), &scene.TemplateRoots()}) {
            Hierarchy::ForEach(*roots, true, [&](GameObject& object) {
                for (const auto& component : object.Components()) {
                    const Component& held = *component;
                    const auto [it, added] = classes.try_emplace(&typeid(held), examples_.size());
                    if (added) examples_.push_back(component.get());
                    all_.push_back({component.get(), it->second});
                }
            });
        }
    }

    // Every component of type T (or derived), in hierarchy order.
    template <class T>
    std::vector<T*> AllOf() const {
        std::vector<bool> isT(examples_.size());
        for (std::size_t i = 0; i < examples_.size(); ++i) {
            isT[i] = dynamic_cast<T*>(examples_[i]) != nullptr;
        }
        std::vector<T*> found;
        for (const Entry& entry : all_) {
            if (isT[entry.kind]) found.push_back(dynamic_cast<T*>(entry.component));
        }
        return found;
    }

  private:
    struct Entry {
        Component* component;
        std::size_t kind;  // index into examples_
    };
    std::vector<Entry> all_;
    std::vector<Component*> examples_;  // one component of each class
};

// The names of the elements of type T inside `root`, inactive ones included.
template <class T>
std::set<std::string> NamesInside(const GameObject& root) {
    // Only presence matters to the callers, so elements that share a name collapse into one entry.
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
        : components_(scene), places_(places), findings_(findings) {}

    void Run() {
        CheckGameCount();
        CheckGameActive();
        for (GameMaster* game : components_.AllOf<GameMaster>()) CheckGameMaster(*game);
        for (LevelMaster* levels : components_.AllOf<LevelMaster>()) CheckLevels(*levels);
        CheckTwinPairing();
        for (CharacterMaster* runner : components_.AllOf<CharacterMaster>()) CheckRunner(*runner);
        for (GuiMaster* gui : components_.AllOf<GuiMaster>()) CheckInterfaceWindows(*gui);
        for (WindowBase* window : components_.AllOf<WindowBase>()) CheckWindow(*window);
        for (SaveLoadMaster* save : components_.AllOf<SaveLoadMaster>()) CheckStoredFileName(*save);
    }

  private:
    void Error(const std::string& where, const std::string& what) {
        findings_.push_back({ContentFinding::Severity::Error, where + ": " + what});
    }
    // The word "warning" goes into the text as well as the severity, so the message can still be
    // told from an error when it is printed alone.
    void Warning(const std::string& where, const std::string& what) {
        findings_.push_back({ContentFinding::Severity::Warning, where + ": warning: " + what});
    }

    // The game is the GameMaster's start-up: without one nothing starts and a run never ends;
    // with two, two games would race the same runners.
    void CheckGameCount() {
        std::vector<const GameMaster*> games;
        for (const GameMaster* game : components_.AllOf<GameMaster>()) {
            if (!game->GetGameObject().IsTemplate()) games.push_back(game);
        }
        if (games.empty()) {
            const std::string source = places_.Source().empty() ? "scene" : places_.Source();
            Error(source + ": /objects",
                  "no scene object has a GameMaster; nothing would start the game, and a run "
                  "would never end");
        }
        for (std::size_t i = 1; i < games.size(); ++i) {
            Error(places_.Where(games[i]->GetGameObject()),
                  "a second GameMaster (the first is on " +
                      Quoted(games.front()->GetGameObject().Name()) +
                      "); a scene holds exactly one game");
        }
    }

    // A GameMaster starts the game when it wakes, and an inactive object's components do not
    // wake: with the only one hidden (its object or a parent "active": false) nothing would start
    // the game either. Reported once, at the first, when no scene GameMaster is active.
    void CheckGameActive() {
        const GameMaster* first = nullptr;
        for (const GameMaster* game : components_.AllOf<GameMaster>()) {
            const GameObject& object = game->GetGameObject();
            if (object.IsTemplate()) continue;
            if (object.ActiveInHierarchy()) return;
            if (!first) first = game;
        }
        if (!first) return;  // no GameMaster at all: CheckGameCount reports that
        Error(places_.Where(first->GetGameObject()),
              "the GameMaster on " + Quoted(first->GetGameObject().Name()) +
                  " is inactive (its object or a parent is not active); nothing would start the "
                  "game, and a run would never end");
    }

    void CheckGameMaster(const GameMaster& game) {
        if (game.GetGameObject().IsTemplate()) return;
        // This is the same list that makes GameMaster::InitGame refuse to start, so the check and
        // the start-up agree on which references are required. Several missing names share one
        // finding.
        const std::string missing = game.MissingReferences();
        if (missing.empty()) return;
        Error(places_.Where(game.GetGameObject()),
              "GameMaster: the scene sets no " + missing + "; the game could not start");
    }

    // --- Stored files ---

    // A save's file name is appended to the data directory: anything but a plain name of its own
    // would store the save over the directory itself, over the lock or the preferences, or
    // outside the directory. Only the file forms use the name.
    void CheckStoredFileName(const SaveLoadMaster& save) {
        if (save.GetGameObject().IsTemplate() || save.fileFormat == FileFormat::Prefs) return;
        const std::string problem = StoredFileNameProblem(save.fileName);
        if (problem.empty()) return;
        Error(places_.Where(save, "fileName"), "SaveLoadMaster: " + problem);
    }

    // --- Levels and their sections ---

    void CheckLevels(const LevelMaster& master) {
        if (master.GetGameObject().IsTemplate()) return;
        // No return is needed after this error, since the loop below has nothing to visit.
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
        // The label counts levels from 1 for the reader while the location counts from 0: the
        // first level is "level 1" at levels/0.
        const std::string label = "level " + std::to_string(index + 1) + " " + Quoted(level.name);
        if (level.complexRoadParts.empty()) {
            Error(where + "/complexRoadParts",
                  label + " has no sections; its race would have no road and no finish");
            // Leaving here keeps an empty level from also being reported as one without a finish.
            return;
        }
        bool finish = false;
        for (std::size_t s = 0; s < level.complexRoadParts.size(); ++s) {
            const GameObject* templ = level.complexRoadParts[s].Get();
            const std::string at = where + "/" + Index("complexRoadParts", s);
            if (!templ) {
                Error(at, label + " names no section template here");
                // An empty slot ends only its own check. The remaining sections are still
                // examined, and one of them may supply the finish.
                continue;
            }
            const ComplexRoadPart* section = templ->GetComponent<ComplexRoadPart>();
            if (!section) {
                Error(at, label + ": " + Quoted(templ->Name()) +
                              " has no ComplexRoadPart component, so it is not a section");
                continue;
            }
            CheckSection(*section);
            // Either sign of a finish is enough here. A section with the road part but without the
            // flag already got its own error from CheckSection, so the level is not blamed a
            // second time.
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
        // Empty slots are passed over; CheckSection reports them at their own index.
        for (const Handle<RoadPart>& part : section.roadParts) {
            if (part && part->roadPartType == RoadPartType::FinalLevelPoint) return true;
        }
        return false;
    }

    // Each section template is checked once, however many levels use it.
    void CheckSection(const ComplexRoadPart& section) {
        // The insertion fails for a section already seen, which ends the repeated visit before it
        // can add a finding.
        if (!checkedSections_.insert(&section).second) return;
        const std::string label = "section " + Quoted(section.GetGameObject().Name());
        if (section.roadParts.empty()) {
            Error(places_.Where(section, "roadParts"),
                  label + " has no road parts; it would add nothing to the track");
            // With no parts to look at, the finish tests below would only restate this error for a
            // section that has finalLevelPoint set.
            return;
        }
        if (!section.finalLevelPoint && HasFinalPoint(section)) {
            Error(places_.Where(section, "finalLevelPoint"),
                  label +
                      " holds a FinalLevelPoint road part but finalLevelPoint is not set, so "
                      "reaching the part would not end the race");
        }
        // The reverse mismatch is a warning, because the race can still end when the section is
        // killed. The two tests exclude each other, so a section gets at most one of these
        // findings.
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
            // A road part may sit on the section's own root object or anywhere below it. The root
            // is compared separately, so the test does not depend on whether IsChildOf counts an
            // object as its own child.
            if (&placed != &root && !placed.IsChildOf(root)) {
                Error(at, label + " lists the road part " + Quoted(part->GetGameObject().Name()) +
                              ", which lies outside the section; every copy of the section "
                              "would share it");
                // A part outside the section is reported for its place only; its own values are
                // not examined through this section.
                continue;
            }
            CheckRoadPart(*part, label);
        }
    }

    void CheckRoadPart(const RoadPart& part, const std::string& sectionLabel) {
        const std::string label =
            sectionLabel + ", road part " + Quoted(part.GetGameObject().Name());
        // Written as a negated comparison so that a NaN length is caught along with zero and
        // negative ones; a plain "less than or equal to 0" would let NaN through.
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
        // Equal limits raise no warning: 0.5 and 0.5 still leave one scale that fits, while 0.6
        // and 0.4 leave none.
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
        for (ComplexRoadMaster* road : components_.AllOf<ComplexRoadMaster>()) {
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
                // One twin part anywhere in the sequence is enough to make the pairing matter, so
                // the search stops at the first.
                if (section && !section->GetTwinRoadParts().empty()) return true;
            }
        }
        return false;
    }

    // --- Runners: speeds and positions where a race can end ---

    // A race ends when the player's runner touches the finish. It cannot when the runner does not
    // move forward, when it moves so far between two physics steps that it can pass the finish
    // without touching it, or when its positions are so far from the origin that a float cannot
    // hold its step and the runner stands still.
    void CheckRunner(const CharacterMaster& runner) {
        if (runner.GetGameObject().IsTemplate()) return;
        const ObjMover* mover = runner.objMover.Get();
        if (!mover) return;
        const Settings* settings = mover->settings.Get();
        const float base = settings ? settings->boardSpeed : mover->_objSpeed;
        const float ratio = settings ? settings->speedScaleRatio : mover->speedScaleRatio;
        if (!SpeedsReachFinish(*mover, settings, base, ratio)) return;
        // At its slowest (scale 0) the runner advances base × ratio a second.
        CheckRunnerPlaces(runner, static_cast<double>(base) * ratio * kFrameTime);
    }

    // True when the runner's speeds, read from `settings` or else from the mover, can end a
    // race; each source is judged (and its fault told) once.
    bool SpeedsReachFinish(const ObjMover& mover, const Settings* settings, float base,
                           float ratio) {
        // The forward speed is base × ratio × (1 + scale), scale in [0, 1].
        const double slowest = static_cast<double>(base) * ratio;
        const double fastest = 2 * slowest;
        const void* source = settings ? static_cast<const void*>(settings) : &mover;
        if (!checkedSpeeds_.insert(source).second) return speedsOk_.count(source) != 0;
        const std::string where = settings ? places_.Where(*settings, "boardSpeed")
                                           : places_.Where(mover, "speedScaleRatio");
        const std::string rule = "the forward speed boardSpeed × speedScaleRatio × (1 + scale) (" +
                                 Number(base) + " × " + Number(ratio) + " × (1 + scale))";
        if (!(slowest > 0) || !std::isfinite(static_cast<float>(fastest))) {
            Error(where, rule + " is " + Number(slowest) +
                             " at scale 0, not a finite speed above 0; the runners would "
                             "never reach the finish");
            return false;
        }
        const double finish = ShortestFinish();
        if (fastest * kStepGap > finish) {
            Error(where, rule + " reaches " + Number(fastest) +
                             " units a second, so a runner moves " + Number(fastest * kStepGap) +
                             " between two physics steps, farther than the finish is long (" +
                             Number(finish) +
                             "); it could pass the finish without touching it, and the race "
                             "would not end");
            return false;
        }
        speedsOk_.insert(source);
        return true;
    }

    // The runner advances `step` in one frame at its slowest speed; where a float's spacing is a
    // good part of that, at its start or at its road's, the step is rounded away.
    void CheckRunnerPlaces(const CharacterMaster& runner, double step) {
        auto tooFar = [step](float position) { return FloatSpacing(position) > step / 4; };
        const std::string lost =
            " is so far from the origin that a float cannot hold a runner's step of " +
            Number(step) + " a frame there; the runner would not advance, and the race would " +
            "not end";
        if (const Transform* start = runner.charMover.Get();
            start && tooFar(start->LocalPosition().z) && checkedPlaces_.insert(start).second) {
            Error(places_.Where(start->GetGameObject()),
                  "the runner's start z " + Number(start->LocalPosition().z) + lost);
        }
        for (const BasePlayer* player : components_.AllOf<BasePlayer>()) {
            if (player->characterMaster.Get() != &runner) continue;
            const auto* road = dynamic_cast<const ComplexRoadMaster*>(player->roadMaster.Get());
            if (!road || !tooFar(road->defaultStartPos) || !checkedPlaces_.insert(road).second)
                continue;
            Error(places_.Where(*road, "defaultStartPos"),
                  "the road's start " + Number(road->defaultStartPos) + lost);
        }
    }

    // The length of the shortest finish part a level can reach; infinity without one.
    double ShortestFinish() {
        if (shortestFinish_) return *shortestFinish_;
        double shortest = std::numeric_limits<double>::infinity();
        for (const LevelMaster* master : components_.AllOf<LevelMaster>()) {
            if (master->GetGameObject().IsTemplate()) continue;
            for (const Level& level : master->levels) {
                for (const Handle<GameObject>& templ : level.complexRoadParts) {
                    const ComplexRoadPart* section =
                        templ ? templ->GetComponent<ComplexRoadPart>() : nullptr;
                    if (!section) continue;
                    for (const Handle<RoadPart>& part : section->roadParts) {
                        if (part && part->roadPartType == RoadPartType::FinalLevelPoint &&
                            part->roadLength > 0) {
                            shortest = std::min(shortest, static_cast<double>(part->roadLength));
                        }
                    }
                }
            }
        }
        shortestFinish_ = shortest;
        return shortest;
    }

    // --- Windows ---

    void CheckInterfaceWindows(const GuiMaster& gui) {
        if (gui.GetGameObject().IsTemplate()) return;
        const WindowsManager* manager = gui._windowsManager.Get();
        if (!manager) {
            Error(places_.Where(gui, "_windowsManager"),
                  "GuiMaster has no windows manager; the game could not open its windows");
            // Without a manager there is no window list to search, and each expected name would
            // otherwise add an error with the same cause.
            return;
        }
        // The names come from GuiMaster's own list, so a window added there is checked here
        // without a change. Each missing one gets its own error.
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
            // Without a template there are no element names, so going on would add a warning for
            // each connector on top of the real cause.
            return;
        }
        const WindowBaseContext& context = window.windowBaseContext;
        // Names are kept apart by kind of element, because a connector needs the right component
        // and not just the right name: a button called "Play" does not satisfy a text connector
        // that asks for "Play".
        const std::set<std::string> texts = NamesInside<Text>(*templ);
        const std::set<std::string> buttons = NamesInside<Button>(*templ);
        const std::set<std::string> areas = NamesInside<PointerListener>(*templ);
        // Shared by the four loops below. The field argument is the connector's path inside
        // windowBaseContext, such as "textConnectors/0", so the warning points at the exact entry.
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
        // Field values are written into text elements as well, so they are looked up in the same
        // set as the text connectors.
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

    const SceneComponents components_;
    const ScenePlaces& places_;
    std::vector<ContentFinding>& findings_;
    // Filled by CheckSection, which is reached once for each use of a section in a level.
    std::set<const ComplexRoadPart*> checkedSections_;
    // Speed sources (a Settings or a mover without one) reported once, and those found sound.
    std::set<const void*> checkedSpeeds_;
    // A subset of checkedSpeeds_: a source found there but not here has failed and has its error
    // already.
    std::set<const void*> speedsOk_;
    // Holds both start transforms and roads, as plain addresses, and only those already reported
    // as too far from the origin.
    std::set<const void*> checkedPlaces_;
    std::optional<double> shortestFinish_;
};

}  // namespace

// The findings come back in the order the checks ran, and an empty list means that none of them
// objected. The checker is a temporary that fills the local list before it is returned, so none of
// its references outlive the call.
std::vector<ContentFinding> CheckContent(const Scene& scene, const ScenePlaces& places) {
    std::vector<ContentFinding> findings;
    ContentChecker(scene, places, findings).Run();
    return findings;
}

// Warnings alone, or an empty list, give false.
bool HasErrors(const std::vector<ContentFinding>& findings) {
    for (const ContentFinding& finding : findings) {
        if (finding.severity == ContentFinding::Severity::Error) return true;
    }
    return false;
}

}  // namespace sizeway
