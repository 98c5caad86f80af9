/*
 * Runs a state machine whose transitions are steered by named parameter values. Awake picks the
 * starting state; each Update then advances the playing time and tries the any-state transitions,
 * and the current state's own only if none of those was taken. values_ runs parallel to parameters
 * by index, so SyncParameters has to run before values_ is indexed; FindParameter and
 * TryTransitions see to that for their callers. state_ is an index into states, and Current checks
 * its range because the list is public and may change between calls.
 */
#include "core/anim/Animator.h"

#include <cmath>

#include "core/base/Log.h"
#include "core/object/GameObject.h"
#include "core/object/Scene.h"
#include "core/reflect/Reflection.h"

namespace sizeway {

namespace {
// Names are looked up on every transition test; most differ in length or first letter, which
// settles them without a call to compare the rest.
bool SameName(const std::string& a, const std::string& b) {
    // The sizes are known to be equal once a is tested for empty, so a[0] and b[0] both exist.
    return a.size() == b.size() && (a.empty() || a[0] == b[0]) && a == b;
}
}  // namespace

SIZEWAY_DEFINE_TYPE(Animator)

void Animator::Describe(TypeBuilder<Animator>& type) {
    // Only the controller's setup is registered; the running state, its times and the current
    // parameter values are not.
    type.Field("states", &Animator::states);
    type.Field("anyStateTransitions", &Animator::anyStateTransitions);
    type.Field("parameters", &Animator::parameters);
    type.Field("defaultState", &Animator::defaultState);
    type.Field("speed", &Animator::speed);
    type.Field("unscaledTime", &Animator::unscaledTime);
    type.Operation("Play", &Animator::Play);
    type.Operation("SetTrigger", &Animator::SetTrigger);
    type.Operation("ResetTrigger", &Animator::ResetTrigger);
}

namespace {
// CurrentState and CurrentClip return references, so their answer without a state must outlive the
// call.
const std::string kNone;

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "Float";
        case AnimatorParameterType::Int:
            return "Int";
        case AnimatorParameterType::Bool:
            return "Bool";
        case AnimatorParameterType::Trigger:
            return "Trigger";
    }
    return "?";
}
}  // namespace

// --- Controller bookkeeping ---

void Animator::SyncParameters() const {
    // Parameters may be filled in after Awake (code-built controllers): new ones get defaults.
    for (std::size_t i = values_.size(); i < parameters.size(); ++i) {
        const AnimatorParameter& p = parameters[i];
        bool flag =
            p.type == AnimatorParameterType::Bool || p.type == AnimatorParameterType::Trigger;
        // Flags are stored as exactly 0 or 1, so a Bool default of 0.5 becomes 1, while a Float
        // keeps 0.5.
        values_.push_back(flag ? (p.defaultValue != 0 ? 1.0f : 0.0f) : p.defaultValue);
    }
    // Values are matched by position, not name: shortening the list drops values from the end, and
    // the remaining slots keep what they held.
    if (values_.size() > parameters.size()) values_.resize(parameters.size());
}

// The first parameter with the name decides: if its type is not accepted, the search ends there
// with a log line, even if a later one would fit.
int Animator::FindParameter(const std::string& name,
                            std::initializer_list<AnimatorParameterType> types,
                            const char* wanted) const {
    SyncParameters();
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (!SameName(parameters[i].name, name)) continue;
        for (AnimatorParameterType type : types) {
            if (parameters[i].type == type) return static_cast<int>(i);
        }
        Log::Write("Animator on " + GetGameObject().Name() + ": parameter \"" + name + "\" is a " +
                   TypeName(parameters[i].type) + ", not a " + wanted);
        return -1;
    }
    Log::Write("Animator on " + GetGameObject().Name() + ": no parameter named \"" + name + "\"");
    return -1;
}

// Returns the first state of that name, or -1 without logging; PlayAt writes its own message.
int Animator::FindState(const std::string& name) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (SameName(states[i].name, name)) return static_cast<int>(i);
    }
    return -1;
}

const AnimatorState* Animator::Current() const {
    if (state_ < 0 || state_ >= static_cast<int>(states.size())) return nullptr;
    return &states[static_cast<std::size_t>(state_)];
}

