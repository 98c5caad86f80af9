#pragma once

// Solid contacts of one step and their resolution: impulses with a little friction, then
// positional correction.
//
// Invariant: contacts are added in sweep order, and Solve takes them bottom up (a sort by
// height that keeps nothing else of their order), so the same pairs in the same order give
// the same velocities and placements to the bit. Every contact kept for solving has a body that
// can move: one between two immovable bodies is dropped before the rounds.

#include <vector>

#include "core/physics/WorldShape.h"

namespace sizeway {

class Rigidbody;

class ContactSolver {
  public:
    /// Starts a new step's list.
    void Clear() { contacts_.clear(); }
    /// Adds the contact of two solid shapes, if they interpenetrate and one body is dynamic;
    /// `b` is nullptr for a static shape. Counts it on the dynamic bodies and wakes a sleeping
    /// one that something moving touches.
    void Add(Rigidbody* a, const WorldShape& shapeA, Rigidbody* b, const WorldShape& shapeB);
    /// Resolves the step's contacts.
    void Solve(float friction, float bounciness);

  private:
    struct Contact {
        Rigidbody* a;  // nullptr: static
        Rigidbody* b;
        ContactPoint point;
        float height;  // lowest point of the pair, for solving bottom up
        float normalImpulse = 0;
        float inverseMassA = 0;  // 0 for a static, kinematic or sleeping body
        float inverseMassB = 0;
    };

    void TakeMasses();
    /// One round over every contact; true when it changed a velocity or an impulse.
    bool SolveVelocities(bool first, float friction, float bounciness);
    void CorrectPositions();
    void ApplyShifts();

    std::vector<Contact> contacts_;
};

}  // namespace sizeway
