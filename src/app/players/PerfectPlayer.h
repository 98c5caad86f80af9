#pragma once

// A player who reads the road ahead of its runner and drags so that the runner's scale lies
// inside each road part's interval [minScaleFactor, maxScaleFactor] when the runner meets the
// part's trigger. It plans the few parts ahead together, from the farthest back to the nearest:
// the scale it wants for a part is the one closest to what the parts after it want, inside that
// part's interval (a little in from its ends); past the last part it looks at, it wants the
// fastest scale. A part counts as behind the runner once the runner's own trigger volume has
// left the part's trigger completely, so the glide towards the next part starts right after the
// contact that decided this one. The finger goes straight to the wanted value; the input's
// smoothing does the gliding.

#include <array>
#include <vector>

#include "app/players/AutomaticPlayer.h"
#include "core/physics/Collider.h"
#include "runners/CharTriggerController.h"
#include "track/RoadPart.h"

namespace sizeway {

class PerfectPlayer : public AutomaticPlayer {
  public:
    /// Road parts planned together.
    static constexpr int kLookAhead = 4;

    PerfectPlayer() : AutomaticPlayer("perfect") {}

    /// Scale wanted where no road part asks for another: the fastest.
    float preferredScale = 1;
    /// How far inside an interval the player aims, at most (scale units); a narrow interval
    /// is aimed at a quarter of its width from each end.
    float margin = 0.05f;
    /// Road units beyond the runner's volume leaving a trigger before its part counts as behind.
    float clearance = 0.25f;
    /// How far the runner's trigger volume reaches behind its position when the runner has none
    /// to measure.
    float defaultReachBehind = 1;
    /// How far ahead of the runner (road units) a part must start to be read; 0: no limit.
    float sight = 0;

    /// The scale wanted now for the road ahead of the runner; preferredScale without a road.
    float PlanScale();

  protected:
    /// A player that reads the road as this one does, under another name.
    explicit PerfectPlayer(std::string name) : AutomaticPlayer(std::move(name)) {}

    void Race(Scene& scene, InterfaceInput& input) override;

  private:
    struct Interval {
        float lo;
        float hi;
    };
    struct KnownPart {
        Handle<RoadPart> part;
        float triggerEnd = 0;
    };

    /// Distance from the part's start to the far end of its trigger (its length without one).
    float TriggerEnd(RoadPart& part);
    float MeasureTriggerEnd(RoadPart& part);
    /// How far the runner's trigger volume reaches behind the runner's position.
    float ReachBehind();
    /// Collects up to kLookAhead intervals of the parts still ahead; returns how many.
    int PartsAhead(std::array<Interval, kLookAhead>& ahead);

    std::array<KnownPart, 16> known_{};
    std::size_t nextKnown_ = 0;
    Handle<CharTriggerController> runnerVolume_;
    int framesToLookForVolume_ = 0;
    std::vector<Collider*> colliders_;
};

}  // namespace sizeway
