#include "tutorial/TutorialRace.h"

#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(TutorialRace)

}  // namespace sizeway
