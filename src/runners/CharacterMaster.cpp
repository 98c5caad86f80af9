/*
 * Builds a runner's body, applies its scale and decides what a touched road part does to it. Init
 * records the start values that Create, ChangeScale and Clear build on, so it must run before
 * them. A touch goes from OnRoadPartTriggerEnter to ResolvePart, which picks an outcome by
 * _currentScale and applies first its effects, then its motion. A fall passes through
 * CharFellByForceDelayed, CharFell, DelayedDead and GameOver, while CheckIsDead watches the height
 * separately and can reach GameOver too. Create sets isAlive again; GameOver clears it.
 */
#include "runners/CharacterMaster.h"

#include <algorithm>

#include "core/base/Log.h"
#include "core/base/Random.h"
#include "core/object/Scene.h"
#include "core/reflect/Reflection.h"
#include "runners/HapticMaster.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(CharacterMaster)

namespace {

// Collider height H and centre height C for a scale: both branches meet at 0.5 (9.6, 4.6), and
// the interpolation factors are clamped, so values outside [0, 1] keep the end shapes.
constexpr float kNeutralHeight = 9.6f;
constexpr float kTallHeight = 13.5f;
constexpr float kLowCenter = 5.4f;
constexpr float kNeutralCenter = 4.6f;
constexpr float kHighCenter = 2.9f;

struct ColliderShape {
    float height;
    float center;
};

// Above 0.5 the collider grows and its centre sinks; below, only the centre moves. For example,
// 0.75 gives a = 0.5, height 11.55 and centre 3.75, while 0.25 gives height 9.6 and centre 5.0.
ColliderShape ShapeForScale(float s) {
    const float a = 2 * s - 1;
    if (s > 0.5f) {
        return {math::Lerp(kNeutralHeight, kTallHeight, a),
                math::Lerp(kNeutralCenter, kHighCenter, a)};
    }
    return {kNeutralHeight, math::Lerp(kLowCenter, kNeutralCenter, 2 * s)};
}

// Active within the body instance itself, whatever the container's own state.
bool ActiveInBody(const GameObject& node, const GameObject& body) {
    // Climbs from the node and stops at the body, so an inactive container above it does not
    // count. A node that is not under the body runs out of parents and yields false.
    for (const Transform* t = &node.GetTransform(); t; t = t->Parent()) {
        if (!t->GetGameObject().ActiveSelf()) return false;
        if (&t->GetGameObject() == &body) return true;
    }
    return false;
}

}  // namespace

// State that belongs to one body or run, such as animator, charGO, _knockOut, isAlive and
// isFinished, is not registered here; the methods below set it. The methods that take an object or
// component pointer are not registered either.
void CharacterMaster::Describe(TypeBuilder<CharacterMaster>& type) {
    type.Field("characterType", &CharacterMaster::characterType);
    type.Field("hatsMaster", &CharacterMaster::hatsMaster);
    type.Field("charTemplate", &CharacterMaster::charTemplate);
    type.Field("customMaterial", &CharacterMaster::customMaterial);
    type.Field("charContainer", &CharacterMaster::charContainer);
    type.Field("idleAnimName", &CharacterMaster::idleAnimName);
    type.Field("scaleAnimParamName", &CharacterMaster::scaleAnimParamName);
    type.Field("runningFlagName", &CharacterMaster::runningFlagName);
    type.Field("winFlagName", &CharacterMaster::winFlagName);
    type.Field("loseFlagName", &CharacterMaster::loseFlagName);
    type.Field("fallTriggerName", &CharacterMaster::fallTriggerName);
    type.Field("jumpTriggerName", &CharacterMaster::jumpTriggerName);
    type.Field("longJumpTriggerName", &CharacterMaster::longJumpTriggerName);
    type.Field("hookTriggerName", &CharacterMaster::hookTriggerName);
    type.Field("boxCollider", &CharacterMaster::boxCollider);
    type.Field("capsuleCollider", &CharacterMaster::capsuleCollider);
    type.Field("usePhysic", &CharacterMaster::usePhysic);
    type.Field("rigidbody", &CharacterMaster::rigidbody);
    type.Field("materialFloatValueName", &CharacterMaster::materialFloatValueName);
    type.Field("forceK", &CharacterMaster::forceK);
    type.Field("downYPos", &CharacterMaster::downYPos);
    type.Field("onCharDead", &CharacterMaster::onCharDead);
    type.Field("onCharFell", &CharacterMaster::onCharFell);
    type.Field("onCharKnocked", &CharacterMaster::onCharKnocked);
    type.Field("onCleanPass", &CharacterMaster::onCleanPass);
    type.Field("onSmash", &CharacterMaster::onSmash);
    type.Field("charFellDelay", &CharacterMaster::charFellDelay);
    type.Field("onCollectableItemCollected", &CharacterMaster::onCollectableItemCollected);
    type.Field("useRagdoll", &CharacterMaster::useRagdoll);
    type.Field("ragdollMainRigidbodyName", &CharacterMaster::ragdollMainRigidbodyName);
    type.Field("objMover", &CharacterMaster::objMover);
    type.Field("charMover", &CharacterMaster::charMover);
    type.Field("onUpdatePos", &CharacterMaster::onUpdatePos);
    type.Operation("Init", &CharacterMaster::Init);
    type.Operation("Create", &CharacterMaster::Create);
    type.Operation("CreateRandomHat", &CharacterMaster::CreateRandomHat);
    type.Operation("ChangeScale", &CharacterMaster::ChangeScale);
    type.Operation("ChangeRagdollEnabled", &CharacterMaster::ChangeRagdollEnabled);
    type.Operation("ChangeIsRunning", &CharacterMaster::ChangeIsRunning);
    type.Operation("SetAnim", &CharacterMaster::SetAnim);
    type.Operation("Run", &CharacterMaster::Run);
    type.Operation("Stop", &CharacterMaster::Stop);
    type.Operation("Win", &CharacterMaster::Win);
    type.Operation("Lose", &CharacterMaster::Lose);
    type.Operation("Clear", &CharacterMaster::Clear);
    type.Operation("UpdatePos", &CharacterMaster::UpdatePos);
    type.Operation("CharFell", &CharacterMaster::CharFell);
    type.Operation("GameOver", &CharacterMaster::GameOver);
}

