#pragma once

// A perspective camera looking along its object's forward axis (+z), up along its +y. The view
// is framed by its vertical field of view; on a screen narrower than `minAspect` the vertical
// field widens so that the view keeps the width it has at `minAspect`, and what stands at the
// sides of a 9:16 phone stays in view on a 19.5:9 one.

#include "core/base/Math.h"
#include "core/object/Component.h"
#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

class Scene;

class Camera : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(Camera, Component)

    /// Vertical field of view in degrees (on screens at least `minAspect` wide).
    float fieldOfView = 60;
    /// The narrowest screen (width ÷ height) the view is framed for; 0: none.
    float minAspect = 0;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;

    /// The vertical field of view in degrees on a screen of `aspect` (width ÷ height).
    float FieldOfViewFor(float aspect) const;
    /// The point `world` on a screen of the given size in pixels: x and y from the bottom-left
    /// corner, z the distance in front of the camera (negative behind it).
    Vector3 WorldToScreenPoint(Vector3 world, float screenWidth, float screenHeight) const;

    /// The first enabled camera in hierarchy order on an active object tagged "MainCamera", else
    /// the first enabled camera on an active object, else nullptr.
    static Camera* Main(const Scene& scene);

    static void Describe(TypeBuilder<Camera>& type);
};

}  // namespace sizeway
