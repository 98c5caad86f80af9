#pragma once

// The registered bodies: integration at the start of a step and sleep at its end.
//
// Invariant: `visited_` holds, in registration order, every registered body that is not
// quiet; a quiet body (kinematic and left where it was, or inactive) is in `bodies_` alone and
// is heard of (Note) before anything the step reads of it changes, which puts it back in
// `visited_` at its place for the next step. So bodies are integrated in registration order
// and a step costs the bodies that move.

#include <cstdint>
#include <vector>

#include "core/base/Math.h"

namespace sizeway {

class Rigidbody;

class BodySet {
  public:
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    /// `body`'s placement, activity or kind changed: a quiet one is integrated again.
    void Note(Rigidbody& body);
    /// Moves every body that is not quiet by `step` seconds under `gravity`.
    void Integrate(float step, Vector3 gravity);
    /// Puts dynamic bodies at rest to sleep and wakes sleeping ones that lost their support.
    void UpdateSleep(float step);

  private:
    void WakeNoted();
    /// Integrates one body; false when it turned quiet.
    bool Move(Rigidbody& body, float step, Vector3 gravity);
    bool StandStill(Rigidbody& body, float step);

    std::vector<Rigidbody*> bodies_;   // in registration order
    std::vector<Rigidbody*> visited_;  // not quiet, in registration order
    std::vector<Rigidbody*> noted_;    // heard of since the last step
    uint64_t nextOrder_ = 0;
};

}  // namespace sizeway
