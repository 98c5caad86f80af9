// Races a second of the level report: the default players and bot starts, over all the cores,
// on the shipped scene. The report's run time is its number of races over this rate, so a
// slower race or a costlier start of each race shows here first. Beside it, the processor time
// of a race in the workers, user and system apart: system time is the copy of the worker's
// memory each race writes to (page faults), which a busy machine's wall time hides.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/report/ReportCommand.h"

namespace sizeway {
namespace {

// Seconds of user and system time of the waited-for children (the workers, and the races they
// forked and waited for) so far.
std::pair<double, double> ChildrenTime() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return {seconds(usage.ru_utime), seconds(usage.ru_stime)};
}

void BM_ReportRacesPerSecond(benchmark::State& state) {
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / "sizeway-bench-report";
    const std::string runs = std::to_string(state.range(0));
    double races = 0, spent = 0;
    const auto [userBefore, systemBefore] = ChildrenTime();
    for (auto _ : state) {
        std::ostringstream said, err;
        const auto start = std::chrono::steady_clock::now();
        const int status =
            RunReportCommand({"--runs", runs, "--quiet", "--out", out.string()}, said, err);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (status != 0) {
            state.SkipWithError(err.str().c_str());
            break;
        }
        state.SetIterationTime(seconds);
        // "wrote ...: N races over J jobs in M:SS"
        const std::string line = said.str();
        const std::size_t colon = line.find(": ");
        races += colon == std::string::npos ? 0 : std::stod(line.substr(colon + 2));
        spent += seconds;
    }
    const auto [userAfter, systemAfter] = ChildrenTime();
    state.counters["races_per_second"] = benchmark::Counter(spent > 0 ? races / spent : 0);
    state.counters["user_ms_per_race"] =
        benchmark::Counter(races > 0 ? 1000 * (userAfter - userBefore) / races : 0);
    state.counters["system_ms_per_race"] =
        benchmark::Counter(races > 0 ? 1000 * (systemAfter - systemBefore) / races : 0);
    std::filesystem::remove_all(out);
}
BENCHMARK(BM_ReportRacesPerSecond)
    ->Arg(20)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace sizeway
