#pragma once

// Runs a piece of a test in a forked child, for what must not touch the test program itself (a
// file size limit, a changed signal action), and hands back what the child said and how it ended.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace sizeway::testing {

struct ChildRun {
    bool started = false;  // false: no pipe or no fork; nothing ran
    int status = 0;        // as waitpid gives it
    std::string said;      // the text the child's body returned in `said`
};

/// Forks; the child runs `body`, sends what it put in `said` to the parent and exits with the
/// body's result. The parent waits for it and returns what it said and its wait status.
inline ChildRun RunInChild(const std::function<int(std::string& said)>& body) {
    ChildRun run;
    int fds[2];
    if (::pipe(fds) != 0) return run;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return run;
    }
    if (child == 0) {
        ::close(fds[0]);
        std::string said;
        const int result = body(said);
        (void)!::write(fds[1], said.data(), said.size());
        ::_exit(result);
    }
    ::close(fds[1]);
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) run.said.append(buffer, n);
    ::close(fds[0]);
    run.started = ::waitpid(child, &run.status, 0) == child;
    return run;
}

}  // namespace sizeway::testing
