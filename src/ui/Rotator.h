#pragma once

// Turns an object from the rotation it had when this component was created to a given rotation,
// or to one of a list of named rotations. Every rotation starts from that captured rotation, not
// from the current one. Started only by scene bindings; advances by scaled frame time.

#include <optional>
#include <string>
#include <vector>

#include "core/base/Math.h"
#include "core/object/EventChannel.h"
#include "core/object/GameObject.h"
#include "core/reflect/ReflectionFwd.h"
#include "ui/NamedVector3.h"

namespace sizeway {

class Rotator : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(Rotator, Component)

    /// Named target rotations (Euler angles in degrees).
    std::vector<NamedVector3> rotationsList;
    /// Euler angles in degrees of the rotation to reach.
    Vector3 targetRotation;
    /// Seconds of a rotation.
    float rotateDuration = 1;
    /// Raised when a rotation starts.
    EventChannel<> onStartRotation;
    /// Raised when it ends.
    EventChannel<> onEndRotation;
    /// World rotation of the target captured when the component was created.
    Quaternion _startRotation;
    /// The object to turn; unset: this component's own object.
    Handle<Transform> targetTransform;

    /// Turns to targetRotation; nothing when it is the zero vector.
    void StartRotate();
    /// Turns to the named rotation; nothing for a name not in the list.
    void StartRotate(std::string rotationName);
    /// The vector of the first entry named exactly `rotationName`, or none.
    std::optional<Vector3> GetRotationByName(const std::string& rotationName) const;

    static void Describe(TypeBuilder<Rotator>& type);

  protected:
    void Awake() override;

  private:
    Routine StepRotate();
};

}  // namespace sizeway
