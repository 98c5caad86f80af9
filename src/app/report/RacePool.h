#pragma once

// Runs the races of a report over several worker processes. Every worker is a fork of this
// process that runs the tasks given to it one after the other, each in its own scene with its
// own seed, and sends each result back as one line of JSON; the engine's global state (the
// random source, the log, the shared twin queue) is then never shared between two races that
// run at the same time. Results are kept by task index, so they do not depend on the number of
// workers. A worker that stops before it has sent all its races (killed, crashed) loses only
// the races it had not sent: they are shared out once more among new workers, and what is
// still missing after that is reported as missing, never as raced. With one job and no way to
// fork, the races run in this process.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "app/report/RaceSimulator.h"
#include "app/report/RaceTask.h"

namespace sizeway {

class RacePool {
  public:
    /// Called after each finished race with the number done so far.
    using Progress = std::function<void(std::size_t done, std::size_t total)>;

    /// A test hook: with this environment variable set to N, every worker kills itself
    /// (SIGKILL) instead of running a race once it has sent N results, as a worker killed from
    /// outside would stop. Read when the races start.
    static constexpr const char* kDieAfterVariable = "SIZEWAY_TEST_WORKER_DIES_AFTER";

    /// What came of running a list of races.
    struct Races {
        /// One per task, in task order. A race that did not run has no outcome and its `error`
        /// says why.
        std::vector<RaceResult> results;
        /// Races that a worker stopped before sending, run again by a new worker.
        std::size_t rerun = 0;
        /// Races that did not run even then.
        std::size_t missing = 0;
        /// How the first worker that stopped early ended ("killed by signal 9"); empty when
        /// every worker ran its share.
        std::string stopped;
    };

    /// Runs every task over `jobs` workers (at least 1).
    static Races Run(const RaceSimulator& simulator, const std::vector<RaceTask>& tasks, int jobs,
                     const Progress& progress);

    /// The number of cores of this machine (at least 1).
    static int Cores();
};

}  // namespace sizeway
