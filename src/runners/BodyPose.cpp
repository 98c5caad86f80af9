/*
 * Turns an animator's clip, time and scale into a pose and writes it onto a runner's root, head
 * and limbs. Awake records where the nodes rest; Update then computes a new frame and places them
 * from those records, so nothing accumulates. Compute changes no state, and the Apply methods do
 * the moving. The root's stretch also reaches the head, which has to undo it with the same frame.
 * That frame is kept because the ragdoll path reuses its shape and lift.
 */
#include "runners/BodyPose.h"

#include <cmath>

#include "core/object/GameObject.h"
#include "core/object/Scene.h"
#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(BodyPose)

void BodyPose::Describe(TypeBuilder<BodyPose>& type) {
    type.Field("flatHeight", &BodyPose::flatHeight);
    type.Field("flatWidth", &BodyPose::flatWidth);
    type.Field("tallHeight", &BodyPose::tallHeight);
    type.Field("tallWidth", &BodyPose::tallWidth);
    type.Field("headHeight", &BodyPose::headHeight);
    type.Field("scaleParameter", &BodyPose::scaleParameter);
    type.Field("fallParameter", &BodyPose::fallParameter);
    type.Field("runSwing", &BodyPose::runSwing);
    type.Field("jumpHeight", &BodyPose::jumpHeight);
    type.Field("longJumpHeight", &BodyPose::longJumpHeight);
    type.Field("ragdollTumbleSeconds", &BodyPose::ragdollTumbleSeconds);
    type.Field("head", &BodyPose::head);
    type.Field("leftArm", &BodyPose::leftArm);
    type.Field("rightArm", &BodyPose::rightArm);
    type.Field("leftLeg", &BodyPose::leftLeg);
    type.Field("rightLeg", &BodyPose::rightLeg);
}

namespace {

constexpr float kPi = 3.14159265358979f;
// Must stay equal to BasePlayer::kNeutralScale; at this scale ShapeAt gives a stretch of 1 on each
// axis.
constexpr float kNeutralScale = 0.5f;

float SmoothStep(float t) {
    t = math::Clamp01(t);
    return t * t * (3 - 2 * t);
}

}  // namespace

float BodyPose::Height(float scale) const {
    return math::Lerp(flatHeight, tallHeight, scale);
}

float BodyPose::Width(float scale) const {
    return math::Lerp(flatWidth, tallWidth, scale);
}

// Divides the silhouette at `scale` by the neutral one, with the head's height taken out of both.
// With the defaults the neck is at 1.6 - 0.5 = 1.1 and the neutral width is 1.15, so scale 1 gives
// x 0.43, y 1.9 / 1.1 = 1.73 and z 0.66.
Vector3 BodyPose::ShapeAt(float scale) const {
    const float neck = Height(kNeutralScale) - headHeight;
    const float neutralWidth = Width(kNeutralScale);
    if (neck <= 0 || neutralWidth <= 0) return Vector3::One();
    const float width = Width(scale) / neutralWidth;
    // Depth follows the width halfway, so a flat runner looks heavy and a tall one slim.
    return {width, (Height(scale) - headHeight) / neck, std::sqrt(width)};
}

BodyPoseFrame BodyPose::Compute(PoseClip clip, float time, float scale) const {
    BodyPoseFrame f;
    f.shape = ShapeAt(scale);
    const float t = math::Clamp01(time);
    const float wave = std::sin(2 * kPi * t);  // one cycle over a looping clip
    const float arc = std::sin(kPi * t);       // up and back down over a one-shot clip
    switch (clip) {
        case PoseClip::Idle:
            f.leftArmSwing = 4 * wave;
            f.rightArmSwing = -4 * wave;
            f.armRaise = 6;
            break;
        case PoseClip::Run:
            f.lift = 0.06f * std::abs(wave);
            f.pitch = 8;
            f.leftArmSwing = runSwing * wave;
            f.rightArmSwing = -runSwing * wave;
            f.leftLegSwing = -runSwing * wave;
            f.rightLegSwing = runSwing * wave;
            f.armRaise = 8;
            break;
        case PoseClip::Jump:
        case PoseClip::LongJump: {
            const bool isLong = clip == PoseClip::LongJump;
            // A parabola, 0 at both ends and at full height at t = 0.5; a default jump is 0.45 up
            // at t = 0.25.
            f.lift = (isLong ? longJumpHeight : jumpHeight) * 4 * t * (1 - t);
            f.pitch = (isLong ? 12 : 5) * arc;
            f.armRaise = 70 * arc;
            f.leftArmSwing = -20 * arc;
            f.rightArmSwing = 20 * arc;
            f.leftLegSwing = (isLong ? 55 : 35) * arc;
            f.rightLegSwing = -(isLong ? 40 : 25) * arc;
            break;
        }
        case PoseClip::Hook:
            f.pitch = 18 * arc;
            f.leftArmSwing = 95 * arc;
            f.rightArmSwing = -35 * arc;
            f.leftLegSwing = 25 * arc;
            f.rightLegSwing = -25 * arc;
            break;
        case PoseClip::Fall: {
            // The factor 1.6 ends the tumble at t = 0.625; the body lies still for the rest of the
            // clip.
            const float e = SmoothStep(t * 1.6f);
            f.pitch = 90 * e;
            f.lift = 0.2f * e;  // lying on its front, the body rests on the road, not in it
            f.leftArmSwing = f.rightArmSwing = 150 * e;
            f.leftLegSwing = f.rightLegSwing = -20 * e;
            break;
        }
        case PoseClip::Win:
            f.lift = 0.25f * std::abs(wave);
            f.armRaise = 150 + 15 * std::sin(4 * kPi * t);
            break;
        case PoseClip::Lose:
            // Shortens only the part below the neck, since ApplyHead divides by this same value.
            f.shape.y *= 0.94f;
            f.pitch = 22 + 3 * wave;
            f.leftArmSwing = f.rightArmSwing = 12;
            break;
    }
    return f;
}

