#pragma once

// A value between a minimum and a maximum, set from code or by pressing and dragging along the
// element's width. onValueChanged is raised with the new value whenever it changes. The value
// shows through an optional fill image, whose fill amount follows the normalised value (set when
// the slider wakes and on every change), so a bar needs no code of its own to be drawn.

#include "core/object/EventChannel.h"
#include "core/ui/Image.h"
#include "core/ui/PointerHandler.h"

namespace sizeway {

class Slider : public PointerHandler {
  public:
    SIZEWAY_DECLARE_COMPONENT(Slider, PointerHandler)

    float minValue = 0;
    float maxValue = 1;
    /// Whether the pointer may change the value.
    bool interactable = true;
    /// Raised with the new value after each change.
    EventChannel<float> onValueChanged;
    /// Image that shows the value: its fill amount is kept at NormalizedValue(). May be absent.
    Handle<Image> fillImage;

    /// The value, within [minValue, maxValue].
    float Value() const;
    /// Sets the value, clamped to [minValue, maxValue]; raises onValueChanged when it changed.
    void SetValue(float value);
    /// The value as a fraction of the range, 0..1.
    float NormalizedValue() const;

    uint32_t HandledEvents() const override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

    static void Describe(TypeBuilder<Slider>& type);

  protected:
    /// Shows the starting value in the fill image.
    void Awake() override;

  private:
    void UpdateFill();
    float Clamped(float value) const;
    void SetFromPointer(Vector2 screenPoint);

    float value_ = 0;
};

}  // namespace sizeway