void CharacterMaster::ReportMissing(const char* what) const {
    Log::Write("CharacterMaster on " + GetGameObject().Name() + ": the scene sets no " + what);
}

// --- Body ---

void CharacterMaster::Init() {
    // These records must be taken before anything moves the runner or reshapes its colliders,
    // because later calls treat them as the start state. Each reference is optional here and is
    // skipped when unset.
    if (charMover) charMoverStartPos = charMover->LocalPosition();
    if (charContainer) {
        _charTransform = &charContainer->GetTransform();
        _charStartPosition = _charTransform->LocalPosition();
        _charStartRotation = _charTransform->LocalRotation();
    }
    if (boxCollider) {
        _startBoxColliderSize = boxCollider->Size();
        _startBoxColliderCenter = boxCollider->Center();
    }
    if (capsuleCollider) _startCapsuleColliderCenter = capsuleCollider->Center();
    if (objMover) {
        objMover->Init();
        // From here on the mover drives the position: what it reports goes to UpdatePos, which
        // adds it to charMover's z.
        objMover->onUpdatePosition.AddListener(this, &CharacterMaster::UpdatePos);
    }
}

// The order matters: TakeBodyParts fills the lists that ChangeRagdollEnabled walks and finds the
// renderer that ChangeScale writes to, so both come after it. Without a template or container
// nothing is built and _isCreated stays as it was.
void CharacterMaster::Create() {
    if (!charTemplate || !charContainer) {
        ReportMissing(!charTemplate ? "charTemplate" : "charContainer");
        return;
    }
    GameObject& body = GetScene().Instantiate(*charTemplate, &charContainer->GetTransform(), false);
    charGO = &body;
    animator = body.GetComponent<Animator>();
    // The cached head bone belongs to the body it was found on, even when Create runs twice.
    _hatParentTransform = nullptr;
    TakeBodyParts();
    // Only the player's body gets the current hat and follows later changes of it; other types get
    // one through CreateHat or CreateRandomHat.
    if (hatsMaster && characterType == CharacterType::Player) {
        if (GameObject* hat = hatsMaster->GetCurrentHatTemplate()) CreateHat(hat);
        // Once per body, however often Create runs.
        hatsMaster->onCurrentHatChanged.RemoveListener(this, &CharacterMaster::CreateHat);
        hatsMaster->onCurrentHatChanged.AddListener(this, &CharacterMaster::CreateHat);
    }
    if (useRagdoll) ChangeRagdollEnabled(false);
    charContainer->SetActive(true);
    // The neutral scale: collider height 9.6 and centre 4.6, animation speed 1.5 and a material
    // value of 0.
    ChangeScale(0.5f);
    _isCreated = true;
    if (_charTransform) {
        // The container outlives the body and may have been moved during the last run, for
        // instance by a drop, so it goes back to its Init placement.
        _charTransform->SetLocalPosition(_charStartPosition);
        _charTransform->SetLocalRotation(_charStartRotation);
    }
    if (animator) animator->Play(idleAnimName);
    isAlive = true;
}

