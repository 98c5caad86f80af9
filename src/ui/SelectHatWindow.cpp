#include "ui/SelectHatWindow.h"

#include "core/reflect/Reflection.h"

#include <algorithm>

namespace sizeway {

SIZEWAY_DEFINE_TYPE(SelectHatWindow)

void SelectHatWindow::Describe(TypeBuilder<SelectHatWindow>& type) {
    type.Field("hatsMaster", &SelectHatWindow::hatsMaster);
    type.Field("playerData", &SelectHatWindow::playerData);
}

bool SelectHatWindow::IsWorn(const Handle<Hat>& hat) const {
    return hat && playerData &&
           hat->GetGameObject().Name() == playerData->playerSaveLoadData->currentWearHat;
}

void SelectHatWindow::InitContextData() {
    WindowBase::InitContextData();
    hatsVisual.clear();
    if (!windowObject || !hatsMaster) return;
    for (HatVisual* cell : windowObject->GetComponentsInChildren<HatVisual>(false))
        hatsVisual.emplace_back(cell);
    const std::size_t count = std::min(hatsVisual.size(), hatsMaster->hats.size());
    // Hats open one after the other in list order, so a locked hat waits for the wins that
    // every locked hat before it still needs as well as its own.
    int levelsBefore = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Handle<Hat>& hat = hatsMaster->hats[i];
        hatsVisual[i]->Init(hat.Get(), IsWorn(hat));
        hatsVisual[i]->hatClicked.AddListener(this, &SelectHatWindow::HatChosen);
        if (hat && !hat->GetIsOpened())
            levelsBefore += HatVisual::LevelsToOpen(hat->GetProgress(), hatsMaster->hatUpdateDelta);
        hatsVisual[i]->ShowLevelsToOpen(levelsBefore);
    }
}

// The hat cells are controls of the window: once it is closing they choose nothing.
void SelectHatWindow::HatChosen(Hat* hat) {
    if (!ControlsLive() || !hat || !playerData || !hatsMaster) return;
    // The record changes before the loop, because IsWorn reads it to find the new worn hat.
    playerData->SetCurrentHat(hat->GetGameObject().Name());
    const std::size_t count = std::min(hatsVisual.size(), hatsMaster->hats.size());
    // Runs over all hats, not just those with a cell: with 3 cells and 5 hats, a worn hat at index
    // 4 still reaches CurrentHatChanged.
    for (std::size_t i = 0; i < hatsMaster->hats.size(); ++i) {
        const Handle<Hat>& each = hatsMaster->hats[i];
        const bool current = IsWorn(each);
        if (current) hatsMaster->CurrentHatChanged(each->GetGameObject().Name());
        if (i < count && hatsVisual[i]) hatsVisual[i]->UpdateCurrentHat(current);
    }
}

}  // namespace sizeway
