#include "platform/sdl/PointerMapping.h"

#include <algorithm>
#include <cmath>

namespace sizeway {

// A position is kept to whole pixels of the drawable: no screen senses a finger more finely,
// and a drag in whole pixels is what a replay stores in the fewest bytes.
Vector2 PointerMapping::FromWindow(float x, float y) const {
    float sx = window_.x > 0 ? drawable_.x / window_.x : 1;
    float sy = window_.y > 0 ? drawable_.y / window_.y : 1;
    return {std::round(x * sx), drawable_.y - std::round(y * sy)};
}

Vector2 PointerMapping::FromNormalised(float x, float y) const {
    return {std::round(x * drawable_.x), drawable_.y - std::round(y * drawable_.y)};
}

int PointerMapping::FingerDown(int64_t finger) {
    if (int id = Finger(finger); id != kNoPointer) return id;  // a lost up: keep its id
    int id = 0;
    // With ids 0 and 1 held and 0 lifted, the next finger gets 0 again.
    while (std::any_of(held_.begin(), held_.end(), [&](const Held& h) { return h.id == id; })) {
        ++id;
    }
    held_.push_back({finger, id});
    return id;
}

int PointerMapping::Finger(int64_t finger) const {
    for (const Held& h : held_) {
        if (h.finger == finger) return h.id;
    }
    return kNoPointer;
}

int PointerMapping::FingerUp(int64_t finger) {
    // Looked up first, because erasing the entry loses the id.
    int id = Finger(finger);
    std::erase_if(held_, [&](const Held& h) { return h.finger == finger; });
    return id;
}

}  // namespace sizeway