// The renderer and, for a ragdoll, the colliders and bodies of the new instance.
void CharacterMaster::TakeBodyParts() {
    GameObject& body = *charGO;
    // Cleared first so that a body without an active renderer does not leave the previous body's
    // renderer in use.
    material = nullptr;
    for (MeshRenderer* renderer : body.GetComponentsInChildren<MeshRenderer>(true)) {
        if (!ActiveInBody(renderer->GetGameObject(), body)) continue;
        // The swap comes before the renderer's own material is asked for, since that is the one
        // ChangeScale writes to later.
        if (customMaterial) renderer->sharedMaterial = customMaterial;
        renderer->material();
        material = renderer;
        // Only the first active renderer is taken; others keep their material and do not receive
        // the scale value.
        break;
    }
    _charColliders.clear();
    _charRigidbodies.clear();
    _ragdollMainRigidbody = nullptr;
    // Without a ragdoll the lists stay empty, so the loops in ChangeRagdollEnabled have nothing to
    // switch.
    if (!useRagdoll) return;
    for (Collider* collider : body.GetComponentsInChildren<Collider>(true)) {
        if (ActiveInBody(collider->GetGameObject(), body)) _charColliders.emplace_back(collider);
    }
    for (Rigidbody* part : body.GetComponentsInChildren<Rigidbody>(true)) {
        if (!ActiveInBody(part->GetGameObject(), body)) continue;
        _charRigidbodies.emplace_back(part);
        // An empty name is ruled out first, so an unset ragdollMainRigidbodyName matches no node
        // and falls get no impulse.
        const bool isMain = !ragdollMainRigidbodyName.empty() &&
                            part->GetGameObject().Name() == ragdollMainRigidbodyName;
        if (isMain) _ragdollMainRigidbody = part;
    }
}

// The worn hat goes first, whatever follows, so a null template simply takes the hat off. The head
// bone is searched by name once per body and then kept in _hatParentTransform; a body without an
// active bone of that name gets no hat.
void CharacterMaster::CreateHat(GameObject* hatTemplate) {
    if (_currentHat) GetScene().Destroy(*_currentHat);
    _currentHat = nullptr;
    if (!_hatParentTransform && charGO) {
        for (Transform* node : charGO->GetComponentsInChildren<Transform>(true)) {
            if (node->GetGameObject().Name() != kHeadBoneName) continue;
            if (!ActiveInBody(node->GetGameObject(), *charGO)) continue;
            _hatParentTransform = node;
            break;
        }
    }
    if (!_hatParentTransform || !hatTemplate) return;
    GameObject& hat = GetScene().Instantiate(*hatTemplate, _hatParentTransform.Get(), false);
    hat.SetActive(true);
    _currentHat = &hat;
}

void CharacterMaster::CreateRandomHat() {
    if (hatsMaster) CreateHat(hatsMaster->GetRandomHatTemplate());
}

// Spreads one number over everything that depends on it, and stores it first because ResolvePart
// later judges obstacles by _currentScale. A scale of 1, for instance, gives animation speed 2,
// collider height 13.5 and a material value of 1.
void CharacterMaster::ChangeScale(float newScale) {
    _currentScale = newScale;
    if (animator) {
        animator->SetFloat(scaleAnimParamName, newScale);
        animator->speed = newScale + 1;
    }
    const ColliderShape shape = ShapeForScale(newScale);
    if (boxCollider) {
        // Only y comes from the scale; x and z come from the Init records, so calling this any
        // number of times does not distort the box.
        boxCollider->SetSize({_startBoxColliderSize.x, shape.height, _startBoxColliderSize.z});
        boxCollider->SetCenter(
            {_startBoxColliderCenter.x, shape.center, _startBoxColliderCenter.z});
    }
    if (capsuleCollider) {
        capsuleCollider->SetHeight(shape.height);
        capsuleCollider->SetCenter(
            {_startCapsuleColliderCenter.x, shape.center, _startCapsuleColliderCenter.z});
    }
    if (material && !materialFloatValueName.empty()) {
        // Maps a scale from 0 to 1 onto -1 to 1, with 0.5 at zero: 0.25 becomes -0.5.
        material->material().SetFloat(materialFloatValueName, 2 * newScale - 1);
    }
    if (objMover) objMover->ChangeObjSpeed(newScale);
}

