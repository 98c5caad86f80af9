/*
 * Counts frames down while a random drag value is held; a fresh press zeroes the count, so a new
 * value is drawn at once.
 */
#include "app/players/RandomPlayer.h"

#include "core/base/Random.h"

namespace sizeway {

void RandomPlayer::Race(Scene& scene, InterfaceInput& input) {
    (void)scene;
    if (!DragHeld()) {
        PressDragArea(input);
        framesToNextMove_ = 0;
    }
    if (framesToNextMove_-- > 0) return;
    DragTo(input, Random::Range(-1.0f, 1.0f));
    framesToNextMove_ = Random::Range(kMinHold, kMaxHold);
}

}  // namespace sizeway
