#pragma once

// Watches a race of the report from outside the game, through its channels only: the last
// obstacle each runner's trigger volume touched and where, which is where a fall is put down,
// and the twin parts laid on the two roads. The volumes come with the bodies, so Look is called
// every frame until both are found.

#include <string>
#include <vector>

#include "core/object/EventChannel.h"
#include "core/object/Handle.h"
#include "runners/BasePlayer.h"
#include "runners/CharTriggerController.h"

namespace sizeway {

class Scene;
struct RaceResult;
struct RunnerResult;

class RaceWatch {
  public:
    explicit RaceWatch(Scene& scene);
    ~RaceWatch();
    RaceWatch(const RaceWatch&) = delete;
    RaceWatch& operator=(const RaceWatch&) = delete;

    /// Finds what is still missing (the runners' volumes, the laid roads).
    void Look();
    /// Writes the falls and the twin counts into `result`.
    void Fill(RaceResult& result) const;

  private:
    struct Runner {
        Handle<BasePlayer> player;
        Handle<CharTriggerController> volume;
        ListenerId touched = 0;
        ListenerId dead = 0;
        std::string lastKind;
        double lastAt = -1;
        bool fell = false;
        std::string fellKind;
        double fellAt = -1;
    };

    // Whether the runner's volume is still to be found (and can be: it has a body).
    static bool Missing(const Runner& runner);
    // Listens to the runner's volume, when it is among `volumes`.
    void Watch(Runner& runner, const std::vector<CharTriggerController*>& volumes);
    static void Touched(Runner& runner, RoadPart* part);
    static void Fill(const Runner& runner, RunnerResult& result);

    Scene& scene_;
    Runner human_;
    Runner bot_;
    bool roadsCounted_ = false;
    int twinsPlayer_ = 0, twinsBot_ = 0, twinsLinked_ = 0;
};

}  // namespace sizeway