// Exactly one side is in charge: either the animator and the runner's own colliders, or the
// ragdoll parts. While animated, the parts are kinematic and their colliders are triggers, so they
// follow the animation without pushing against anything.
void CharacterMaster::ChangeRagdollEnabled(bool isEnabled) {
    const bool animated = !isEnabled;
    if (animator) animator->SetEnabled(animated);
    if (boxCollider) boxCollider->SetEnabled(animated);
    if (capsuleCollider) capsuleCollider->SetEnabled(animated);
    for (const Handle<Collider>& collider : _charColliders) {
        if (collider) collider->SetTrigger(animated);
    }
    for (const Handle<Rigidbody>& part : _charRigidbodies) {
        if (!part) continue;
        part->SetKinematic(animated);
        // Set from inside the loop: a body without ragdoll parts keeps its interpolation.
        if (characterType == CharacterType::Player && rigidbody) {
            rigidbody->interpolation =
                isEnabled ? RigidbodyInterpolation::None : RigidbodyInterpolation::Extrapolate;
        }
    }
}

void CharacterMaster::ChangeIsRunning(bool newIsRunning) {
    if (animator) animator->SetBool(runningFlagName, newIsRunning);
}

void CharacterMaster::SetAnim(std::string flagName) {
    if (animator) animator->SetBool(flagName, true);
}

void CharacterMaster::Run() {
    // The body must exist before the running flag is set, because the animator comes with it.
    // After a Clear this is what rebuilds the runner.
    if (!_isCreated) Create();
    ChangeIsRunning(true);
    StartRoutine(CheckIsDead());
    if (objMover) objMover->Run();
}

void CharacterMaster::Stop() {
    if (objMover) objMover->Stop();
    ChangeIsRunning(false);
}

void CharacterMaster::Win() {
    SetAnim(winFlagName);
}

void CharacterMaster::Lose() {
    SetAnim(loseFlagName);
}

// Routines stop first, so a pending fall or death cannot act on the runner once it has been reset.
// isAlive is not touched here; the next Create sets it.
void CharacterMaster::Clear() {
    StopAllRoutines();
    if (objMover) objMover->Clear();
    // Set directly rather than through UpdatePos, so this reset raises no onUpdatePos.
    if (charMover) charMover->SetLocalPosition(charMoverStartPos);
    // The bone belongs to the body destroyed below; the next CreateHat has to search again.
    _hatParentTransform = nullptr;
    if (charGO) GetScene().Destroy(*charGO);
    _isCreated = false;
    isFinished = false;
    _knockOut.reset();
    if (rigidbody)
        rigidbody->Sleep();
    else
        ReportMissing("rigidbody");
    // Between Clear and the next Create there is no body to wear a hat, so hat changes are not
    // followed; Create adds the listener again.
    if (hatsMaster)
        hatsMaster->onCurrentHatChanged.RemoveListener(this, &CharacterMaster::CreateHat);
}

float CharacterMaster::GetCurrentZ() const {
    return charMover ? charMover->LocalPosition().z : 0;
}

void CharacterMaster::UpdatePos(float deltaZ) {
    if (!charMover) return;
    Vector3 position = charMover->LocalPosition();
    position.z += deltaZ;
    charMover->SetLocalPosition(position);
    onUpdatePos.Raise(position.z);
}

// --- Obstacle resolution ---

bool CharacterMaster::IsRightInterval(float scale, const RoadPart& roadPart) {
    // Both ends count as inside, so a scale of exactly 0.6 still fits an interval from 0.4 to 0.6.
    return roadPart.minScaleFactor <= scale && scale <= roadPart.maxScaleFactor;
}

float CharacterMaster::GetForceK(const RoadPart& roadPart) const {
    // A part's value of 0 or less means it sets none.
    return roadPart.forceK > 0 ? roadPart.forceK : forceK;
}

void CharacterMaster::PlayerHaptic(HapticEvent event) const {
    if (characterType != CharacterType::Player) return;
    HapticMaster::Haptic(event, GetScene().GetTime().RealtimeSinceStartup());
}

void CharacterMaster::Jump(Vector3 force, const std::string& triggerName) {
    // The delay of 0 skips the wait in the routine.
    StartRoutine(JumpByForceDelayed(force, 0, triggerName));
}

