/*
 * Holds the constant table that says, for each kind of road part, what a touch does to a runner,
 * how the bot aims and which words explain a failure, and serves it as rows, as JSON and as
 * Markdown. A compile-time check ties each row's index to its kind's number, so a lookup is a
 * plain array access with row 0 as the fallback. Both text forms walk the same rows: the JSON
 * spells them out field by field, while the Markdown turns the outcomes into short phrases.
 * Nothing here changes at run time, so the functions can be called in any order.
 */
#include "track/RoadPartKind.h"

#include <array>

namespace sizeway {

namespace {

using M = PartMotion;
using F = PartForce;
using D = PartDelay;
using T = PartTrigger;

// All defaults: no motion, push, trigger, interact, stub removal or haptic. OutcomeWords finds no
// step in it and prints "run on".
constexpr PartOutcome kRun{};
// A runner that fits through a pillar row or a gate opens it (the glass goes).
constexpr PartOutcome kOpen{M::None, F::None, D::None, T::None, true, false, false};
// A runner that does not fit hits the obstacle and is thrown back; its stub goes a little later.
constexpr PartOutcome kBounce{M::Fall, F::Back, D::None, T::None, false, true, false};
// A runner too small for a hole drops into it.
constexpr PartOutcome kDrop{M::Fall, F::Down, D::Fell, T::None, true, false, false};

// One row per kind, in enumeration order (RoadPartKinds checks it). Columns: kind; inside and
// outside the interval {motion, force, delay, trigger, interact, removeStub, haptic}; first
// touch activates; bot aim; bot snaps; the failure {colour, below, above}. The font draws only
// Latin-1, so the sentences keep to it.
constexpr std::array<RoadPartKind, 15> kRoadPartKinds{{
    {RoadPartType::Empty,
     kRun,
     kRun,
     false,
     BotAim::Factor,
     false,
     {"#9aa3b5", "Knocked off the road - keep your runner on its lane",
      "Knocked off the road - keep your runner on its lane"}},
    {RoadPartType::SmallHole,
     {M::Jump, F::None, D::None, T::Jump},
     kDrop,
     false,
     BotAim::Factor,
     false,
     {"#2f8fe8", "Too short to jump the blue gap - slide down to grow tall",
      "Fell into the blue gap - slide down to grow tall"}},
    {RoadPartType::BigHole,
     {M::Jump, F::None, D::None, T::LongJump},
     kDrop,
     false,
     BotAim::Factor,
     true,
     {"#2f8fe8", "Too short to jump the wide blue gap - slide down to grow very tall",
      "Fell into the wide blue gap - slide down to grow very tall"}},
    {RoadPartType::BrickWall,
     {M::None, F::None, D::None, T::Hook, true, false, true},
     {M::Fall, F::Back, D::Knock},
     false,
     BotAim::Factor,
     true,
     {"#f08a24", "Too small to smash the orange wall - slide up to get low and wide",
      "Too tall to smash the orange wall - slide up to get low and wide"}},
    {RoadPartType::BrickFloor,
     {M::Jump, F::None, D::None, T::Jump},
     {M::Fall, F::None, D::Fell},
     true,
     BotAim::Factor,
     false,
     {"#9a5ae0", "Too short to hop the purple floor - slide down to grow tall",
      "Fell through the purple floor - slide down to grow tall"}},
    {RoadPartType::Narrow,
     kRun,
     {M::Fall, F::Side, D::None, T::None, true},
     false,
     BotAim::Factor,
     false,
     {"#2f8fe8", "Too wide for the blue tightrope - slide down to grow tall and thin",
      "Slipped off the blue tightrope - slide down to grow tall and thin"}},
    {RoadPartType::SmallPillars,
     kOpen,
     kBounce,
     false,
     BotAim::Factor,
     false,
     {"#2f8fe8", "Too wide for the blue pillars - slide down to grow thin",
      "Stuck in the blue pillars - slide down to grow thin"}},
    {RoadPartType::BigPillars,
     kOpen,
     kBounce,
     false,
     BotAim::Factor,
     true,
     {"#2f8fe8", "Too wide for the narrow blue pillars - slide down to grow very thin",
      "Stuck in the narrow blue pillars - slide down to grow very thin"}},
    {RoadPartType::Twister,
     {M::Fall, F::Back},
     {M::Fall, F::Back},
     true,
     BotAim::Factor,
     false,
     {"#9a5ae0", "Spun back by the purple twister - grow tall to get there first",
      "Spun back by the purple twister - grow tall to get there first"}},
    {RoadPartType::FinalLevelPoint,
     {M::Finish, F::None, D::None, T::None, false, false, true},
     {M::Finish, F::None, D::None, T::None, false, false, true},
     false,
     BotAim::Factor,
     false,
     {"#9aa3b5", "The bot reached the finish first - grow tall on open road to run faster",
      "The bot reached the finish first - grow tall on open road to run faster"}},
    {RoadPartType::Hammer,
     {M::Fall, F::Down, D::Knock},
     {M::Fall, F::Down, D::Knock},
     false,
     BotAim::RandomShare,
     false,
     {"#e03c3c", "Hit by the red hammer - slide up to duck under it",
      "Too tall for the red hammer - slide up to duck under it"}},
    {RoadPartType::SmallGates,
     kOpen,
     kBounce,
     false,
     BotAim::Factor,
     false,
     {"#f2c630", "Too flat for the yellow gate - slide down a little",
      "Too tall for the yellow gate - slide up a little"}},
    {RoadPartType::BigGates,
     kOpen,
     kBounce,
     false,
     BotAim::Factor,
     true,
     {"#2f8fe8", "Too short for the blue gate - slide down to grow tall",
      "Too tall for the blue gate - slide up a little"}},
    {RoadPartType::SmallWideGates,
     kOpen,
     kBounce,
     false,
     BotAim::Factor,
     true,
     {"#f08a24", "Too flat for the orange slot - slide down a little",
      "Too tall for the orange slot - slide up to shrink flat"}},
    {RoadPartType::BigWideGates,
     kOpen,
     kBounce,
     false,
     BotAim::Factor,
     false,
     {"#2f8fe8", "Too short for the blue door - slide down to grow tall",
      "Too tall for the blue door - slide up a little"}},
}};

// Runs at compile time. A row left out at the end is caught too: the array fills it with a default
// row whose type is Empty (0), which cannot match an index such as 14.
constexpr bool InEnumerationOrder() {
    for (std::size_t i = 0; i < kRoadPartKinds.size(); ++i) {
        if (static_cast<std::size_t>(kRoadPartKinds[i].type) != i) return false;
    }
    return true;
}
// KindOf indexes the table with the enum's number, so a row out of place would give a kind another
// kind's outcomes. The array's size is written out by hand and has to grow with each new row.
static_assert(InEnumerationOrder(), "kRoadPartKinds holds one row per kind, in enumeration order");

// These words are part of the JSON text, so renaming one changes the generated form. A new
// enumerator needs its own case, because the default prints "None" for whatever is not listed.
const char* MotionName(PartMotion motion) {
    switch (motion) {
        case M::Jump:
            return "Jump";
        case M::Fall:
            return "Fall";
        case M::Finish:
            return "Finish";
        default:
            return "None";
    }
}

const char* ForceName(PartForce force) {
    switch (force) {
        case F::Down:
            return "Down";
        case F::Back:
            return "Back";
        case F::Side:
            return "Side";
        default:
            return "None";
    }
}

const char* DelayName(PartDelay delay) {
    switch (delay) {
        case D::Fell:
            return "Fell";
        case D::Knock:
            return "Knock";
        default:
            return "None";
    }
}

// Used by both text forms: as a field in the JSON and inside the phrases of the Markdown table.
const char* TriggerName(PartTrigger trigger) {
    switch (trigger) {
        case T::Jump:
            return "Jump";
        case T::LongJump:
            return "LongJump";
        case T::Hook:
            return "Hook";
        default:
            return "None";
    }
}

const char* AimName(BotAim aim) {
    return aim == BotAim::RandomShare ? "RandomShare" : "Factor";
}

// Lower case because the words go into the JSON unquoted, as its boolean literals.
const char* Bool(bool value) {
    return value ? "true" : "false";
}

// Builds a one-line object with every field present, defaults included. kDrop, for instance, gives
// motion "Fall", force "Down", delay "Fell", trigger "None", then interact true and the other two
// flags false.
std::string OutcomeJson(const PartOutcome& o) {
    return std::string("{\"motion\": \"") + MotionName(o.motion) + "\", \"force\": \"" +
           ForceName(o.force) + "\", \"delay\": \"" + DelayName(o.delay) + "\", \"trigger\": \"" +
           TriggerName(o.trigger) + "\", \"interact\": " + Bool(o.interact) +
           ", \"removeStub\": " + Bool(o.removeStub) + ", \"haptic\": " + Bool(o.haptic) + "}";
}

// "interact, fall back after charFellDelay": the steps in the order they run.
std::string OutcomeWords(const PartOutcome& o) {
    std::string words;
    // Puts the separator before each step except the first, so the list never starts or ends with
    // a comma.
    const auto add = [&words](const std::string& step) {
        words += (words.empty() ? "" : ", ") + step;
    };
    // A jump names its trigger in its own phrase below, so it is left out here to avoid listing it
    // twice. The inside of BrickWall has no motion and becomes "Hook trigger, interact, haptic".
    if (o.trigger != T::None && o.motion != M::Jump)
        add(std::string(TriggerName(o.trigger)) + " trigger");
    if (o.interact) add("interact");
    if (o.removeStub) add("stub goes after kStubRemoveDelay");
    if (o.haptic) add("haptic");
    switch (o.motion) {
        case M::Jump:
            add(std::string("jump (") + TriggerName(o.trigger) + " trigger)");
            break;
        case M::Fall: {
            // The push and the delay are optional suffixes on one step. The outside of SmallHole
            // reads "fall pushed down after charFellDelay", that of BrickFloor, which has no push,
            // "fall after charFellDelay".
            std::string fall = "fall";
            if (o.force == F::Down) fall += " pushed down";
            if (o.force == F::Back) fall += " pushed back";
            if (o.force == F::Side) fall += " pushed to a random side";
            if (o.delay == D::Fell) fall += " after charFellDelay";
            if (o.delay == D::Knock) fall += " after kKnockDelay";
            add(fall);
            break;
        }
        case M::Finish:
            add("finish");
            break;
        default:
            break;
    }
    return words.empty() ? "run on" : words;
}

}  // namespace

// The span views an array with static storage, so it stays valid for the whole program and copies
// no rows.
std::span<const RoadPartKind> RoadPartKinds() {
    return kRoadPartKinds;
}

const RoadPartKind& KindOf(RoadPartType type) {
    const auto index = static_cast<std::size_t>(type);
    // The index is unsigned, so a negative value would turn into a huge one and this single
    // comparison covers both ends of the range.
    return index < kRoadPartKinds.size() ? kRoadPartKinds[index] : kRoadPartKinds[0];
}

const char* FailureSentence(RoadPartType type, float scale, float maxScale) {
    const PartFailure& failure = KindOf(type).failure;
    // The test is strict, so a scale equal to maxScale gets the `below` sentence. So does a scale
    // inside the interval, which matters for kinds that fell at any scale: with maxScale 0.7 the
    // hammer says "Hit by" at 0.6 and "Too tall" at 0.8.
    return scale > maxScale ? failure.above : failure.below;
}

std::string RoadPartKindName(RoadPartType type) {
    // The null pointer only carries the enum's type to DescribeEnum. NameOf yields null for a
    // number it does not know, and the number itself is then printed.
    const std::string* name =
        DescribeEnum(static_cast<RoadPartType*>(nullptr)).NameOf(static_cast<int>(type));
    return name ? *name : std::to_string(static_cast<int>(type));
}

// The text is put together by hand with fixed spacing and row order, so the same table gives the
// same bytes each time.
std::string RoadPartKindsJson() {
    std::string text = "{\n";
    for (const RoadPartKind& kind : kRoadPartKinds) {
        text += "  \"" + RoadPartKindName(kind.type) + "\": {\n";
        text += "    \"value\": " + std::to_string(static_cast<int>(kind.type)) + ",\n";
        text += "    \"inside\": " + OutcomeJson(kind.inside) + ",\n";
        text += "    \"outside\": " + OutcomeJson(kind.outside) + ",\n";
        // Derived by comparing the two outcomes, not stored in the row: false for Twister and
        // Hammer, whose outcomes are equal, and true for SmallHole.
        text += std::string("    \"scaleDecides\": ") + Bool(kind.ScaleDecides()) + ",\n";
        text +=
            std::string("    \"firstTouchActivates\": ") + Bool(kind.firstTouchActivates) + ",\n";
        text += std::string("    \"botAim\": \"") + AimName(kind.botAim) + "\",\n";
        text += std::string("    \"botSnaps\": ") + Bool(kind.botSnaps) + ",\n";
        // The colour and sentences are inserted without escaping, so the table's strings must hold
        // no double quote, backslash or line break.
        text += std::string("    \"failure\": {\"colour\": \"") + kind.failure.colour +
                "\", \"below\": \"" + kind.failure.below + "\", \"above\": \"" +
                kind.failure.above + "\"}\n";
        // JSON allows no comma after the last member. The row is recognised by its address, which
        // works only while the loop binds `kind` by reference; a copy would never match.
        text += &kind == &kRoadPartKinds.back() ? "  }\n" : "  },\n";
    }
    return text + "}\n";
}

std::string RoadPartKindsMarkdown() {
    std::string text =
        "| kind | inside the interval | outside it | first touch | bot |\n"
        "|---|---|---|---|---|\n";
    for (const RoadPartKind& kind : kRoadPartKinds) {
        const std::string inside = OutcomeWords(kind.inside);
        // A kind with equal outcomes shows "the same" instead of repeating the phrase.
        const std::string outside = kind.ScaleDecides() ? OutcomeWords(kind.outside) : "the same";
        std::string bot =
            kind.botAim == BotAim::RandomShare ? "random share of its factor" : "its factor";
        if (kind.botSnaps) bot += ", at once";
        // BigHole ends up as: BigHole, "jump (LongJump trigger)", "interact, fall pushed down
        // after charFellDelay", "resolves", "its factor, at once". A vertical bar inside one of
        // these phrases would split its cell.
        text += "| " + RoadPartKindName(kind.type) + " | " + inside + " | " + outside + " | " +
                (kind.firstTouchActivates ? "only activates" : "resolves") + " | " + bot + " |\n";
    }
    return text;
}

}  // namespace sizeway
