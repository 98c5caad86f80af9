#pragma once

// The hat selection window: one cell per hat, paired by position (cell i shows hat i), locked
// hats gray and not clickable with the wins still needed to open them, the worn hat marked.
// Clicking an open hat makes it the worn hat and puts it on the character at once. Hats beyond the
// number of cells get no cell; cells beyond the number of hats stay as the template has them.

#include <string>
#include <vector>

#include "core/reflect/ReflectionFwd.h"
#include "progression/HatsMaster.h"
#include "progression/PlayerData.h"
#include "ui/HatVisual.h"
#include "ui/WindowBase.h"

namespace sizeway {

class SelectHatWindow : public WindowBase {
  public:
    SIZEWAY_DECLARE_COMPONENT(SelectHatWindow, WindowBase)

    Handle<HatsMaster> hatsMaster;
    Handle<PlayerData> playerData;
    /// The active cells of the visual object, in hierarchy order, found at binding.
    std::vector<Handle<HatVisual>> hatsVisual;

    /// Base binding, then fills the cells.
    void InitContextData() override;
    /// Records `hat` as the worn hat (saved), puts it on and moves the marker.
    void HatChosen(Hat* hat);

    static void Describe(TypeBuilder<SelectHatWindow>& type);

  private:
    /// Whether hat `hat` is the one the player record names as worn.
    bool IsWorn(const Handle<Hat>& hat) const;
};

}  // namespace sizeway
