#include "app/report/RacePool.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "app/run/WholeNumber.h"

#if defined(__unix__) || defined(__APPLE__)
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include "core/object/Scene.h"
#include "core/reflect/Reflection.h"
#define SIZEWAY_CAN_FORK 1
#endif

namespace sizeway {

namespace {

const char* const kNotRun = "the worker running this race stopped before it ended";

// The races at `indices`, run one after the other in this process.
void RunHere(const RaceSimulator& simulator, const std::vector<RaceTask>& tasks,
             const std::vector<std::size_t>& indices, std::vector<RaceResult>& results,
             std::vector<bool>& have, std::size_t& done, const RacePool::Progress& progress) {
    for (std::size_t index : indices) {
        results[index] = simulator.Run(tasks[index]);
        have[index] = true;
        ++done;
        if (progress) progress(done, tasks.size());
    }
}

#ifdef SIZEWAY_CAN_FORK

// A pipe may accept only part of the text, so the write goes on from the first unsent byte; a
// signal that interrupts it just repeats the call.
bool WriteAll(int fd, const std::string& text) {
    std::size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = write(fd, text.data() + sent, text.size() - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// The test hook's count of races after which a worker dies; -1 without the hook.
long DieAfter() {
    const char* text = std::getenv(RacePool::kDieAfterVariable);
    long count = -1;
    if (text == nullptr || !ParseWholeNumber(text, count) || count < 0) return -1;
    return count;
}

std::string ResultLine(std::size_t index, const RaceResult& result) {
    return std::to_string(index) + " " + ToJson(result).dump() + "\n";
}

// Runs one race on a copy of the worker's loaded scene: in a fork of the worker, whose memory
// is the worker's until written to, so the scene is neither loaded again nor torn down (the
// fork leaves without it). The fork sends the result itself; the worker waits for it, so the
// lines of two races never mix. A race that kills its fork kills the worker the same way, as
// it would have killed a worker racing in place; false then or when the line was not sent.
bool RaceInFork(const RaceSimulator& simulator, Scene& loaded, const RaceSimulator::Start& start,
                const RaceTask& task, std::size_t index, int fd) {
    const pid_t pid = fork();
    if (pid < 0) {
        // No fork: the race runs here on a scene of its own.
        return WriteAll(fd, ResultLine(index, simulator.Run(task)));
    }
    if (pid == 0)
        _exit(WriteAll(fd, ResultLine(index, simulator.Race(loaded, start, task))) ? 0 : 1);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) kill(getpid(), WTERMSIG(status));
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The next race a worker is given, as its place in the tasks; false once no more will come.
bool NextIndex(int fd, std::size_t& index) {
    uint64_t value = 0;
    std::size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(&value);
    while (got < sizeof value) {
        const ssize_t n = read(fd, bytes + got, sizeof value - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    index = static_cast<std::size_t>(value);
    return true;
}

// A worker: races the tasks it is given one at a time on `fd`, each result sent back on it as
// "INDEX JSON\n", until it is given no more. It loads the scene once and races each race on a
// copy of it.
[[noreturn]] void Work(const RaceSimulator& simulator, const std::vector<RaceTask>& tasks, int fd,
                       long dieAfter) {
    std::string error;
    const std::unique_ptr<Scene> loaded = simulator.Load(error);
    const RaceSimulator::Start start =
        loaded ? RaceSimulator::FindStart(*loaded) : RaceSimulator::Start{};
    long sent = 0;
    for (std::size_t i = 0; NextIndex(fd, i);) {
        if (sent == dieAfter) kill(getpid(), SIGKILL);
        if (i >= tasks.size()) break;
        if (!loaded) {
            RaceResult result;
            result.error = error;
            if (!WriteAll(fd, ResultLine(i, result))) break;
        } else if (!RaceInFork(simulator, *loaded, start, tasks[i], i, fd)) {
            break;
        }
        ++sent;
    }
    close(fd);
    // The worker leaves without running the parent's exit handlers or flushing its streams.
    _exit(0);
}

struct Worker {
    pid_t pid = -1;
    // Both ways: the races given, the results sent back.
    int fd = -1;
    std::string pending;
    // Told that no more races come.
    bool closed = false;
};

// The races still to give out, the longest first (a later level is most often a longer road),
// so that the races last given are short and no worker goes on alone at the end.
class RaceQueue {
  public:
    RaceQueue(const std::vector<RaceTask>& tasks, std::vector<std::size_t> indices)
        : indices_(std::move(indices)) {
        std::stable_sort(indices_.begin(), indices_.end(), [&](std::size_t a, std::size_t b) {
            return tasks[a].level > tasks[b].level;
        });
    }
    bool Empty() const { return next_ == indices_.size(); }
    std::size_t Take() { return indices_[next_++]; }
    /// Puts back the race last taken.
    void Untake() { --next_; }

  private:
    std::vector<std::size_t> indices_;
    std::size_t next_ = 0;
};

// Races a worker holds: the one it runs and the next, so it never waits for the next one.
constexpr std::size_t kAhead = 2;

// Gives `worker` one more race; once none is left, tells it so (it ends after those it holds).
void Give(Worker& worker, RaceQueue& queue) {
    if (worker.closed || worker.fd < 0) return;
    if (!queue.Empty()) {
        const uint64_t index = queue.Take();
        ssize_t n = 0;
        while ((n = send(worker.fd, &index, sizeof index, MSG_NOSIGNAL)) < 0 && errno == EINTR) {
        }
        if (n == static_cast<ssize_t>(sizeof index)) return;
        // A worker that cannot take it (it has died) is given nothing more: the race goes to
        // another one. A part of an index sent is no index to the worker: it stops there.
        queue.Untake();
    }
    shutdown(worker.fd, SHUT_WR);
    worker.closed = true;
}

// How a worker ended, as waitpid gave its status.
std::string Ending(int status) {
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    return "stopped";
}

// Starts `workers` workers; empty when not all of them could start (those that did are
// stopped again).
std::vector<Worker> StartWorkers(const RaceSimulator& simulator, const std::vector<RaceTask>& tasks,
                                 std::size_t workers) {
    const long dieAfter = DieAfter();
    std::vector<Worker> pool;
    std::fflush(nullptr);
    for (std::size_t w = 0; w < workers; ++w) {
        int fds[2];
        if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) break;
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            for (const Worker& other : pool) close(other.fd);
            Work(simulator, tasks, fds[1], dieAfter);
        }
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            break;
        }
        Worker worker;
        worker.pid = pid;
        worker.fd = fds[0];
        pool.push_back(std::move(worker));
    }
    if (pool.size() == workers) return pool;
    for (Worker& worker : pool) {
        close(worker.fd);
        kill(worker.pid, SIGKILL);
        waitpid(worker.pid, nullptr, 0);
    }
    return {};
}

// Takes the whole lines a worker has sent so far as results, giving it a race for each.
void TakeLines(Worker& worker, RaceQueue& queue, std::vector<RaceResult>& results,
               std::vector<bool>& have, std::size_t& done, const RacePool::Progress& progress) {
    for (std::size_t end; (end = worker.pending.find('\n')) != std::string::npos;) {
        const std::string line = worker.pending.substr(0, end);
        worker.pending.erase(0, end + 1);
        Give(worker, queue);
        const std::size_t space = line.find(' ');
        std::size_t index = 0;
        const std::errc ec =
            std::from_chars(line.data(), line.data() + std::min(space, line.size()), index).ec;
        if (ec != std::errc{} || space == std::string::npos || index >= results.size() ||
            have[index]) {
            continue;
        }
        const nlohmann::json json = nlohmann::json::parse(line.substr(space + 1), nullptr, false);
        // A line that cannot be read leaves its race missing, to be run again.
        if (!json.is_object()) continue;
        results[index] = RaceResultFromJson(json);
        have[index] = true;
        ++done;
        if (progress) progress(done, results.size());
    }
}

// Gives the workers their races and reads their results until every worker has closed its end.
void Collect(std::vector<Worker>& pool, RaceQueue& queue, std::vector<RaceResult>& results,
             std::vector<bool>& have, std::size_t& done, const RacePool::Progress& progress) {
    // The first races one by one around the workers, so a round of few races uses them all.
    for (std::size_t ahead = 0; ahead < kAhead; ++ahead) {
        for (Worker& worker : pool) {
            if (!queue.Empty()) Give(worker, queue);
        }
    }
    for (Worker& worker : pool) {
        if (queue.Empty()) Give(worker, queue);
    }
    std::vector<pollfd> polls;
    char buffer[1 << 14];
    for (;;) {
        polls.clear();
        for (const Worker& worker : pool) {
            if (worker.fd >= 0) polls.push_back({worker.fd, POLLIN, 0});
        }
        if (polls.empty()) return;
        if (poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        for (const pollfd& ready : polls) {
            if (!(ready.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& worker = *std::find_if(pool.begin(), pool.end(),
                                           [&](const Worker& w) { return w.fd == ready.fd; });
            const ssize_t n = read(worker.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                close(worker.fd);
                worker.fd = -1;
                continue;
            }
            worker.pending.append(buffer, static_cast<std::size_t>(n));
            TakeLines(worker, queue, results, have, done, progress);
        }
    }
}

// Waits for every worker; how the first one that did not exit normally ended, else empty.
std::string Reap(const std::vector<Worker>& pool) {
    std::string stopped;
    for (const Worker& worker : pool) {
        int status = 0;
        if (waitpid(worker.pid, &status, 0) != worker.pid) continue;
        const bool normal = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (!normal && stopped.empty()) stopped = Ending(status);
    }
    return stopped;
}

// Runs the races at `indices` over at most `jobs` workers, or here when the workers cannot
// start. Returns how the first worker that stopped early ended, empty when none did.
std::string RunRound(const RaceSimulator& simulator, const std::vector<RaceTask>& tasks,
                     const std::vector<std::size_t>& indices, std::size_t jobs,
                     std::vector<RaceResult>& results, std::vector<bool>& have, std::size_t& done,
                     const RacePool::Progress& progress) {
    const std::size_t workers = std::max<std::size_t>(1, std::min(jobs, indices.size()));
    std::vector<Worker> pool = StartWorkers(simulator, tasks, workers);
    if (pool.empty()) {
        RunHere(simulator, tasks, indices, results, have, done, progress);
        return "";
    }
    RaceQueue queue(tasks, indices);
    Collect(pool, queue, results, have, done, progress);
    std::string stopped = Reap(pool);
    const bool complete =
        std::all_of(indices.begin(), indices.end(), [&](std::size_t i) { return have[i]; });
    // A worker that ended normally but sent too little stopped early all the same.
    if (!complete && stopped.empty()) stopped = "stopped before sending all its races";
    return stopped;
}

#endif

std::vector<std::size_t> Missing(const std::vector<bool>& have) {
    std::vector<std::size_t> missing;
    for (std::size_t i = 0; i < have.size(); ++i) {
        if (!have[i]) missing.push_back(i);
    }
    return missing;
}

}  // namespace

// hardware_concurrency() may return 0 when the count is unknown, hence the lower bound.
int RacePool::Cores() {
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

RacePool::Races RacePool::Run(const RaceSimulator& simulator, const std::vector<RaceTask>& tasks,
                              int jobs, const Progress& progress) {
    Races races;
    races.results.resize(tasks.size());
    std::vector<bool> have(tasks.size(), false);
    std::size_t done = 0;
    std::vector<std::size_t> all(tasks.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
#ifndef SIZEWAY_CAN_FORK
    (void)jobs;
    RunHere(simulator, tasks, all, races.results, have, done, progress);
#else
    if (tasks.empty()) return races;
    const std::size_t workers = static_cast<std::size_t>(std::max(1, jobs));
    races.stopped = RunRound(simulator, tasks, all, workers, races.results, have, done, progress);
    std::vector<std::size_t> missing = Missing(have);
    if (!missing.empty()) {
        // Once more, so one lost worker costs time but not races; a race that kills every
        // worker that runs it is not tried a third time.
        races.rerun = missing.size();
        RunRound(simulator, tasks, missing, workers, races.results, have, done, progress);
    }
#endif
    for (std::size_t i : Missing(have)) races.results[i].error = kNotRun;
    races.missing = Missing(have).size();
    return races;
}

}  // namespace sizeway
