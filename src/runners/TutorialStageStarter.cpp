/*
 * Defines the component's reflected type; StartTutorialStage is left to derived classes.
 */
#include "runners/TutorialStageStarter.h"

#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(TutorialStageStarter)

}  // namespace sizeway
