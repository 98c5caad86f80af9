#pragma once

// Poses a runner's primitive model each frame from its animator, so that a player sees the shape
// the scale gives and what the body is doing. Sits on the body's root beside the Animator (after
// it, so it reads this frame's state) and moves only the nodes it is given.
//
// The scale (the animator's float `scaleParameter`) stretches the root from the flat silhouette
// (flatWidth × flatHeight at 0) through the rest model (the neutral scale 0.5) to the tall one
// (tallWidth × tallHeight at 1), the same silhouette the obstacles are cut from. The head keeps
// its size and sits on the neck, so the hat on it is never squashed: the part of the height below
// the neck stretches, the head's `headHeight` does not.
//
// The current state's clip picks the motion: Idle breathes, Run swings arms and legs with a bob,
// Jump and LongJump hop over the clip, Hook charges forward, Fall tumbles forward, Win raises the
// arms and bounces, Lose slumps. The normalised time of the state drives each one, so the motion
// speeds up with the animator's playback speed (a tall runner runs faster).
//
// Once the animator is switched off (the ragdoll took the body), the limbs belong to the physics
// and are left alone; a set fall trigger still tips the root forward over `ragdollTumbleSeconds`.
// Nothing here allocates after Awake.

#include <string>

#include "core/anim/Animator.h"
#include "core/base/Math.h"
#include "core/object/GameObject.h"
#include "core/object/Transform.h"
#include "core/reflect/ReflectionFwd.h"
#include "runners/AxisTurns.h"
#include "runners/BodyPoseFrame.h"
#include "runners/PoseClip.h"

namespace sizeway {

class BodyPose : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(BodyPose, Component)

    // --- Silhouette (world units of the rest model) ---

    /// Height and width at scale 0.
    float flatHeight = 0.8f;
    float flatWidth = 1.8f;
    /// Height and width at scale 1.
    float tallHeight = 2.4f;
    float tallWidth = 0.5f;
    /// Height of the head above the neck: the part of the body that keeps its size.
    float headHeight = 0.5f;

    // --- Motion ---

    /// Float parameter that carries the scale.
    std::string scaleParameter = "ScaleAnimTime";
    /// Trigger that starts a fall (read while the ragdoll holds the body).
    std::string fallParameter = "Fall";
    /// Arm and leg swing of the run cycle, degrees each way.
    float runSwing = 40;
    /// Peak of a jump's and a long jump's hop, model units.
    float jumpHeight = 0.6f;
    float longJumpHeight = 1.0f;
    /// How long the ragdoll's forward tip takes.
    float ragdollTumbleSeconds = 0.6f;

    // --- Posed nodes (parts of the body; any may be missing) ---

    Handle<Transform> head;
    Handle<Transform> leftArm;
    Handle<Transform> rightArm;
    Handle<Transform> leftLeg;
    Handle<Transform> rightLeg;

    /// Height of the silhouette at `scale` (clamped to 0..1).
    float Height(float scale) const;
    /// Width of the silhouette at `scale` (clamped to 0..1).
    float Width(float scale) const;
    /// The stretch of the rest model (the neutral silhouette) that gives the silhouette at
    /// `scale`: x width, y the part below the neck, z depth.
    Vector3 ShapeAt(float scale) const;
    /// The pose of `clip` at normalised time `time` (wrapped for loops) and `scale`.
    BodyPoseFrame Compute(PoseClip clip, float time, float scale) const;
    /// The pose last applied.
    const BodyPoseFrame& Current() const { return _frame; }

    static void Describe(TypeBuilder<BodyPose>& type);

  protected:
    /// Finds the animator and records the rest placement of the root and the posed nodes.
    void Awake() override;
    /// Reads the animator and applies the pose.
    void Update() override;

  private:
    /// A node's rest placement, local to the root, and for a limb the joint it turns about.
    struct Rest {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale = Vector3::One();
        /// A capsule's half length is its y scale: its top end is the joint (shoulder or hip).
        Vector3 half;
        Vector3 joint;
    };
    static Rest Record(const Transform* node);
    /// Places the root: stretched, lifted and leaning about the feet.
    void ApplyRoot(const BodyPoseFrame& frame);
    /// Keeps the head at its own size on top of the stretched neck.
    void ApplyHead(const BodyPoseFrame& frame);
    /// Turns a limb about the top end of its capsule (shoulder or hip).
    void ApplyLimb(Transform* limb, const Rest& rest, float swing, float raise);
    /// The ragdoll's forward tip: the root alone, limbs left to the physics.
    void ApplyRagdoll();

    Handle<Animator> _animator;
    BodyPoseFrame _frame;
    Rest _root, _head, _leftArm, _rightArm, _leftLeg, _rightLeg;
    float _ragdollTime = 0;
    AxisTurns _aboutAcross{{1, 0, 0}};  // forward leans and swings
    AxisTurns _aboutFacing{{0, 0, 1}};  // sideways lifts
};

}  // namespace sizeway
