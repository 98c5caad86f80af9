#pragma once

// Runs a program (the built game) in a child process of its own and hands back how it ended, what
// it said on standard error and its peak resident memory: what a person at the shell would see.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sizeway::testing {

struct ProgramRun {
    bool started = false;  // false: no pipe or no fork; nothing ran
    int exitStatus = -1;   // the status it exited with; -1 when a signal ended it
    std::string err;       // everything it wrote to standard error
    long peakKilobytes = 0;
};

/// Runs `program` with `args`, its standard output thrown away. `fileSizeLimit` above 0 limits
/// the size of every file it writes, as a full disk would (the program ignores SIGXFSZ). A run
/// still going after `seconds` is ended (SIGALRM), so a program that should have refused to
/// start fails the test instead of hanging it.
inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                             uint64_t fileSizeLimit = 0, unsigned seconds = 60) {
    ProgramRun run;
    int fds[2];
    if (::pipe(fds) != 0) return run;
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return run;
    }
    if (child == 0) {
        ::dup2(fds[1], 2);
        ::close(fds[0]);
        ::close(fds[1]);
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) ::dup2(null, 1);
        if (fileSizeLimit > 0) {
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::alarm(seconds);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) run.err.append(buffer, n);
    ::close(fds[0]);
    int status = 0;
    rusage usage{};
    run.started = ::wait4(child, &status, 0, &usage) == child;
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakKilobytes = usage.ru_maxrss;
    return run;
}

}  // namespace sizeway::testing