void Animator::Awake() {
    Component::Awake();
    SyncParameters();
    int first = defaultState.empty() ? 0 : FindState(defaultState);
    // An unknown defaultState falls back to state 0; -1 is left only for a controller without
    // states.
    state_ = first >= 0 && !states.empty() ? first : (states.empty() ? -1 : 0);
}

// --- Playing ---

void Animator::Play(const std::string& state) {
    PlayAt(state, 0);
}

void Animator::PlayAt(const std::string& state, float normalizedTime) {
    int index = FindState(state);
    if (index < 0) {
        Log::Write("Animator on " + GetGameObject().Name() + ": no state named \"" + state + "\"");
        return;
    }
    state_ = index;
    // Both times start from the clamped value, so 1.5 starts at 1 and exit times count from there.
    normalizedTime_ = math::Clamp01(normalizedTime);
    playedTime_ = normalizedTime_;
}

const std::string& Animator::CurrentState() const {
    const AnimatorState* current = Current();
    return current ? current->name : kNone;
}

const std::string& Animator::CurrentClip() const {
    const AnimatorState* current = Current();
    return current ? current->clip : kNone;
}

std::vector<AnimationClip> Animator::GetClips() const {
    std::vector<AnimationClip> clips;
    for (const AnimatorState& state : states) {
        if (state.clip.empty()) continue;
        bool known = false;
        for (const AnimationClip& clip : clips) known = known || clip.name == state.clip;
        // When several states share a clip, the length comes from the first of them.
        if (!known) clips.push_back({state.clip, state.length});
    }
    return clips;
}

void Animator::Update() {
    Component::Update();
    // Covers states added after Awake, and a list that has shrunk below state_.
    if (!Current() && !states.empty()) state_ = 0;
    if (!Current()) return;
    const Time& time = GetScene().GetTime();
    Advance((unscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime()) * speed);
    // The short circuit keeps it to one transition per Update. When the first call returns false,
    // state_ has not moved, so Current is still valid here.
    if (!TryTransitions(anyStateTransitions)) TryTransitions(Current()->transitions);
}

void Animator::Advance(float seconds) {
    const AnimatorState& state = *Current();
    // A 2 second clip advanced by 0.5 seconds moves on by 0.25. A length of 0 or less would break
    // the division, so such a state plays through in one step.
    float step = state.length > 0 ? seconds / state.length : 1.0f;
    playedTime_ += step;
    if (!state.loop) {
        // Only the visible time stops at 1; playedTime_ runs on, so an exit time above 1 can still
        // be reached.
        normalizedTime_ = math::Clamp01(playedTime_);
        return;
    }
    // A looping state that has played 2.25 lengths shows 0.25, while exit times are compared with
    // 2.25.
    normalizedTime_ = playedTime_ - std::floor(playedTime_);
}

// Expects values_ to be in step with parameters, which TryTransitions ensures before calling. A
// parameter that is not found makes the condition fail without a log line, as this runs every
// frame.
bool Animator::Holds(const AnimatorTransition& transition) const {
    if (transition.exitTime >= 0 && playedTime_ < transition.exitTime) return false;
    // With neither a condition nor an exit time, a transition is never taken.
    if (transition.condition == TransitionCondition::None) return transition.exitTime >= 0;
    const int index = ParameterOf(transition);
    if (index < 0) return false;
    float value = values_[static_cast<std::size_t>(index)];
    switch (transition.condition) {
        case TransitionCondition::None:
            return true;
        case TransitionCondition::If:
            return value != 0;
        case TransitionCondition::IfNot:
            return value == 0;
        case TransitionCondition::Greater:
            return value > transition.threshold;
        case TransitionCondition::Less:
            return value < transition.threshold;
        case TransitionCondition::Equals:
            // Values are stored as floats, so both sides are rounded first: 2.4 equals a threshold
            // of 2.
            return std::lround(value) == std::lround(transition.threshold);
        case TransitionCondition::NotEqual:
            return std::lround(value) != std::lround(transition.threshold);
    }
    return false;
}

