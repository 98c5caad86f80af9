#pragma once

// Turns the player's vertical finger drag into one control value in [-1, 1] and publishes it,
// smoothed, on onDragPosChanged. The value is the vertical distance of the finger from where it
// went down for the current drag, relative to maxY pixels; moving the finger down gives positive
// values. It sits on a full-screen interface element, so mouse, touch and the automatic players
// all come through the same pointer events. It also reports the first press after each reset.
//
// One finger drags at a time: the first pointer to go down on the element owns the drag until
// it lifts, and every other pointer is ignored by the drag meanwhile (a palm or a second finger
// would otherwise re-anchor it and jump the value). Presses of other pointers still count as
// the first tap.

#include <optional>

#include "core/CanvasScaler.h"
#include "core/EventChannel.h"
#include "core/Math.h"
#include "core/PointerHandler.h"
#include "core/ReflectionFwd.h"
#include "runners/DragPosChangedEvent.h"

namespace sizeway {

class InputMaster : public PointerHandler {
  public:
    SIZEWAY_DECLARE_COMPONENT(InputMaster, PointerHandler)

    /// Reference point of the drag: where the pointer went down, in screen pixels.
    Vector2 currentDragPos;
    /// Its reference height sets maxY when the component is created; optional.
    Handle<CanvasScaler> uiCanvas;
    /// Drag distance in pixels that maps to the full value 1; drags are ignored while it is not
    /// positive.
    float maxY = 576;
    /// Share of the canvas reference height used as maxY.
    float maxYPercentageForNormalize = 0.3f;
    /// The published drag value.
    DragPosChangedEvent onDragPosChanged;
    /// Drag moves are ignored while false.
    bool isActive = false;
    /// Publish through the smoothing routine rather than at once.
    bool useSmoothChange = true;
    /// Rate of the smoothing routine.
    float speed = 4;
    /// Last value published by the smoothing routine.
    float _currentValue = 0;
    /// The next press raises onFirstTap.
    bool isFirstTap = true;
    /// The first press after a reset.
    EventChannel<> onFirstTap;

    /// Switches drag moves on or off; also resets the value memory and re-arms the first tap.
    void ChangeIsActive(bool newActive);
    /// Resets the value memory and re-arms the first tap; isActive stays. A finger still held
    /// keeps the drag, anchored where it is now, so its next move starts from the neutral value.
    void Clear();
    /// The last value the smoothing routine published.
    float GetCurrentValue() const { return _currentValue; }
    /// The pointer that owns the drag, if one is down.
    std::optional<int> DragPointer() const { return dragPointer_; }

    uint32_t HandledEvents() const override {
        return pointer::kDown | pointer::kUp | pointer::kBeginDrag | pointer::kDrag |
               pointer::kEndDrag;
    }
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;

    static void Describe(TypeBuilder<InputMaster>& type);

  protected:
    /// Takes maxY from the canvas reference height, once.
    void Awake() override;

  private:
    /// Glides the published value from _currentValue to `newValue`, one step per frame.
    Routine StepChange(float newValue);
    /// Whether `data` comes from the pointer that owns the drag.
    bool Owns(const PointerEventData& data) const { return dragPointer_ == data.pointerId; }

    std::optional<int> dragPointer_;
    /// Where the owning pointer was last seen, for re-anchoring it on Clear.
    Vector2 dragPointerPos_;
};

}  // namespace sizeway
