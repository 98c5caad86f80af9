#include <iostream>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/WindowModule.h"
#include "app/replay/ReplayCommand.h"
#include "app/report/ReportCommand.h"
#include "app/report/TuneCommand.h"

#if defined(__EMSCRIPTEN__)
#include "game/GameRegistry.h"
#include "platform/web/WebFrontEnd.h"
#include "platform/web/WebTabLock.h"

// In a browser the page is the command line: the default scene, a person playing. The game
// starts once this tab is the one that plays (WebTabLock) and the data directory has been read;
// main returns at once and the browser keeps the program alive, calling it per animation frame.
int main() {
    sizeway::WebTabLock::Claim([] {
        sizeway::WebFrontEnd::PrepareStorage([] {
            const sizeway::Options options;
            if (sizeway::RunApplication(options, std::cout, std::cerr) != 0) {
                std::cerr << "sizeway: the game could not start\n";
            }
        });
        // The type tables the scene is read by are built while the browser reads the data
        // directory from IndexedDB, rather than after it.
        sizeway::AllTypes();
    });
    return 0;
}
#else
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "report") {
        return sizeway::RunReportCommand({args.begin() + 1, args.end()}, std::cout, std::cerr);
    }
    if (!args.empty() && args[0] == "tune") {
        return sizeway::RunTuneCommand({args.begin() + 1, args.end()}, std::cout, std::cerr);
    }
    if (!args.empty() && args[0] == "replay") {
        return sizeway::RunReplayCommand({args.begin() + 1, args.end()}, std::cout, std::cerr,
                                         [](sizeway::Vector2 size, std::string& error) {
                                             return sizeway::WindowModule::MakeFrontEnd(
                                                 static_cast<int>(size.x), static_cast<int>(size.y),
                                                 error);
                                         });
    }
    sizeway::Options options;
    std::string error;
    if (!sizeway::ParseCommandLine(args, options, error)) {
        // One line that says what is wrong; the options are for --help to list.
        std::cerr << "sizeway: " << error << "\n";
        return sizeway::kExitDataFault;
    }
    // The process ends with the run: its teardown would free memory the exit frees anyway.
    sizeway::LeaveRunsToTheExit();
    return sizeway::RunApplication(options, std::cout, std::cerr);
}
#endif
