#pragma once

// A perspective camera looking along its object's forward axis (+z), up along its +y.

#include "core/Component.h"
#include "core/Math.h"
#include "core/ReflectionFwd.h"

namespace sizeway {

class Scene;

class Camera : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(Camera, Component)

    /// Vertical field of view in degrees.
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;

    /// The point `world` on a screen of the given size in pixels: x and y from the bottom-left
    /// corner, z the distance in front of the camera (negative behind it).
    Vector3 WorldToScreenPoint(Vector3 world, float screenWidth, float screenHeight) const;

    /// The first enabled camera in hierarchy order on an active object tagged "MainCamera", else
    /// the first enabled camera on an active object, else nullptr.
    static Camera* Main(const Scene& scene);

    static void Describe(TypeBuilder<Camera>& type);
};

}  // namespace sizeway
