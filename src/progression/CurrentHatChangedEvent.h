#pragma once

#include "core/EventChannel.h"

namespace sizeway {

class GameObject;

/// Carries the template of the hat the player chose to wear.
using CurrentHatChangedEvent = EventChannel<GameObject*>;

}  // namespace sizeway
