/*
 * Lends out flight effects and takes them back when they land. Take prefers a waiting effect,
 * reset to the template, and copies the template when none is left; a copy is told to return here,
 * so its landing calls Put, which hides it and adds it to waiting_.
 */
#include "ui/FlyToUIPointPool.h"

#include <algorithm>

#include "core/object/GameObject.h"
#include "core/object/Scene.h"
#include "core/ui/RectTransform.h"
#include "ui/FlyToUIPoint.h"

namespace sizeway {

namespace {

// What a flight changes, back to the template's values: a copy starts with them.
void ResetToTemplate(FlyToUIPoint& effect, const FlyToUIPoint& templ) {
    Transform& transform = effect.GetTransform();
    const Transform& source = templ.GetTransform();
    if (transform.Parent() != source.Parent()) transform.SetParent(source.Parent(), false);
    transform.SetLocalPosition(source.LocalPosition());
    transform.SetLocalRotation(source.LocalRotation());
    transform.SetLocalScale(source.LocalScale());
    // A copy is added after every child its parent already has.
    transform.SetAsLastSibling();
    auto* rect = effect.GetComponent<RectTransform>();
    const auto* sourceRect = templ.GetComponent<RectTransform>();
    if (rect && sourceRect) {
        rect->anchorMin = sourceRect->anchorMin;
        rect->anchorMax = sourceRect->anchorMax;
        rect->pivot = sourceRect->pivot;
        rect->anchoredPosition = sourceRect->anchoredPosition;
        rect->sizeDelta = sourceRect->sizeDelta;
    }
    effect.PrepareNextFlight();
    // The template may itself be hidden; FlyToUIPoint::StartFly activates the effect in either
    // case.
    effect.GetGameObject().SetActive(templ.GetGameObject().ActiveSelf());
}

}  // namespace

FlyToUIPointPool::Taken FlyToUIPointPool::Take(FlyToUIPoint& templ) {
    Scene& scene = templ.GetScene();
    // ResetToTemplate restores placement and flight state but not looks or listeners, so effects
    // waiting from another template are destroyed.
    if (template_.Get() != &templ) {
        for (const Handle<FlyToUIPoint>& effect : waiting_) {
            if (effect) scene.Destroy(effect->GetGameObject());
        }
        waiting_.clear();
        template_ = &templ;
    }
    while (!waiting_.empty()) {
        Handle<FlyToUIPoint> effect = waiting_.back();
        waiting_.pop_back();
        // An effect destroyed while it waited leaves an empty handle, which is dropped.
        if (!effect) continue;
        ResetToTemplate(*effect, templ);
        return {effect.Get(), false};
    }
    GameObject& copy =
        scene.Instantiate(templ.GetGameObject(), templ.GetTransform().Parent(), false);
    auto* effect = copy.GetComponent<FlyToUIPoint>();
    // The effect keeps a plain pointer to this pool, so the pool must outlive it and stay at the
    // same address.
    if (effect) effect->ReturnAfterLanding(this);
    return {effect, true};
}

void FlyToUIPointPool::Put(FlyToUIPoint& effect) {
    // A second entry for the same effect would let two Takes hand it out for two flights at once.
    const bool waiting =
        std::any_of(waiting_.begin(), waiting_.end(),
                    [&](const Handle<FlyToUIPoint>& e) { return e.Get() == &effect; });
    if (waiting) return;
    effect.GetGameObject().SetActive(false);
    waiting_.emplace_back(&effect);
}

}  // namespace sizeway
