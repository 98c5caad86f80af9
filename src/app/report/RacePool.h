#pragma once

// Runs the races of a report over several worker processes. Every worker is a fork of this
// process that runs the tasks given to it one after the other, each in its own scene with its
// own seed, and sends each result back as one line of JSON; the engine's global state (the
// random source, the log, the shared twin queue) is then never shared between two races that
// run at the same time. Results are kept by task index, so they do not depend on the number of
// workers. With one job and no way to fork, the races run in this process.

#include <functional>
#include <vector>

#include "app/report/RaceSimulator.h"
#include "app/report/RaceTask.h"

namespace sizeway {

class RacePool {
  public:
    /// Called after each finished race with the number done so far.
    using Progress = std::function<void(std::size_t done, std::size_t total)>;

    /// Runs every task over `jobs` workers (at least 1); the results in task order. A worker
    /// that fails leaves its unfinished races with an error.
    static std::vector<RaceResult> Run(const RaceSimulator& simulator,
                                       const std::vector<RaceTask>& tasks, int jobs,
                                       const Progress& progress);

    /// The number of cores of this machine (at least 1).
    static int Cores();
};

}  // namespace sizeway
