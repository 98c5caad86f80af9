/*
 * Fills the restart window's title and cause from the state the player's body is left in. Cause
 * reduces that state to one KnockOut value, and both CauseSentence and CauseColour start from it,
 * so words and colour agree. InitContextData then writes them into text elements found by name.
 */
#include "ui/RestartWindow.h"

#include <vector>

#include "core/reflect/Reflection.h"
#include "core/ui/Text.h"
#include "track/RoadPartKind.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(RestartWindow)

void RestartWindow::Describe(TypeBuilder<RestartWindow>& type) {
    type.Field("humanPlayer", &RestartWindow::humanPlayer);
    type.Field("titleFieldName", &RestartWindow::titleFieldName);
    type.Field("causeFieldName", &RestartWindow::causeFieldName);
    type.Field("knockedOutTitle", &RestartWindow::knockedOutTitle);
    type.Field("lostTitle", &RestartWindow::lostTitle);
}

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Text* FindText(const std::vector<Text*>& texts, const std::string& name) {
    for (Text* text : texts) {
        if (text && text->GetGameObject().Name() == name) return text;
    }
    return nullptr;
}

}  // namespace

Color RestartWindow::ParseColour(const std::string& hex) {
    if (hex.size() != 7 || hex[0] != '#') return {};
    float channels[3];
    for (int i = 0; i < 3; ++i) {
        const int high = HexValue(hex[1 + 2 * i]);
        const int low = HexValue(hex[2 + 2 * i]);
        if (high < 0 || low < 0) return {};
        // Two hex digits make one channel: "#ff8000" gives 255, 128 and 0, so 1, about 0.502 and
        // 0.
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], 1};
}

const CharacterMaster* RestartWindow::Body() const {
    return humanPlayer ? humanPlayer->characterMaster.Get() : nullptr;
}

std::optional<CharacterMaster::KnockOut> RestartWindow::Cause() const {
    const CharacterMaster* body = Body();
    if (!body) return std::nullopt;
    // A recorded knock-out wins even if isFinished is set; the fallback below is for a body that
    // has none.
    if (body->_knockOut) return body->_knockOut;
    // The scale pair 0 and 1 fills the fields for causes without a scale, so they pass through
    // FailureSentence like the rest.
    return CharacterMaster::KnockOut{
        body->isFinished ? RoadPartType::FinalLevelPoint : RoadPartType::Empty, 0, 1};
}

std::string RestartWindow::CauseSentence() const {
    const std::optional<CharacterMaster::KnockOut> cause = Cause();
    return cause ? FailureSentence(cause->type, cause->scale, cause->maxScale) : "";
}

Color RestartWindow::CauseColour() const {
    const std::optional<CharacterMaster::KnockOut> cause = Cause();
    return cause ? ParseColour(KindOf(cause->type).failure.colour) : Color{};
}

void RestartWindow::InitContextData() {
    WindowBase::InitContextData();
    const CharacterMaster* body = Body();
    // Without a body the texts keep what they already hold.
    if (!windowObject || !body) return;
    const std::vector<Text*> texts = windowObject->GetComponentsInChildren<Text>(true);
    // Title and cause are looked up separately, so a layout lacking one still gets the other. The
    // title follows isFinished alone, not Cause.
    if (Text* title = FindText(texts, titleFieldName))
        title->text = body->isFinished ? lostTitle : knockedOutTitle;
    if (Text* cause = FindText(texts, causeFieldName)) {
        cause->text = CauseSentence();
        cause->color = CauseColour();
    }
}

}  // namespace sizeway
