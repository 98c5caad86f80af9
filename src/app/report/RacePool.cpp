/*
 * Spreads race tasks over forked processes and gathers their results through one pipe per worker.
 * Each child takes a fixed stride of the task list and writes indexed lines; the parent polls the
 * pipes, reassembles the lines and stores each result under its index. If the platform cannot
 * fork, or a worker cannot be started, the same tasks run one after the other in the calling
 * process.
 */
#include "app/report/RacePool.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <string>
#include <thread>

#if defined(__unix__) || defined(__APPLE__)
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include "core/Reflection.h"
#define SIZEWAY_CAN_FORK 1
#endif

namespace sizeway {

namespace {

std::vector<RaceResult> RunHere(const RaceSimulator& simulator, const std::vector<RaceTask>& tasks,
                                const RacePool::Progress& progress) {
    std::vector<RaceResult> results;
    results.reserve(tasks.size());
    for (const RaceTask& task : tasks) {
        results.push_back(simulator.Run(task));
        if (progress) progress(results.size(), tasks.size());
    }
    return results;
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

// A worker: tasks worker, worker + jobs, ... each as "INDEX JSON\n".
[[noreturn]] void Work(const RaceSimulator& simulator, const std::vector<RaceTask>& tasks,
                       std::size_t worker, std::size_t jobs, int fd) {
    // Strides split the work without any messages between processes: with 7 tasks and 3 jobs,
    // worker 1 runs tasks 1 and 4.
    for (std::size_t i = worker; i < tasks.size(); i += jobs) {
        // dump() without an indent escapes line breaks inside strings, so the newline added here
        // is the only one and can mark the end of the record.
        const std::string line =
            std::to_string(i) + " " + ToJson(simulator.Run(tasks[i])).dump() + "\n";
        if (!WriteAll(fd, line)) break;
    }
    close(fd);
    // The worker leaves without running the parent's exit handlers or flushing its streams.
    _exit(0);
}

struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::string pending;
};

#endif

}  // namespace

// hardware_concurrency() may return 0 when the count is unknown, hence the lower bound.
int RacePool::Cores() {
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

std::vector<RaceResult> RacePool::Run(const RaceSimulator& simulator,
                                      const std::vector<RaceTask>& tasks, int jobs,
                                      const Progress& progress) {
#ifndef SIZEWAY_CAN_FORK
    (void)jobs;
    return RunHere(simulator, tasks, progress);
#else
    // No more workers than tasks: 8 jobs for 3 tasks start 3 processes.
    const std::size_t workers = std::max<std::size_t>(
        1, std::min<std::size_t>(static_cast<std::size_t>(jobs), tasks.size()));
    if (tasks.empty()) return {};
    std::vector<RaceResult> results(tasks.size());
    std::vector<bool> have(tasks.size(), false);
    std::vector<Worker> pool;
    // A child inherits a copy of any text still buffered, so the buffers are emptied before the
    // first fork.
    std::fflush(nullptr);
    for (std::size_t w = 0; w < workers; ++w) {
        int fds[2];
        if (pipe(fds) != 0) break;
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            // The child also inherits the read ends of the earlier workers' pipes; held open here,
            // they would keep those pipes alive after the parent lets go of them.
            for (const Worker& other : pool) close(other.fd);
            Work(simulator, tasks, w, workers, fds[1]);
        }
        // The parent must drop its copy of the write end, or the read below would never see the
        // end of the stream and the loop would not finish.
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            break;
        }
        pool.push_back({pid, fds[0], {}});
    }
    // The stride was fixed by the planned number of workers, so a smaller pool would leave whole
    // strides unrun.
    if (pool.size() != workers) {
        // Not every worker could start: stop those that did and run here instead.
        for (Worker& worker : pool) {
            close(worker.fd);
            kill(worker.pid, SIGKILL);
            waitpid(worker.pid, nullptr, 0);
        }
        return RunHere(simulator, tasks, progress);
    }

    std::size_t done = 0;
    std::vector<pollfd> polls;
    char buffer[1 << 14];
    for (;;) {
        polls.clear();
        for (const Worker& worker : pool) {
            if (worker.fd >= 0) polls.push_back({worker.fd, POLLIN, 0});
        }
        if (polls.empty()) break;
        if (poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (const pollfd& ready : polls) {
            // A hangup counts as ready too: the read then returns what is left in the pipe, and
            // after that 0.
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
            // A read can end in the middle of a line or bring several; complete lines are taken
            // off the front and the rest waits for the next read.
            for (std::size_t end; (end = worker.pending.find('\n')) != std::string::npos;) {
                const std::string line = worker.pending.substr(0, end);
                worker.pending.erase(0, end + 1);
                const std::size_t space = line.find(' ');
                std::size_t index = 0;
                const std::errc ec =
                    std::from_chars(line.data(), line.data() + std::min(space, line.size()), index)
                        .ec;
                // Lines without a valid index, and a second result for the same task, are dropped,
                // so done counts each task once.
                if (ec != std::errc{} || space == std::string::npos || index >= tasks.size() ||
                    have[index]) {
                    continue;
                }
                // Parsing with exceptions off yields a discarded value for bad text, which
                // RaceResultFromJson turns into a result with an error.
                results[index] = RaceResultFromJson(
                    nlohmann::json::parse(line.substr(space + 1), nullptr, false));
                have[index] = true;
                ++done;
                if (progress) progress(done, tasks.size());
            }
        }
    }
    for (const Worker& worker : pool) waitpid(worker.pid, nullptr, 0);
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        if (!have[i]) results[i].error = "the worker running this race stopped before it ended";
    }
    return results;
#endif
}

}  // namespace sizeway