void CharacterMaster::Fall(Vector3 force, float delay) {
    StartRoutine(CharFellByForceDelayed(force, delay));
}

void CharacterMaster::OnRoadPartTriggerEnter(RoadPart* roadPart) {
    // Without a body there is nothing to resolve, and the part is not passed either.
    if (!animator || !roadPart) return;
    // Resolving may run far (a fall ends the race); the part is passed only if it still exists.
    Handle<RoadPart> part = roadPart;
    // The part is handed over by reference, and the handle above tells afterwards whether it
    // survived.
    ResolvePart(*roadPart);
    if (part) part->PassRoadPart();
}

// The kind's row says what happens; the steps run in the order PartOutcome lists them.
void CharacterMaster::ResolvePart(RoadPart& roadPart) {
    const RoadPartKind& kind = KindOf(roadPart.roadPartType);
    const float k = GetForceK(roadPart);
    // For such kinds the first touch only activates the part: no scale test, effects or motion.
    // The caller still passes it, and a touch after activation is resolved in full.
    if (kind.firstTouchActivates && !roadPart.GetIsActivated()) return roadPart.Interact();
    // The scale is judged once, at the touch; the effects and the motion both follow from this one
    // choice.
    const bool inside = IsRightInterval(_currentScale, roadPart);
    const PartOutcome& outcome = inside ? kind.inside : kind.outside;
    // A kind whose outside fells the runner and whose inside does not tests the shape.
    if (inside && kind.outside.motion == PartMotion::Fall &&
        kind.inside.motion != PartMotion::Fall) {
        RaiseCleanPass(roadPart);
    }
    ApplyOutcomeEffects(roadPart, outcome);
    FollowOutcomeMotion(roadPart, outcome, k);
}

// Measures the distance to the nearer end against the width: a scale of 0.3 in an interval from
// 0.2 to 0.6 has margin 0.1 and width 0.4, which gives 0.25. The middle gives 0.5, the highest
// value possible.
void CharacterMaster::RaiseCleanPass(RoadPart& roadPart) {
    const float width = roadPart.maxScaleFactor - roadPart.minScaleFactor;
    const float margin =
        std::min(_currentScale - roadPart.minScaleFactor, roadPart.maxScaleFactor - _currentScale);
    // An interval of zero width would divide by zero; its single fitting scale counts as the
    // middle.
    onCleanPass.Raise(width > 0 ? math::Clamp01(margin / width) : 0.5f);
    roadPart.onRunnerPassed.Raise();
}

void CharacterMaster::ApplyOutcomeEffects(RoadPart& roadPart, const PartOutcome& outcome) {
    if (outcome.trigger == PartTrigger::Hook) {
        // Used without a null test because OnRoadPartTriggerEnter turns back when there is no
        // animator; another caller would have to check first.
        animator->SetTrigger(hookTriggerName);
        onSmash.Raise();
    }
    if (outcome.interact) roadPart.Interact();
    if (outcome.removeStub) roadPart.DelayedRemoveStubObj(kStubRemoveDelay);
    // The row's pulse is the finish's or a wall's broken through; a fall is felt as a blow.
    if (outcome.haptic) {
        PlayerHaptic(outcome.motion == PartMotion::Finish ? HapticEvent::Finish
                                                          : HapticEvent::Strike);
    }
    // Does not depend on the outcome's haptic flag: a falling outcome with the flag set asks for a
    // Strike and then a Knock.
    if (outcome.motion == PartMotion::Fall) PlayerHaptic(HapticEvent::Knock);
}

void CharacterMaster::FollowOutcomeMotion(RoadPart& roadPart, const PartOutcome& outcome, float k) {
    switch (outcome.motion) {
        case PartMotion::Jump:
            // A jump gets half the strength of a fall, so k = 4 pushes upward with 2. An empty
            // trigger name makes the routine use jumpTriggerName.
            return Jump(0.5f * k * Vector3::Up(),
                        outcome.trigger == PartTrigger::LongJump ? longJumpTriggerName : "");
        case PartMotion::Fall:
            // The first fall wins: touching another part while already falling does not overwrite
            // the recorded cause until Clear resets it.
            if (!_knockOut)
                _knockOut = KnockOut{roadPart.roadPartType, _currentScale, roadPart.maxScaleFactor};
            // A push is a blow from an obstacle; a drop into a hole or through a floor (which
            // waits the fall delay, though a hole pulls down) is not.
            if (outcome.force != PartForce::None && outcome.delay != PartDelay::Fell) {
                // Raised at the touch, before the fall delay has passed, so listeners such as
                // CameraShake react to the blow itself and not to the later fall.
                onCharKnocked.Raise();
                roadPart.onRunnerKnocked.Raise();
            }
            return Fall(FallForce(outcome.force, k), FallDelay(outcome.delay));
        case PartMotion::Finish:
            return Finish(roadPart);
        default:
            return;
    }
}

