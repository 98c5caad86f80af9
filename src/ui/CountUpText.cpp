/*
 * Splits the text into prefix, digits and suffix at the first frame, then adds up frame time and
 * rebuilds the text from those parts until the target is shown. If the split fails, counting_
 * stays false and Update leaves the text alone.
 */
#include "ui/CountUpText.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/object/Scene.h"
#include "core/reflect/Reflection.h"
#include "core/ui/Text.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(CountUpText)

void CountUpText::Describe(TypeBuilder<CountUpText>& type) {
    type.Field("delay", &CountUpText::delay);
    type.Field("duration", &CountUpText::duration);
}

long long CountUpText::ValueAt(float elapsed, long long target) const {
    // Without a duration the division below has no meaning, so the number jumps from 0 to the
    // target once the delay is over.
    if (duration <= 0) return elapsed >= delay ? target : 0;
    // With delay 0.3, duration 0.8 and target 100, an elapsed time of 0.7 gives t = 0.5, eased =
    // 0.75 and the value 75.
    const float t = std::clamp((elapsed - delay) / duration, 0.0f, 1.0f);
    const float eased = 1 - (1 - t) * (1 - t);
    return std::llround(static_cast<double>(target) * eased);
}

void CountUpText::Start() {
    Component::Start();
    const Text* text = GetComponent<Text>();
    if (!text) return;
    const std::string& value = text->text;
    const auto begin = std::find_if(value.begin(), value.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
    if (begin == value.end()) return;
    const auto end = std::find_if(
        begin, value.end(), [](char c) { return !std::isdigit(static_cast<unsigned char>(c)); });
    // More digits than a count could need are shown as they are.
    if (end - begin > 15) return;
    prefix_.assign(value.begin(), begin);
    suffix_.assign(end, value.end());
    target_ = std::stoll(std::string(begin, end));
    counting_ = true;
    elapsed_ = 0;
    Show(ValueAt(0, target_));
}

void CountUpText::Update() {
    Component::Update();
    if (!counting_) return;
    elapsed_ += GetScene().GetTime().DeltaTime();
    const long long value = ValueAt(elapsed_, target_);
    Show(value);
    // Rounding can reach the target early, and a target of 0 matches from the start, so the time
    // must be up as well.
    if (value == target_ && elapsed_ >= delay + duration) counting_ = false;
}

void CountUpText::Show(long long value) {
    // shown_ starts at -1, which no count yields, so the first call writes the text.
    if (value == shown_) return;
    shown_ = value;
    if (Text* text = GetComponent<Text>()) text->text = prefix_ + std::to_string(value) + suffix_;
}

}  // namespace sizeway
