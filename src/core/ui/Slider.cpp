/*
 * Presses and drags become a value in SetFromPointer and are stored through SetValue, which also
 * refreshes the fill and raises the change event. Reads clamp again, because the limits are public
 * and may change after value_ was stored.
 */
#include "core/ui/Slider.h"

#include <algorithm>

#include "core/object/GameObject.h"
#include "core/reflect/Reflection.h"
#include "core/ui/RectTransform.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(Slider)

void Slider::Describe(TypeBuilder<Slider>& type) {
    type.Field("minValue", &Slider::minValue);
    type.Field("maxValue", &Slider::maxValue);
    type.Field("value", &Slider::value_);
    type.Field("interactable", &Slider::interactable);
    type.Field("onValueChanged", &Slider::onValueChanged);
    type.Field("fillImage", &Slider::fillImage);
    type.Operation("SetValue", &Slider::SetValue);
}

float Slider::Clamped(float value) const {
    // std::clamp requires low <= high, so the limits are sorted first and a slider whose minValue
    // is above maxValue still works.
    float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
    return std::clamp(value, low, high);
}

float Slider::Value() const {
    return Clamped(value_);
}

void Slider::SetValue(float value) {
    // Taken in clamped form: with a range of 0..1 and 5 in value_, setting 1 stores 1 but raises
    // nothing.
    float before = Value();
    value_ = Clamped(value);
    UpdateFill();
    if (value_ != before) onValueChanged.Raise(value_);
}

void Slider::Awake() {
    PointerHandler::Awake();
    UpdateFill();
}

void Slider::UpdateFill() {
    if (fillImage) fillImage->SetFillAmount(NormalizedValue());
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero below.
    if (maxValue == minValue) return 0;
    return math::Clamp01((Value() - minValue) / (maxValue - minValue));
}

uint32_t Slider::HandledEvents() const {
    return pointer::kDown | pointer::kUp | pointer::kBeginDrag | pointer::kDrag | pointer::kEndDrag;
}

void Slider::SetFromPointer(Vector2 screenPoint) {
    const auto* rect = GetComponent<RectTransform>();
    Vector2 local;
    if (!interactable || !rect || !rect->ScreenPointToLocalPointInRectangle(screenPoint, local)) {
        return;
    }
    Rect area = rect->LocalRect();
    if (area.width <= 0) return;
    float fraction = math::Clamp01((local.x - area.x) / area.width);
    // With minValue 10 and maxValue 0, a press a quarter of the way along gives 10 - 10 * 0.25 =
    // 7.5.
    SetValue(minValue + (maxValue - minValue) * fraction);
}

void Slider::OnPointerDown(const PointerEventData& data) {
    PointerHandler::OnPointerDown(data);
    SetFromPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
    PointerHandler::OnDrag(data);
    SetFromPointer(data.position);
}

}  // namespace sizeway