int Animator::ParameterOf(const AnimatorTransition& transition) const {
    // Every transition is tested every frame: the place found is kept while the list of
    // parameters keeps its length and the name there is still the one asked for.
    const std::size_t count = parameters.size();
    const int found = transition.foundParameter;
    // The length is compared before the name, and the index is checked against it, so a stale
    // index is not read past the end. A failed search leaves -1, which does not pass here, so the
    // list is searched again next time.
    if (found >= 0 && transition.searchedAmong == count &&
        static_cast<std::size_t>(found) < count &&
        SameName(parameters[static_cast<std::size_t>(found)].name, transition.parameter)) {
        return found;
    }
    // The last parameter of that name counts: searched from the end.
    int index = -1;
    for (std::size_t i = count; i-- > 0;) {
        if (SameName(parameters[i].name, transition.parameter)) {
            index = static_cast<int>(i);
            break;
        }
    }
    transition.foundParameter = index;
    transition.searchedAmong = count;
    return index;
}

// Takes the first transition that holds and leads to an existing state; one with an unknown target
// is passed over and later ones still get their chance.
bool Animator::TryTransitions(const std::vector<AnimatorTransition>& transitions) {
    SyncParameters();
    for (const AnimatorTransition& transition : transitions) {
        // The condition first: most frames it does not hold, and it is cheaper than the search.
        if (!Holds(transition)) continue;
        const int target = FindState(transition.to);
        if (target < 0) continue;
        // From any state, a state does not restart itself.
        if (&transitions == &anyStateTransitions && target == state_) continue;
        Take(transition, target);
        return true;
    }
    return false;
}

// Clears each Trigger with the transition's parameter name, whatever the condition was; Bool, Int
// and Float values stay. Relies on the SyncParameters call in TryTransitions for the index into
// values_.
void Animator::Take(const AnimatorTransition& transition, int target) {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (SameName(parameters[i].name, transition.parameter) &&
            parameters[i].type == AnimatorParameterType::Trigger) {
            values_[i] = 0;
        }
    }
    state_ = target;
    normalizedTime_ = 0;
    // Exit times of the new state count from its own start, so the time played beyond the old one
    // is not carried over.
    playedTime_ = 0;
}

// --- Parameters ---

void Animator::SetFloat(const std::string& name, float value) {
    int i = FindParameter(name, {AnimatorParameterType::Float}, "Float");
    if (i >= 0) values_[static_cast<std::size_t>(i)] = value;
}

void Animator::SetInteger(const std::string& name, int value) {
    int i = FindParameter(name, {AnimatorParameterType::Int}, "Int");
    // Float storage is exact for integers up to 16777216; larger ones may be rounded.
    if (i >= 0) values_[static_cast<std::size_t>(i)] = static_cast<float>(value);
}

void Animator::SetBool(const std::string& name, bool value) {
    int i = FindParameter(name, {AnimatorParameterType::Bool}, "Bool");
    if (i >= 0) values_[static_cast<std::size_t>(i)] = value ? 1.0f : 0.0f;
}

void Animator::SetTrigger(const std::string& name) {
    int i = FindParameter(name, {AnimatorParameterType::Trigger}, "Trigger");
    // Setting a trigger that is already set changes nothing, so two calls before a transition
    // count as one.
    if (i >= 0) values_[static_cast<std::size_t>(i)] = 1;
}

void Animator::ResetTrigger(const std::string& name) {
    int i = FindParameter(name, {AnimatorParameterType::Trigger}, "Trigger");
    if (i >= 0) values_[static_cast<std::size_t>(i)] = 0;
}

float Animator::GetFloat(const std::string& name) const {
    int i = FindParameter(name, {AnimatorParameterType::Float}, "Float");
    return i >= 0 ? values_[static_cast<std::size_t>(i)] : 0.0f;
}

int Animator::GetInteger(const std::string& name) const {
    int i = FindParameter(name, {AnimatorParameterType::Int}, "Int");
    // Rounds to the nearest integer; a missing or wrongly typed parameter gives 0 after
    // FindParameter has logged it.
    return i >= 0 ? static_cast<int>(std::lround(values_[static_cast<std::size_t>(i)])) : 0;
}

bool Animator::GetBool(const std::string& name) const {
    int i =
        FindParameter(name, {AnimatorParameterType::Bool, AnimatorParameterType::Trigger}, "Bool");
    // Reading a Trigger here does not consume it.
    return i >= 0 && values_[static_cast<std::size_t>(i)] != 0;
}

}  // namespace sizeway
