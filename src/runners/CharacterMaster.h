#pragma once

// A runner's body. It creates the visible body from a template, puts the worn hat on its head
// bone, turns the runner's scale into animation, collider shape, a material value and forward
// speed, switches between animated and ragdoll physics, drives the run, win and lose animations,
// moves the runner along its track by what ObjMover reports and announces each new position.
//
// The same component resolves the road parts the runner meets by its scale: pass, jump, strike
// through a wall or fall. A fall stops the runner and kills it three seconds later; a watch kills
// a runner whose body dropped to downYPos. Falls, jumps and deaths are routines of this
// component: Clear stops them, Stop does not.
//
// Per level: Create → Run → (ChangeScale any number of times) → Stop → Clear; Run creates the
// body itself when none exists (a restart). The scale is applied as given, without clamping.

#include <optional>
#include <string>
#include <vector>

#include "core/anim/Animator.h"
#include "core/base/Math.h"
#include "core/object/EventChannel.h"
#include "core/object/GameObject.h"
#include "core/object/Transform.h"
#include "core/physics/BoxCollider.h"
#include "core/physics/CapsuleCollider.h"
#include "core/physics/Rigidbody.h"
#include "core/reflect/ReflectionFwd.h"
#include "core/render/Material.h"
#include "core/render/MeshRenderer.h"
#include "progression/HatsMaster.h"
#include "runners/CharacterType.h"
#include "runners/HapticMaster.h"
#include "runners/ObjMover.h"
#include "runners/UpdatedPosEvent.h"
#include "track/CollectableItem.h"
#include "track/CollectableItemCollectedEvent.h"
#include "track/RoadPart.h"
#include "track/RoadPartKind.h"

namespace sizeway {

class CharacterMaster : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(CharacterMaster, Component)

    /// Name of the body node the hat is put on.
    static constexpr const char* kHeadBoneName = "Bip01 Head";
    /// Scaled seconds between a fall and the death it leads to.
    static constexpr float kDeadDelay = 3;
    /// Scaled seconds between two looks of the death watch.
    static constexpr float kDeadCheckInterval = 1;
    /// Scaled seconds after which a pillar or gate failed by scale loses its stub.
    static constexpr float kStubRemoveDelay = 0.7f;
    /// Scaled seconds before the fall at a brick wall and under a hammer.
    static constexpr float kKnockDelay = 0.2f;

    /// Whose body this is.
    CharacterType characterType = CharacterType::Player;
    /// Hat collection; optional.
    Handle<HatsMaster> hatsMaster;
    /// The hat instance now worn.
    Handle<GameObject> _currentHat;
    /// The body model to instantiate; required for Create.
    Handle<GameObject> charTemplate;
    /// Optional material that replaces the body renderer's material.
    std::shared_ptr<Material> customMaterial;
    /// The body instance's animation controller.
    Handle<Animator> animator;
    /// Parent of the body instance; its node is the body's local frame. Required for Create.
    Handle<GameObject> charContainer;
    /// The body instance.
    Handle<GameObject> charGO;
    /// Animation state played when a body is created.
    std::string idleAnimName = "Base Layer.Idle";
    /// Float parameter that receives the scale.
    std::string scaleAnimParamName = "ScaleAnimTime";
    /// Bool parameter: running.
    std::string runningFlagName = "Running";
    /// Bool parameter: won.
    std::string winFlagName = "Win";
    /// Bool parameter: lost.
    std::string loseFlagName = "Lose";
    /// Trigger parameter: fall.
    std::string fallTriggerName = "Fall";
    /// Trigger parameter: normal jump.
    std::string jumpTriggerName = "Jump";
    /// Trigger parameter: long jump.
    std::string longJumpTriggerName = "LongJump";
    /// Trigger parameter: strike through a brick wall.
    std::string hookTriggerName = "Hook";
    /// Optional runner collider reshaped by the scale.
    Handle<BoxCollider> boxCollider;
    /// Optional runner collider reshaped by the scale.
    Handle<CapsuleCollider> capsuleCollider;
    /// Jumps and falls push rigid bodies with impulses.
    bool usePhysic = false;
    /// The runner's main rigid body; required.
    Handle<Rigidbody> rigidbody;
    /// The body renderer; its own material instance receives the scale value.
    Handle<MeshRenderer> material;
    /// Float material parameter driven by the scale; empty means none.
    std::string materialFloatValueName;
    /// Force factor used when a road part gives none.
    float forceK = 1;
    /// Box size and centre at Init (reshaping keeps their x and z).
    Vector3 _startBoxColliderSize;
    Vector3 _startBoxColliderCenter;
    /// Capsule centre at Init (reshaping keeps its x and z).
    Vector3 _startCapsuleColliderCenter;
    /// The container's local placement at Init.
    Vector3 _charStartPosition;
    Quaternion _charStartRotation;
    /// The container's node.
    Handle<Transform> _charTransform;
    /// The last scale applied.
    float _currentScale = 0;
    /// Container height at or below which the runner is dead.
    float downYPos = -20;
    /// Raised when the runner dies.
    EventChannel<> onCharDead;
    /// Raised when the runner falls.
    EventChannel<> onCharFell;
    /// What knocked the runner out, kept from the fall's touch until the next Clear: the part's
    /// kind and interval end and the scale the runner had then; none before a fall.
    struct KnockOut {
        RoadPartType type = RoadPartType::Empty;
        float scale = 0;
        float maxScale = 1;
    };
    std::optional<KnockOut> _knockOut;
    /// Raised when an obstacle knocks the runner back, down or aside, at the blow (its fall
    /// follows); a drop into a hole or through a floor is no knock.
    EventChannel<> onCharKnocked;
    /// Raised when the runner passes an obstacle that tests its shape inside the obstacle's
    /// interval, with how well: the scale's distance to the nearer end of the interval as a share
    /// of its width (0 at an end, 0.5 in the middle).
    EventChannel<float> onCleanPass;
    /// Raised when the runner smashes through an obstacle (a brick wall's strike-through).
    EventChannel<> onSmash;
    /// Scaled seconds before a fall on holes and brick floors.
    float charFellDelay = 0.8f;
    /// Raised with each collectable the runner touches.
    CollectableItemCollectedEvent onCollectableItemCollected;
    /// The body has ragdoll bodies and colliders.
    bool useRagdoll = false;
    /// Every active collider and rigid body of the body instance (ragdoll only).
    std::vector<Handle<Collider>> _charColliders;
    std::vector<Handle<Rigidbody>> _charRigidbodies;
    /// Node name of the ragdoll body that receives fall impulses.
    std::string ragdollMainRigidbodyName;
    /// That body, when found (the last match in hierarchy order).
    Handle<Rigidbody> _ragdollMainRigidbody;
    /// A body instance exists.
    bool _isCreated = false;
    /// False once the runner died.
    bool isAlive = true;
    /// The runner reached the final point.
    bool isFinished = false;
    /// Forward motion driver; optional.
    Handle<ObjMover> objMover;
    /// The node moved along the track; its local z is the track position. Required while running.
    Handle<Transform> charMover;
    /// charMover's local position at Init.
    Vector3 charMoverStartPos;
    /// Raised with the new track position after each move.
    UpdatedPosEvent onUpdatePos;
    /// Cached head bone of the current body instance.
    Handle<Transform> _hatParentTransform;

