#pragma once

// What each kind of road part does to a runner that touches it, as one table with one row per
// kind. The runner's body resolves a touch from its row, the bot and the level report read their
// choices from it, and the scene generator and the content notes get the same rows as text
// (tools/scene/road_kinds.json, the table in docs/content.md), which a test keeps in step.
//
// To add a kind:
//   1. add the member to RoadPartType's member list (RoadPartType.h) with the next free number,
//      which gives it its stored name too;
//   2. add its row to kRoadPartKinds in RoadPartKind.cpp, in enumeration order, with the words
//      the restart window says when the kind knocks a runner out (its colour is the one the
//      generator draws the kind in, which the generator checks);
//   3. run the track tests with SIZEWAY_WRITE_ROAD_KINDS=1 set, which rewrites the two text
//      forms, and commit them;
//   4. give the generator (tools/scene/content.py and generate_scene.py) the kind's interval and
//      its build, and the content notes a line on how it looks.
// An outcome that no column can express yet needs a new column (or a new value of one) and its
// step in CharacterMaster::Resolve; every other reader then sees it from the table.

#include <cstdint>
#include <span>
#include <string>

#include "track/RoadPartType.h"

namespace sizeway {

/// The runner's motion after a touch.
enum class PartMotion : uint8_t {
    None,    ///< keeps running
    Jump,    ///< jumps with half the force, straight up, using the row's trigger
    Fall,    ///< falls, pushed by the force in the row's direction, after the row's delay
    Finish,  ///< reaches the finish: stops running and counts as finished
};

/// Where the push of a fall points (the jump always goes up).
enum class PartForce : uint8_t {
    None,  ///< no push
    Down,  ///< into the ground
    Back,  ///< back along the road
    Side,  ///< to the left or the right, one of the two at random
};

/// Scaled seconds before a fall takes hold.
enum class PartDelay : uint8_t {
    None,   ///< at once
    Fell,   ///< the body's charFellDelay (holes, brick floors)
    Knock,  ///< CharacterMaster::kKnockDelay (brick wall, hammer)
};

/// The animation trigger the outcome fires (a fall always fires the body's fall trigger).
enum class PartTrigger : uint8_t {
    None,      ///< none of its own
    Jump,      ///< the body's jump trigger
    LongJump,  ///< the body's long-jump trigger
    Hook,      ///< the body's strike-through trigger, fired at once
};

/// How the bot picks its scale when it aims at a part of this kind.
enum class BotAim : uint8_t {
    Factor,       ///< the part's factor for the bot's level
    RandomShare,  ///< a random share of that factor, so a low enough scale is luck
};

/// What happens, in this order: the trigger (unless it belongs to a jump), the part's own
/// Interact, the stub's delayed removal, the motion, then a haptic pulse for the player.
struct PartOutcome {
    PartMotion motion = PartMotion::None;
    PartForce force = PartForce::None;
    PartDelay delay = PartDelay::None;
    PartTrigger trigger = PartTrigger::None;
    /// The part's Interact runs (breaks, opens, shows or plays its obstacle).
    bool interact = false;
    /// The part's stub goes after CharacterMaster::kStubRemoveDelay.
    bool removeStub = false;
    /// A haptic pulse for the player's body.
    bool haptic = false;

    friend bool operator==(const PartOutcome&, const PartOutcome&) = default;
};

/// What the restart window says after a part of this kind knocked the runner out: the cause in
/// the obstacle's own colour and words, and the gesture that passes it. The side comes from the
/// runner's scale at the hit against the part's interval.
struct PartFailure {
    /// The obstacle's colour as "#rrggbb" (the colour family the scene draws the kind in).
    const char* colour = "#ffffff";
    /// The scale was below the interval (also the sentence of a kind that fells at any scale).
    const char* below = "";
    /// The scale was above the interval.
    const char* above = "";
};

/// One row: a kind and what touching it does.
struct RoadPartKind {
    RoadPartType type = RoadPartType::Empty;
    /// When the scale is inside [minScaleFactor, maxScaleFactor].
    PartOutcome inside;
    /// When it is outside.
    PartOutcome outside;
    /// The first touch only activates the part (its Interact, shared by both roads on a twin
    /// part); the outcomes apply to touches once it is active.
    bool firstTouchActivates = false;
    /// The bot's aim at this kind.
    BotAim botAim = BotAim::Factor;
    /// The generator sets a negative customScaleTime on such parts, so the bot takes its scale at
    /// once instead of over its scaleTime.
    bool botSnaps = false;
    /// The restart window's words after this kind knocked the runner out.
    PartFailure failure;

    /// The scale decides the outcome (the two outcomes differ).
    bool ScaleDecides() const { return !(inside == outside); }
    /// Some touch of this kind can make the runner fall.
    bool CanFell() const {
        return inside.motion == PartMotion::Fall || outside.motion == PartMotion::Fall;
    }
};

/// Every row, in enumeration order.
std::span<const RoadPartKind> RoadPartKinds();
/// The row of `type`; a value outside the enumeration gets the plain road's row (only passed).
const RoadPartKind& KindOf(RoadPartType type);
/// The failure sentence for a runner of `scale` knocked out by a part of `type` whose interval
/// ends at `maxScale`: the row's `above` sentence past that end, else its `below` one.
const char* FailureSentence(RoadPartType type, float scale, float maxScale);
/// The kind's member name ("BigHole"), or its number for a value outside the enumeration.
std::string RoadPartKindName(RoadPartType type);

/// The table as the generator reads it: a JSON object, one member per kind, ending in a newline.
std::string RoadPartKindsJson();
/// The table as the content notes show it: a Markdown table, ending in a newline.
std::string RoadPartKindsMarkdown();

}  // namespace sizeway
