#pragma once

#include "core/object/EventChannel.h"

namespace sizeway {

class TutorialStage;

/// Carries a tutorial stage that started or ended.
using TutorialStageEvent = EventChannel<TutorialStage*>;

}  // namespace sizeway
