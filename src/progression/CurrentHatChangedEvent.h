#pragma once

#include "core/object/EventChannel.h"

namespace sizeway {

class GameObject;

/// Carries the template of the hat the player chose to wear.
using CurrentHatChangedEvent = EventChannel<GameObject*>;

}  // namespace sizeway
