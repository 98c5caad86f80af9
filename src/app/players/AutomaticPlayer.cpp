#include "app/players/AutomaticPlayer.h"

#include <cmath>

#include "core/object/Scene.h"
#include "core/ui/Button.h"
#include "core/ui/Canvas.h"
#include "core/ui/InterfaceInput.h"
#include "core/ui/RectTransform.h"

namespace sizeway {

namespace {

// Frames between two looks for the game's parts while the scene lacks some.
constexpr int kLookInterval = 60;

// Points of the drag area tried for the press, as shares of its rectangle: the middle first,
// where a thumb rests, then around it.
constexpr Vector2 kPressShares[] = {{0.5f, 0.5f}, {0.5f, 0.4f},  {0.5f, 0.6f},
                                    {0.3f, 0.5f}, {0.7f, 0.5f},  {0.5f, 0.3f},
                                    {0.5f, 0.7f}, {0.2f, 0.35f}, {0.8f, 0.35f}};

// The pointer handler that would take a drag starting on `hit`, as the input finds it.
const PointerHandler* DragHandlerAt(GameObject* hit) {
    for (Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent()) {
        for (const auto& component : t->GetGameObject().Components()) {
            const auto* handler = dynamic_cast<const PointerHandler*>(component.get());
            if (handler && handler->IsActiveAndEnabled() &&
                (handler->HandledEvents() & pointer::kBeginDrag)) {
                return handler;
            }
        }
    }
    return nullptr;
}

Vector2 ScreenPointOf(const RectTransform& rect, Vector2 share) {
    const Canvas* canvas = rect.GetCanvas();
    const Rect area = rect.CanvasRect();
    const Vector2 inCanvas{area.x + area.width * share.x, area.y + area.height * share.y};
    return inCanvas * (canvas ? canvas->ScaleFactor() : 1.0f);
}

}  // namespace

std::vector<AutomaticPlayer::WindowButton> AutomaticPlayer::DefaultButtons() {
    return {{GuiMaster::kStartLevelWindow, "PlayButton"},
            {GuiMaster::kCompleteLevelWindow, "NextButton"},
            {GuiMaster::kRestartLevelWindow, "RestartButton"}};
}

bool AutomaticPlayer::ButtonCentre(const Button& button, Vector2& point) {
    const auto* rect = button.GetComponent<RectTransform>();
    if (!rect || !rect->GetCanvas()) return false;
    point = ScreenPointOf(*rect, {0.5f, 0.5f});
    return true;
}

void AutomaticPlayer::BeforeFrame(Scene& scene, InterfaceInput& input) {
    EveryFrame(scene, input);
    ++framesSinceTap_;
    if (tapDown_) {
        // A tap lasts one frame, as a quick finger does.
        input.PointerUp(kPointerId, tapPoint_);
        tapDown_ = false;
        return;
    }
    if (!game_.Find(scene)) {
        if (framesToLook_-- > 0) return;
        framesToLook_ = kLookInterval;
        if (!game_.Find(scene)) return;
    }
    if (WindowBase* window = game_.CurrentWindow()) {
        ReleaseDrag(input);
        if (pressButtons) HandleWindow(*window, input);
        return;
    }
    if (!Racing()) {
        ReleaseDrag(input);
        return;
    }
    Race(scene, input);
}

bool AutomaticPlayer::Racing() const {
    if (!game_.input || !game_.input->isActive || !game_.human) return false;
    const CharacterMaster* body = game_.human->characterMaster.Get();
    return body && body->_isCreated && body->isAlive && !body->isFinished;
}

void AutomaticPlayer::RefreshCanvases(InterfaceInput& input) {
    // The input hands the screen size to the canvases when it hit-tests; asking it once first
    // makes the canvas mapping read below the one that the queued events will meet.
    input.HitTest(input.ScreenSize() * 0.5f);
}

void AutomaticPlayer::HandleWindow(WindowBase& window, InterfaceInput& input) {
    RefreshCanvases(input);
    // A person taps once the window has come up, and does not hammer on it.
    if (window.GetState() != WindowState::Open || framesSinceTap_ < kTapInterval) return;
    Button* button = FindButton(window);
    Vector2 point;
    if (!button || !ButtonCentre(*button, point)) return;
    input.PointerDown(kPointerId, point);
    tapDown_ = true;
    tapPoint_ = point;
    framesSinceTap_ = 0;
}

Button* AutomaticPlayer::FindButton(const WindowBase& window) {
    if (!window.windowObject) return nullptr;
    for (const WindowButton& entry : buttons) {
        if (entry.window != window.name) continue;
        buttonScratch_.clear();
        window.windowObject->GetComponentsInChildren<Button>(buttonScratch_);
        for (Button* button : buttonScratch_) {
            if (button->GetGameObject().Name() == entry.button) return button;
        }
    }
    return nullptr;
}

bool AutomaticPlayer::OnDragArea(InterfaceInput& input, Vector2 point) const {
    return DragHandlerAt(input.HitTest(point)) == game_.input.Get();
}

bool AutomaticPlayer::PressDragArea(InterfaceInput& input) {
    if (!game_.input) return false;
    const auto* rect = game_.input->GetComponent<RectTransform>();
    if (!rect) return false;
    RefreshCanvases(input);
    Vector2 point = ScreenPointOf(*rect, kPressShares[0]);
    for (Vector2 share : kPressShares) {
        const Vector2 candidate = ScreenPointOf(*rect, share);
        if (!OnDragArea(input, candidate)) continue;
        point = candidate;
        break;
    }
    input.PointerDown(kPointerId, point);
    dragHeld_ = true;
    pressPoint_ = point;
    pressValue_ = game_.input->GetTargetValue();
    pressRange_ = game_.input->PhysicalMaxY();
    fingerAt_ = point;
    return true;
}

void AutomaticPlayer::DragTo(InterfaceInput& input, float value) {
    if (!dragHeld_ || !game_.input) return;
    value = math::Clamp(value, -1.0f, 1.0f);
    const Vector2 target{pressPoint_.x, pressPoint_.y - (value - pressValue_) * pressRange_};
    if (std::fabs(target.y - fingerAt_.y) < 1e-3f) return;
    input.PointerMove(kPointerId, target);
    fingerAt_ = target;
}

void AutomaticPlayer::ReleaseDrag(InterfaceInput& input) {
    if (!dragHeld_) return;
    input.PointerUp(kPointerId, fingerAt_);
    dragHeld_ = false;
}

}  // namespace sizeway
