#pragma once

// Plays a controller described in the scene: states with clip names and lengths, parameters and
// transitions. Nothing is skinned here; the renderer reads the current state, its normalised time
// and the parameters to pose a body, and tests read them to check what was played.
//
// Each Update (only while enabled and active):
//   1. the state's normalised time advances by delta × speed / clip length (scaled delta, or
//      real delta with unscaledTime), wrapping for looping clips and stopping at 1 otherwise;
//   2. the any-state transitions, then the current state's, are checked in order; the first
//      whose condition holds (and whose exit time has passed) is taken: the new state starts at
//      time 0 and the triggers the condition read are consumed. At most one per Update.
// A trigger stays set until a transition consumes it or ResetTrigger clears it.
// Unknown state or parameter names log one line that names them, and change nothing.

#include <string>
#include <vector>

#include "core/anim/AnimationClip.h"
#include "core/anim/AnimatorParameter.h"
#include "core/anim/AnimatorState.h"
#include "core/object/Component.h"
#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

class Animator : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(Animator, Component)

    // --- Controller (scene fields) ---

    std::vector<AnimatorState> states;
    /// Transitions checked from every state before the state's own.
    std::vector<AnimatorTransition> anyStateTransitions;
    std::vector<AnimatorParameter> parameters;
    /// The state played first; empty: the first state.
    std::string defaultState;
    /// Playback speed multiplier.
    float speed = 1;
    /// Advance with real time, so the animator plays while the game is paused.
    bool unscaledTime = false;

    // --- Playing ---

    /// Switches to `state` at once, from its start.
    void Play(const std::string& state);
    /// Switches to `state` at once, at `normalizedTime` (0..1).
    void PlayAt(const std::string& state, float normalizedTime);
    /// Name of the current state ("" when the controller has none).
    const std::string& CurrentState() const;
    /// Clip of the current state ("" when none).
    const std::string& CurrentClip() const;
    /// Normalised time of the current state: 0..1, wrapped for looping clips.
    float NormalizedTime() const { return normalizedTime_; }
    /// Every clip of the controller, once each, in state order.
    std::vector<AnimationClip> GetClips() const;

    // --- Parameters ---

    void SetFloat(const std::string& name, float value);
    void SetInteger(const std::string& name, int value);
    void SetBool(const std::string& name, bool value);
    /// Sets a trigger until a transition consumes it.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    float GetFloat(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    /// A Bool's value, or whether a Trigger is set.
    bool GetBool(const std::string& name) const;

    static void Describe(TypeBuilder<Animator>& type);

  protected:
    void Awake() override;
    void Update() override;

  private:
    /// Index of parameter `name` of one of `types`, or -1 after logging why.
    int FindParameter(const std::string& name, std::initializer_list<AnimatorParameterType> types,
                      const char* wanted) const;
    int FindState(const std::string& name) const;
    void SyncParameters() const;
    const AnimatorState* Current() const;
    void Advance(float seconds);
    bool Holds(const AnimatorTransition& transition) const;
    /// Index of the parameter `transition` reads (the last of its name), or -1.
    int ParameterOf(const AnimatorTransition& transition) const;
    bool TryTransitions(const std::vector<AnimatorTransition>& transitions);
    void Take(const AnimatorTransition& transition, int target);

    mutable std::vector<float> values_;  // one per parameter; Bool and Trigger as 0 or 1
    int state_ = -1;
    float normalizedTime_ = 0;
    float playedTime_ = 0;  // normalised, not wrapped: for exit times of looping clips
};

}  // namespace sizeway
