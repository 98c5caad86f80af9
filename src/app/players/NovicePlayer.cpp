/*
 * Reads the novice's options and turns the planned scale into a delayed, speed-limited finger
 * movement. A race frame runs in a fixed order: press if the finger is up, compare the plan with
 * the one last seen, take a new aim once the wait is over, then step the finger towards it. Plan
 * and error are scales, while aim and finger are drag values.
 */
#include "app/players/NovicePlayer.h"

#include <cmath>
#include <sstream>

#include "core/base/NumberText.h"
#include "core/base/Random.h"
#include "core/object/Scene.h"

namespace sizeway {

namespace {

// Finiteness is tested after narrowing: 1e300 is a finite double but becomes infinite as a float,
// so it is refused.
bool ParseFloat(const std::string& text, float& out) {
    double value = 0;
    if (!ParseDouble(text, value) || !std::isfinite(static_cast<float>(value))) return false;
    out = static_cast<float>(value);
    return true;
}

}  // namespace

bool NovicePlayer::ParseLimits(const std::string& text, Limits& limits, std::string& error) {
    // Options are written to a copy, so a fault leaves the caller's limits untouched and an option
    // that is not named keeps its value.
    Limits parsed = limits;
    std::istringstream items(text);
    for (std::string item; std::getline(items, item, ',');) {
        const std::size_t equals = item.find('=');
        const std::string name = item.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : item.substr(equals + 1);
        float* field = name == "delay"    ? &parsed.delay
                       : name == "speed"  ? &parsed.speed
                       : name == "error"  ? &parsed.error
                       : name == "late"   ? &parsed.late
                       : name == "lateBy" ? &parsed.lateBy
                       : name == "sight"  ? &parsed.sight
                       : name == "cruise" ? &parsed.cruise
                                          : nullptr;
        if (!field) {
            error = "novice: unknown option \"" + name +
                    "\" (expected delay, speed, error, late, lateBy, sight or cruise)";
            return false;
        }
        float number = 0;
        if (equals == std::string::npos || !ParseFloat(value, number) || number < 0 ||
            ((field == &parsed.late || field == &parsed.cruise) && number > 1) ||
            (field == &parsed.speed && number <= 0)) {
            error = "novice: " + name + " expects " +
                    (field == &parsed.late     ? "a chance from 0 to 1"
                     : field == &parsed.cruise ? "a scale from 0 to 1"
                     : field == &parsed.speed  ? "a number above 0"
                                               : "a number, 0 or more") +
                    ", got \"" + value + "\"";
            return false;
        }
        *field = number;
    }
    limits = parsed;
    return true;
}

void NovicePlayer::Race(Scene& scene, InterfaceInput& input) {
    const double now = scene.GetTime().RealtimeSinceStartup();
    if (!DragHeld()) {
        // A fresh press starts where the finger lands: the drag value 0, the neutral scale.
        PressDragArea(input);
        finger_ = aim_ = 0;
        // -1 lies outside the 0 to 1 that PlanScale returns, so the first plan after a press
        // counts as new and waits out the delay.
        seenPlan_ = -1;
        moveAt_ = -1;
        lastTime_ = now;
    }
    const float plan = PlanScale();
    // A change during a pending wait replaces seenPlan_ and restarts the wait, so the finger never
    // starts for an outdated plan.
    if (std::fabs(plan - seenPlan_) > 1e-4f) {
        seenPlan_ = plan;
        float wait = limits_.delay;
        if (limits_.late > 0 && Random::Value() < limits_.late) wait += limits_.lateBy;
        moveAt_ = now + wait;
    }
    if (moveAt_ >= 0 && now >= moveAt_ - 1e-9) {
        const float landing = limits_.error > 0 ? Random::Range(-limits_.error, limits_.error) : 0;
        // With a plan of 0.7 and a landing error of 0.05 the aim is 0.75 * 2 - 1 = 0.5.
        aim_ = math::Clamp((seenPlan_ + landing) * 2 - 1, -1.0f, 1.0f);
        moveAt_ = -1;
    }
    const float step = static_cast<float>(std::max(0.0, now - lastTime_)) * limits_.speed;
    lastTime_ = now;
    const float gap = aim_ - finger_;
    // Landing exactly on the aim when it is within one step keeps the finger from swinging around
    // it. At speed 4, a frame of 0.02 s moves it at most 0.08.
    finger_ = std::fabs(gap) <= step ? aim_ : finger_ + (gap > 0 ? step : -step);
    DragTo(input, finger_);
}

}  // namespace sizeway
