#pragma once

// One cell of the hat selection window: an open hat shows its coloured picture and can be
// clicked; a locked hat shows its gray picture and cannot. The worn hat's cell shows a marker.
// Inside the picture element the hat's model is drawn (HatPicture): in colour when open, in grey
// while locked.

#include "core/Button.h"
#include "core/GameObject.h"
#include "core/Image.h"
#include "core/ReflectionFwd.h"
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

    /// Shows `currentHat` in the cell (nothing for none); `currentChosenHat` shows the marker
    /// of an open hat. The marker is never hidden here.
    void Init(Hat* currentHat, bool currentChosenHat);
    /// Shows or hides the worn marker.
    void UpdateCurrentHat(bool isCurrentHat);
    /// Raises hatClicked with the cell's hat.
    void Clicked();

    static void Describe(TypeBuilder<HatVisual>& type);
};

}  // namespace sizeway
