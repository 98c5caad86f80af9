/*
 * Runs a motion as a coroutine that suspends once per frame.
 */
#include "core/anim/Tween.h"

#include "core/object/Scene.h"

namespace sizeway {

Routine Component::Tween(TweenMotion motion) {
    float elapsed = 0;
    while (elapsed < motion.duration) {
        if (motion.step && !motion.step(*this, motion.ends, elapsed / motion.duration)) co_return;
        // With a duration of 1 and deltas of 0.4, the steps get 0, 0.4 and 0.8, then finish runs.
        elapsed += GetScene().GetTime().DeltaTime();
        co_await EndOfFrame();
    }
    if (motion.finish) motion.finish(*this);
}

}  // namespace sizeway
