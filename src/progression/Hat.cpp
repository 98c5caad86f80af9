#include "progression/Hat.h"

namespace sizeway {

void Hat::UpdateProgress(float newDelta) {
    if (hatSaveLoadData->UpdateProgress(newDelta)) onNewHatOpened.Raise(this);
    onChanged.Raise();
}

}  // namespace sizeway