    // --- Body (in the order the runner uses them) ---

    /// Once at boot: records start placements and collider shapes, connects the mover.
    void Init();
    /// Builds the body instance at scale 0.5, idle, ragdoll off.
    void Create();
    /// Wears a new instance of `hatTemplate` on the head bone, replacing the worn one.
    void CreateHat(GameObject* hatTemplate);
    /// Wears a random hat of the collection.
    void CreateRandomHat();
    /// Applies a scale: animation, collider shape, material value and forward speed.
    void ChangeScale(float newScale);
    /// Switches between animated (false) and ragdoll physics (true).
    void ChangeRagdollEnabled(bool isEnabled);
    /// Sets the running bool.
    void ChangeIsRunning(bool newIsRunning);
    /// Sets the bool parameter `flagName` (win or lose pose).
    void SetAnim(std::string flagName);
    /// Starts running, creating the body first when none exists; starts the death watch.
    void Run();
    /// Stops forward motion and the running animation; routines keep running.
    void Stop();
    /// SetAnim(winFlagName) and SetAnim(loseFlagName).
    void Win();
    void Lose();
    /// Removes the body, stops every routine and puts the runner back at its start.
    void Clear();
    /// The track position: charMover's local z (0 without a charMover).
    virtual float GetCurrentZ() const;
    /// Moves the runner forward by `deltaZ` and reports the new position.
    void UpdatePos(float deltaZ);

    // --- Obstacle resolution ---

    /// Resolves a touched road part by its kind's row (track/RoadPartKind.h) and the current
    /// scale, then passes it.
    void OnRoadPartTriggerEnter(RoadPart* roadPart);
    /// Passes a touched collectable on to the runner.
    void OnCollectableItemTriggerEnter(CollectableItem* collectableItem);
    /// minScaleFactor <= scale <= maxScaleFactor.
    static bool IsRightInterval(float scale, const RoadPart& roadPart);
    /// The part's forceK when positive, else this body's.
    float GetForceK(const RoadPart& roadPart) const;
    /// Stops forward motion, raises onCharFell and starts the delayed death.
    void CharFell();
    /// Stops forward motion, raises onCharDead and marks the runner dead.
    void GameOver();

    static void Describe(TypeBuilder<CharacterMaster>& type);

  private:
    /// After `delay` scaled seconds: a jump trigger (the custom one when not empty) and, with
    /// usePhysic, an impulse on the main body.
    Routine JumpByForceDelayed(Vector3 force, float delay, std::string customJumpTriggerName);
    /// After `delay` scaled seconds: the fall trigger, ragdoll on, an impulse on the main ragdoll
    /// body, then CharFell.
    Routine CharFellByForceDelayed(Vector3 force, float delay);
    /// GameOver after kDeadDelay scaled seconds.
    Routine DelayedDead();
    /// GameOver once the container is at or below downYPos, looking every second.
    Routine CheckIsDead();

    void Jump(Vector3 force, const std::string& triggerName);
    void Fall(Vector3 force, float delay);
    /// The haptic pulse of `event`, for the player's body only.
    void PlayerHaptic(HapticEvent event) const;
    void ResolvePart(RoadPart& roadPart);
    /// Raises how cleanly the runner passed inside a part's interval (1 in its middle, 0 at an
    /// edge) and the part's own pass.
    void RaiseCleanPass(RoadPart& roadPart);
    /// What the row does before the runner moves: the animation, the part's own answer and the
    /// pulses.
    void ApplyOutcomeEffects(RoadPart& roadPart, const PartOutcome& outcome);
    /// The row's motion: a jump, a fall with its push (`k` its strength) or the finish.
    void FollowOutcomeMotion(RoadPart& roadPart, const PartOutcome& outcome, float k);
    /// The push of a fall in `force`'s direction with strength `k` (a side push picks its side).
    static Vector3 FallForce(PartForce force, float k);
    /// Scaled seconds before a fall of `delay`'s kind.
    float FallDelay(PartDelay delay) const;
    /// Marks the runner finished at the final point and stops its running animation.
    void Finish(RoadPart& roadPart);
    void TakeBodyParts();
    void ReportMissing(const char* what) const;
};

}  // namespace sizeway
