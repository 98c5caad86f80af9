#pragma once

// Turns the player's vertical finger drag into one control value in [-1, 1] and publishes it,
// smoothed, on onDragPosChanged. Moving the finger down raises the value, by 1 for every maxY
// pixels. It sits on a full-screen interface element, so mouse, touch and the automatic players
// all come through the same pointer events. It also reports the first press after each reset.
//
// A drag carries on from the value the previous one left: lifting the thumb and putting it
// back changes nothing until it moves, since people hold phones that way and a jump back to
// the neutral value would cost the race. The distance is physical: maxY is dragRange points
// (CSS pixels) times the screen's pixel ratio, taken when the finger goes down, so a swing
// needs the same travel of the thumb at 1, 2 and 3 pixels a point. The glide towards the
// finger follows elapsed real time, so it takes as long at 23 frames a second as at 120.
//
// One finger drags at a time: the first pointer to go down on the element owns the drag until
// it lifts, and every other pointer is ignored by the drag meanwhile (a palm or a second finger
// would otherwise re-anchor it and jump the value). Presses of other pointers still count as
// the first tap.

#include <optional>

#include "core/base/Math.h"
#include "core/object/EventChannel.h"
#include "core/reflect/ReflectionFwd.h"
#include "core/ui/CanvasScaler.h"
#include "core/ui/PointerHandler.h"
#include "runners/DragPosChangedEvent.h"

namespace sizeway {

class InputMaster : public PointerHandler {
  public:
    SIZEWAY_DECLARE_COMPONENT(InputMaster, PointerHandler)

    /// Reference point of the drag: where the pointer went down, in screen pixels.
    Vector2 currentDragPos;
    /// Its reference height sets maxY when the component is created (until the first press
    /// under a canvas measures it physically); optional.
    Handle<CanvasScaler> uiCanvas;
    /// Drag distance in screen pixels that maps to the full value 1, for the current drag;
    /// drags are ignored while it is not positive. Each press under a canvas sets it from
    /// dragRange (PhysicalMaxY); without a canvas the scene value stays.
    float maxY = 576;
    /// Share of the canvas reference height used as maxY at creation.
    float maxYPercentageForNormalize = 0.3f;
    /// Drag distance in points (CSS pixels) that maps to the full value 1: 192 points, about
    /// 3 cm on a phone, is a comfortable thumb's travel from neutral to either end.
    float dragRange = 192;
    /// Largest share of the screen height maxY may take, so that a short window (a phone held
    /// sideways) still reaches both ends within the screen.
    float maxDragShare = 0.4f;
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
    /// The drag value the finger asked for last; the next press carries on from it.
    float _targetValue = 0;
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
    /// The drag value the next press starts from (the last one a finger asked for).
    float GetTargetValue() const { return _targetValue; }
    /// The maxY a press would take now: dragRange points at the pixel ratio of the canvas the
    /// element lies under, at most maxDragShare of its screen height; maxY without a canvas.
    float PhysicalMaxY() const;
    /// Real seconds of the frame the glide's speed is tuned at: the glide advances
    /// speed × fixed step / time scale per such frame (0.08 at the defaults), in proportion to
    /// the frame's real length.
    static constexpr float kGlideFrame = 1.0f / 60.0f;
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
    /// Glides the published value from _currentValue to `newValue`, one step per frame, each
    /// as long as the frame took.
    Routine StepChange(float newValue);
    /// Whether `data` comes from the pointer that owns the drag.
    bool Owns(const PointerEventData& data) const { return dragPointer_ == data.pointerId; }

    std::optional<int> dragPointer_;
    /// The drag value at the owning finger's press point.
    float pressValue_ = 0;
    /// Where the owning pointer was last seen, for re-anchoring it on Clear.
    Vector2 dragPointerPos_;
};

}  // namespace sizeway
