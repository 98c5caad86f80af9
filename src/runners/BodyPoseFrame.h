#pragma once

// One frame of a runner's procedural pose, as BodyPose works it out from the animator: the
// silhouette's stretch, the whole body's hop and lean, and the limbs' angles. Angles are degrees;
// "forward" is the running direction (+z), so the numbers read the way the pose looks.

#include "core/base/Math.h"

namespace sizeway {

struct BodyPoseFrame {
    /// Stretch of the model against its rest size: x width, y height (below the neck), z depth.
    Vector3 shape = Vector3::One();
    /// How far the body is lifted off the ground, in model units (a hop; below 0 it sinks).
    float lift = 0;
    /// Forward lean of the whole body about its feet (a tumble, a slump).
    float pitch = 0;
    /// Forward swing of each arm about its shoulder (negative: backward).
    float leftArmSwing = 0;
    float rightArmSwing = 0;
    /// Sideways lift of both arms about the shoulders: 0 hanging, 180 straight up.
    float armRaise = 0;
    /// Forward swing of each leg about its hip.
    float leftLegSwing = 0;
    float rightLegSwing = 0;
};

}  // namespace sizeway
