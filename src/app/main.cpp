#include <iostream>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/report/ReportCommand.h"

#if defined(__EMSCRIPTEN__)
#include "platform/web/WebFrontEnd.h"

// In a browser the page is the command line: the default scene, a person playing. The game
// starts once the data directory has been read; main returns at once and the browser keeps the
// program alive, calling it per animation frame.
int main() {
    sizeway::WebFrontEnd::PrepareStorage([] {
        const sizeway::Options options;
        if (sizeway::RunApplication(options, std::cout, std::cerr) != 0) {
            std::cerr << "sizeway: the game could not start\n";
        }
    });
    return 0;
}
#else
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

// A start builds the whole scene at once, some megabytes of small blocks. The heap is grown in
// one step ahead of that and kept (not handed back between the load's frees and the next
// allocations), and asked to be backed by huge pages where the system has them, so that it is
// not faulted in 4 KB at a time. Only the allocator's bookkeeping changes, not what a run does.
void PrepareHeap() {
    constexpr std::size_t kAhead = 16u << 20;
    mallopt(M_TOP_PAD, static_cast<int>(kAhead));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(4 * kAhead));
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(2 * kAhead));
    auto* const start = static_cast<char*>(sbrk(0));
    // Through a volatile pointer: the compiler may drop a block that is freed unused.
    void* volatile block = std::malloc(kAhead);
    std::free(block);
    auto* const end = static_cast<char*>(sbrk(0));
    constexpr std::uintptr_t kHuge = 2u << 20;
    const auto first = (reinterpret_cast<std::uintptr_t>(start) + kHuge - 1) & ~(kHuge - 1);
    const auto last = reinterpret_cast<std::uintptr_t>(end) & ~(kHuge - 1);
    if (start != reinterpret_cast<char*>(-1) && last > first) {
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
}

}  // namespace

int main(int argc, char** argv) {
    PrepareHeap();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "report") {
        return sizeway::RunReportCommand({args.begin() + 1, args.end()}, std::cout, std::cerr);
    }
    sizeway::Options options;
    std::string error;
    if (!sizeway::ParseCommandLine(args, options, error)) {
        std::cerr << "sizeway: " << error << "\n" << sizeway::Usage();
        return sizeway::kExitDataFault;
    }
    // The process ends with the run: its teardown would free memory the exit frees anyway.
    sizeway::LeaveRunsToTheExit();
    return sizeway::RunApplication(options, std::cout, std::cerr);
}
#endif
