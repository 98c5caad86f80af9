#include "ui/CompleteLevelWindow.h"

#include "core/reflect/Reflection.h"
#include "ui/UIHatController.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(CompleteLevelWindow)

void CompleteLevelWindow::Describe(TypeBuilder<CompleteLevelWindow>& type) {
    type.Field("hatsMaster", &CompleteLevelWindow::hatsMaster);
}

// The hat and the last-hat flag are both read before the step, so the last-hat state shows only
// when every hat was open before this level.
void CompleteLevelWindow::InitContextData() {
    WindowBase::InitContextData();
    if (!hatsMaster || !windowObject) return;
    Hat* newHat = hatsMaster->currentOpeningHat.Get();
    UIHatController* widget = windowObject->GetComponentInChildren<UIHatController>(false);
    if (!widget) return;
    widget->hatUpdateDelta = hatsMaster->hatUpdateDelta;
    widget->Init(newHat, hatsMaster->AllHatsOpened());
}

}  // namespace sizeway
