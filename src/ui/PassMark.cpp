/*
 * Turns a pass margin into a word and animates it from one countdown, _left. ShowPass picks the
 * word through WordFor and starts the countdown; Update derives alpha and scale from the share of
 * duration gone. Start subscribes ShowPass to onCleanPass, and OnDestroy removes it.
 */
#include "ui/PassMark.h"

#include "core/object/Scene.h"
#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(PassMark)

void PassMark::Describe(TypeBuilder<PassMark>& type) {
    type.Field("characterMaster", &PassMark::characterMaster);
    type.Field("text", &PassMark::text);
    type.Field("closeMargin", &PassMark::closeMargin);
    type.Field("perfectMargin", &PassMark::perfectMargin);
    type.Field("duration", &PassMark::duration);
    type.Operation("ShowPass", &PassMark::ShowPass);
}

void PassMark::Start() {
    Show(0, 1);
    if (characterMaster) characterMaster->onCleanPass.AddListener(this, &PassMark::ShowPass);
}

void PassMark::OnDestroy() {
    if (characterMaster) characterMaster->onCleanPass.RemoveListener(this, &PassMark::ShowPass);
}

const char* PassMark::WordFor(float margin) const {
    if (margin >= perfectMargin) return "Perfect!";
    if (margin <= closeMargin) return "Close!";
    return "";
}

void PassMark::ShowPass(float margin) {
    const char* word = WordFor(margin);
    Text* shown = Word();
    // A pass that earns no word leaves a mark still showing to finish its own fade.
    if (!*word || !shown || duration <= 0) return;
    // The words are short: the text keeps them without a new allocation.
    shown->text = word;
    _left = duration;
    Show(1, 1.25f);
}

// A quick pop from large to its size in the first fifth, then a fade over the rest.
void PassMark::Update() {
    Component::Update();
    if (_left <= 0) return;
    _left -= GetScene().GetTime().UnscaledDeltaTime();
    if (_left <= 0) {
        _left = 0;
        Show(0, 1);
        return;
    }
    const float gone = 1 - _left / duration;
    // With gone at 0.1 the scale is 1.25 - 0.125 = 1.125; at 0.2 it meets 1.0 without a jump.
    const float pop = gone < 0.2f ? 1.25f - 1.25f * gone : 1.0f;
    // Alpha holds at 1 for the first half, then falls in a line: 0.5 when gone is 0.75.
    const float alpha = gone < 0.5f ? 1.0f : 1.0f - (gone - 0.5f) * 2.0f;
    Show(alpha, pop);
}

Text* PassMark::Word() {
    return text ? text.Get() : GetComponent<Text>();
}

void PassMark::Show(float alpha, float size) {
    if (Text* shown = Word()) shown->color.a = alpha;
    GetTransform().SetLocalScale({size, size, size});
}

}  // namespace sizeway
