#pragma once

// A value between a minimum and a maximum, set from code or by pressing and dragging along the
// element's width. onValueChanged is raised with the new value whenever it changes.

#include "core/EventChannel.h"
#include "core/PointerHandler.h"

namespace sizeway {

class Slider : public PointerHandler {
  public:
    SIZEWAY_COMPONENT(Slider, PointerHandler)

    float minValue = 0;
    float maxValue = 1;
    /// Whether the pointer may change the value.
    bool interactable = true;
    /// Raised with the new value after each change.
    EventChannel<float> onValueChanged;

    /// The value, within [minValue, maxValue].
    float Value() const;
    /// Sets the value, clamped to [minValue, maxValue]; raises onValueChanged when it changed.
    void SetValue(float value);
    /// The value as a fraction of the range, 0..1.
    float NormalizedValue() const;

    uint32_t HandledEvents() const override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

    static void Describe(TypeBuilder<Slider>& type) {
        type.Field("minValue", &Slider::minValue);
        type.Field("maxValue", &Slider::maxValue);
        type.Field("value", &Slider::value_);
        type.Field("interactable", &Slider::interactable);
        type.Field("onValueChanged", &Slider::onValueChanged);
        type.Operation("SetValue", &Slider::SetValue);
    }

  private:
    float Clamped(float value) const;
    void SetFromPointer(Vector2 screenPoint);

    float value_ = 0;
};

}  // namespace sizeway
