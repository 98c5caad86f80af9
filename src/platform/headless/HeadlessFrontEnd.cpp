#include "platform/headless/HeadlessFrontEnd.h"

#include "core/Storage.h"

namespace sizeway {

bool HeadlessFrontEnd::Open(std::string&) {
    return true;
}

bool HeadlessFrontEnd::Run(std::function<bool()> turn) {
    while (turn()) {
    }
    return true;
}

bool HeadlessFrontEnd::PollEvents(InterfaceInput&) {
    return true;
}

std::filesystem::path HeadlessFrontEnd::DataDirectory() const {
    return DefaultDataDirectory();
}

void HeadlessFrontEnd::Draw(Scene&) {}

bool HeadlessFrontEnd::SaveScreenshot(const std::string& path, std::string& error) {
    error = "no picture without a window: " + path;
    return false;
}

void HeadlessFrontEnd::Present(const Scene&) {}

}  // namespace sizeway