BodyPose::Rest BodyPose::Record(const Transform* node) {
    if (!node) return {};
    Rest rest{node->LocalPosition(), node->LocalRotation(), node->LocalScale(), {}, {}};
    rest.half = {0, rest.scale.y, 0};
    rest.joint = rest.position + rest.rotation * rest.half;
    return rest;
}

void BodyPose::Awake() {
    Component::Awake();
    _animator = GetComponent<Animator>();
    // The rest must be recorded before the first Update moves a node, or a pose would be taken for
    // the rest.
    _root = Record(&GetTransform());
    _head = Record(head.Get());
    _leftArm = Record(leftArm.Get());
    _rightArm = Record(rightArm.Get());
    _leftLeg = Record(leftLeg.Get());
    _rightLeg = Record(rightLeg.Get());
}

void BodyPose::Update() {
    Component::Update();
    if (!_animator) return;
    if (!_animator->IsEnabled()) return ApplyRagdoll();
    // Reset on every animated frame, so the next ragdoll starts its tip from zero.
    _ragdollTime = 0;
    const float scale = _animator->GetFloat(scaleParameter);
    _frame =
        Compute(PoseClipFromName(_animator->CurrentClip()), _animator->NormalizedTime(), scale);
    ApplyRoot(_frame);
    ApplyHead(_frame);
    ApplyLimb(leftArm.Get(), _leftArm, _frame.leftArmSwing, _frame.armRaise);
    ApplyLimb(rightArm.Get(), _rightArm, _frame.rightArmSwing, _frame.armRaise);
    ApplyLimb(leftLeg.Get(), _leftLeg, _frame.leftLegSwing, 0);
    ApplyLimb(rightLeg.Get(), _rightLeg, _frame.rightLegSwing, 0);
}

// Sets the whole local transform from the rest record, so other changes to it are lost on the next
// animated frame. The lift ignores the stretch: flat and tall runners hop equally high.
void BodyPose::ApplyRoot(const BodyPoseFrame& frame) {
    Transform& root = GetTransform();
    root.SetLocalScale(Vector3::Scale(_root.scale, frame.shape));
    // The root's own scale turns model units into the parent's.
    root.SetLocalPosition(_root.position + Vector3{0, frame.lift * _root.scale.y, 0});
    root.SetLocalRotation(_root.rotation * _aboutAcross.About(frame.pitch));
}

void BodyPose::ApplyHead(const BodyPoseFrame& frame) {
    Transform* node = head.Get();
    if (!node) return;
    const Vector3 shape = frame.shape;
    // Such a stretch can't be undone by division, so the head keeps its last placement. It occurs
    // at scale 0 when headHeight reaches flatHeight.
    if (shape.x <= 0 || shape.y <= 0 || shape.z <= 0) return;
    // Undoing the root's stretch keeps the head (and the hat on it) at its own size; its rest
    // height above the neck is undone the same way, so it sits on the stretched neck.
    const float neck = Height(kNeutralScale) - headHeight;
    Vector3 position = _head.position;
    // A head centre resting at 1.35 over a neck at 1.1, stretched by 1.73, goes to 1.1 + 0.25 /
    // 1.73 = 1.245. The root turns that into 2.15, still 0.25 above the neck, now at 1.9.
    position.y = neck + (_head.position.y - neck) / shape.y;
    node->SetLocalPosition(position);
    node->SetLocalScale(
        {_head.scale.x / shape.x, _head.scale.y / shape.y, _head.scale.z / shape.z});
}

void BodyPose::ApplyLimb(Transform* limb, const Rest& rest, float swing, float raise) {
    if (!limb) return;
    const float outward = rest.position.x < 0 ? -raise : raise;
    // Applied right to left: rest rotation, swing, raise. The swing is negated because a positive
    // turn about x sends a hanging limb backward.
    const Quaternion turn =
        _aboutFacing.About(outward) * _aboutAcross.About(-swing) * rest.rotation;
    limb->SetLocalRotation(turn);
    // Turning alone would spin the capsule about its centre. Placing the centre half a length from
    // the fixed joint keeps the shoulder or hip still.
    limb->SetLocalPosition(rest.joint - turn * rest.half);
}

void BodyPose::ApplyRagdoll() {
    if (!_animator->GetBool(fallParameter) || ragdollTumbleSeconds <= 0) return;
    _ragdollTime += GetScene().GetTime().DeltaTime();
    // Only the lean changes; with the shape kept, the head still fits the neck without ApplyHead.
    // At 0.3 of 0.6 seconds the lean is 45 degrees.
    _frame.pitch = 90 * SmoothStep(_ragdollTime / ragdollTumbleSeconds);
    ApplyRoot(_frame);
}

}  // namespace sizeway
