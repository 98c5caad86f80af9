/*
 * Adds the core component types to a registry, which is where the scene loader looks up the type
 * names written in a description. A component type that no code registers is refused there as
 * unknown.
 */
#include "core/CoreTypes.h"

#include "core/Animator.h"
#include "core/AudioSource.h"
#include "core/BoxCollider.h"
#include "core/Button.h"
#include "core/Camera.h"
#include "core/Canvas.h"
#include "core/CanvasScaler.h"
#include "core/CapsuleCollider.h"
#include "core/Collider.h"
#include "core/Graphic.h"
#include "core/Image.h"
#include "core/MeshRenderer.h"
#include "core/PointerHandler.h"
#include "core/RectTransform.h"
#include "core/Rigidbody.h"
#include "core/SafeArea.h"
#include "core/Slider.h"
#include "core/SpriteRenderer.h"
#include "core/Text.h"
#include "core/TypeInfo.h"

namespace sizeway {

void RegisterCoreTypes(TypeRegistry& types) {
    // Physics.
    types.Add(Rigidbody::StaticType());
    // The base type is registered beside its two shapes, so the name Collider can be looked up as
    // well. An override that names it then matches a component of either shape.
    types.Add(Collider::StaticType());
    types.Add(BoxCollider::StaticType());
    types.Add(CapsuleCollider::StaticType());
    // Animation.
    types.Add(Animator::StaticType());
    // Rendering data.
    types.Add(MeshRenderer::StaticType());
    types.Add(SpriteRenderer::StaticType());
    types.Add(Camera::StaticType());
    // Interface.
    types.Add(Canvas::StaticType());
    types.Add(CanvasScaler::StaticType());
    types.Add(RectTransform::StaticType());
    types.Add(SafeArea::StaticType());
    types.Add(Graphic::StaticType());
    types.Add(Text::StaticType());
    types.Add(Image::StaticType());
    types.Add(PointerHandler::StaticType());
    types.Add(Button::StaticType());
    types.Add(Slider::StaticType());
    // Sound.
    types.Add(AudioSource::StaticType());
}

}  // namespace sizeway
