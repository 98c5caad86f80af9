#pragma once

// One cell of the hat selection window: an open hat shows its coloured picture and can be
// clicked; a locked hat shows its gray picture and cannot. The worn hat's cell shows a marker.
// Inside the picture element the hat's model is drawn (HatPicture): in colour when open, in grey
// while locked. The cell names its hat, and a locked one shows a lock and how many more levels
// the player has to win before it opens (the window counts them, it knows the unlock order).

#include "core/object/GameObject.h"
#include "core/reflect/ReflectionFwd.h"
#include "core/ui/Button.h"
#include "core/ui/Image.h"
#include "core/ui/Text.h"
#include "progression/Hat.h"
#include "ui/HatClickedEvent.h"

namespace sizeway {

class HatVisual : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(HatVisual, Component)

    /// Shows the hat's picture; the hat's model is drawn inside it.
    Handle<Image> currentImage;
    /// Shows the hat's progress as its fill.
    Handle<Image> progressImage;
    /// The hat of this cell.
    Handle<Hat> hat;
    /// Whether that hat was open when the cell was filled.
    bool hatIsOpened = false;
    /// Marker of the worn hat.
    Handle<GameObject> currentChosenHatObject;
    /// Raised with the cell's hat when the cell is clicked.
    HatClickedEvent hatClicked;
    /// The cell's button.
    Handle<Button> button;
    /// Shows the hat's name; none leaves the cell without one.
    Handle<Text> nameText;
    /// Shown while the hat is locked.
    Handle<GameObject> lockObject;
    /// Says how many more levels open a locked hat; empty for an open one.
    Handle<Text> levelsText;

    /// Shows `currentHat` in the cell (nothing for none); `currentChosenHat` shows the marker
    /// of an open hat. The marker is never hidden here.
    void Init(Hat* currentHat, bool currentChosenHat);
    /// Shows or hides the worn marker.
    void UpdateCurrentHat(bool isCurrentHat);
    /// Raises hatClicked with the cell's hat.
    void Clicked();
    /// Shows the lock and `levels` (the wins still needed; 0 says nothing of a count) for a
    /// locked hat, and hides both for an open one.
    void ShowLevelsToOpen(int levels);

    /// Wins that take a hat from `progress` to open with `step` a win: 0 when `step` is not
    /// positive.
    static int LevelsToOpen(float progress, float step);
    /// The hat name as a player reads it: "TopHat" becomes "Top Hat".
    static std::string DisplayName(const std::string& name);

    static void Describe(TypeBuilder<HatVisual>& type);
};

}  // namespace sizeway
