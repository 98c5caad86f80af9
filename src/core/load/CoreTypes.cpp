/*
 * Fills the registry through which SceneLoader turns the type names in a scene or an override into
 * component types.
 */
#include "core/load/CoreTypes.h"

#include "core/anim/Animator.h"
#include "core/audio/AudioSource.h"
#include "core/object/TypeInfo.h"
#include "core/physics/BoxCollider.h"
#include "core/physics/CapsuleCollider.h"
#include "core/physics/Collider.h"
#include "core/physics/Rigidbody.h"
#include "core/render/Camera.h"
#include "core/render/MeshRenderer.h"
#include "core/render/SpriteRenderer.h"
#include "core/ui/Button.h"
#include "core/ui/Canvas.h"
#include "core/ui/CanvasScaler.h"
#include "core/ui/Graphic.h"
#include "core/ui/Image.h"
#include "core/ui/PointerHandler.h"
#include "core/ui/RectTransform.h"
#include "core/ui/SafeArea.h"
#include "core/ui/Slider.h"
#include "core/ui/Text.h"

namespace sizeway {

// A component whose type is missing from the registry fails to load with "unknown component type".
// GameObject and Transform need no entry here: the loader reads their fields straight from their
// StaticType().
void RegisterCoreTypes(TypeRegistry& types) {
    // Physics.
    types.Add(Rigidbody::StaticType());
    types.Add(Collider::StaticType());
    types.Add(BoxCollider::StaticType());
    types.Add(CapsuleCollider::StaticType());
    // Animation.
    types.Add(Animator::StaticType());
    // Rendering data.
    types.Add(MeshRenderer::StaticType());
    types.Add(SpriteRenderer::StaticType());
    // An override whose NAME matches no object falls back to these entries, and then needs exactly
    // one such component in the scene, derived types counted.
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
    // An instance's "fields" are matched by type name too; without the entry, the loader reports
    // the component as absent even when the copy has it.
    types.Add(Slider::StaticType());
    // Sound.
    types.Add(AudioSource::StaticType());
}

}  // namespace sizeway
