#include <iostream>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/report/ReportCommand.h"

int main(int argc, char** argv) {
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
    return sizeway::RunApplication(options, std::cout, std::cerr);
}