Vector3 CharacterMaster::FallForce(PartForce force, float k) {
    switch (force) {
        case PartForce::Down:
            return -k * Vector3::Up();
        case PartForce::Back:
            return -k * Vector3::Forward();
        case PartForce::Side: {
            const Vector3 right = -Vector3::Left();
            // The random source is drawn from for side pushes only, so adding or removing a draw
            // here shifts the sequence of a seeded run.
            return Random::Value() > 0.5f ? k * right : k * Vector3::Left();
        }
        default:
            return Vector3::Zero();
    }
}

// With the defaults, Fell waits 0.8 s and Knock 0.2 s; counting kDeadDelay, death follows the
// touch after about 3.8 s or 3.2 s.
float CharacterMaster::FallDelay(PartDelay delay) const {
    switch (delay) {
        case PartDelay::Fell:
            return charFellDelay;
        case PartDelay::Knock:
            return kKnockDelay;
        default:
            return 0;
    }
}

void CharacterMaster::Finish(RoadPart& roadPart) {
    // Called before isFinished is set, so code that runs inside this call still sees the flag's
    // earlier value.
    roadPart.FinalLevelPointReached();
    ChangeIsRunning(false);
    isFinished = true;
}

void CharacterMaster::OnCollectableItemTriggerEnter(CollectableItem* collectableItem) {
    if (!collectableItem) return;
    // The item is not used after this call, so a listener may remove it and the pulse still
    // follows.
    onCollectableItemCollected.Raise(collectableItem);
    PlayerHaptic(HapticEvent::Pickup);
}

// The trigger name is taken by value on purpose: a coroutine keeps its own copy of it across a
// wait, while a reference could outlive the string passed to Jump.
Routine CharacterMaster::JumpByForceDelayed(Vector3 force, float delay,
                                            std::string customJumpTriggerName) {
    if (delay > 0) co_await WaitForSeconds(delay);
    if (animator)
        animator->SetTrigger(customJumpTriggerName.empty() ? jumpTriggerName
                                                           : customJumpTriggerName);
    if (usePhysic && rigidbody) rigidbody->AddForce(force, ForceMode::Impulse);
}

Routine CharacterMaster::CharFellByForceDelayed(Vector3 force, float delay) {
    // The runner keeps moving and scaling meanwhile; nothing tests the interval again.
    if (delay > 0) co_await WaitForSeconds(delay);
    // The trigger is set while the animator is still enabled; the ragdoll switch on the next line
    // turns it off.
    if (animator) animator->SetTrigger(fallTriggerName);
    if (useRagdoll) ChangeRagdollEnabled(true);
    // Comes after the ragdoll is switched on, since a kinematic body does not respond to forces.
    // Without a main ragdoll body the runner falls without a push.
    if (usePhysic && _ragdollMainRigidbody) {
        _ragdollMainRigidbody->AddForce(force, ForceMode::Impulse);
    }
    CharFell();
}

void CharacterMaster::CharFell() {
    if (objMover) objMover->Stop();
    onCharFell.Raise();
    // Death is a separate routine, so the runner lies for kDeadDelay seconds and a Clear in that
    // time cancels it.
    StartRoutine(DelayedDead());
}

Routine CharacterMaster::DelayedDead() {
    co_await WaitForSeconds(kDeadDelay);
    GameOver();
}

void CharacterMaster::GameOver() {
    // A fall has already stopped the mover, but the height watch gets here without one.
    if (objMover) objMover->Stop();
    // Listeners run while isAlive is still true; it changes only after they return.
    onCharDead.Raise();
    isAlive = false;
}

Routine CharacterMaster::CheckIsDead() {
    // The watch does not consult isAlive: a fallen runner that also drops low dies twice.
    while (_charTransform && _charTransform->LocalPosition().y > downYPos) {
        // A drop is noticed up to kDeadCheckInterval late. With downYPos at -20, a height of -19.9
        // waits another round and exactly -20 ends the loop.
        co_await WaitForSeconds(kDeadCheckInterval);
    }
    // The loop also ends when the container's node is gone, and that does not count as a death.
    if (_charTransform) GameOver();
}

}  // namespace sizeway
