#include "app/replay/ReplayWindow.h"

#include "core/ui/InterfaceInput.h"

namespace sizeway {

ReplayWindow::ReplayWindow(std::unique_ptr<FrontEnd> window, Scene& scene)
    : window_(std::move(window)), scene_(scene) {}

bool ReplayWindow::PollEvents(InterfaceInput&) {
    // The person's clicks and touches go to an input that is never dispatched.
    InterfaceInput ignored(scene_);
    return window_->PollEvents(ignored);
}

}  // namespace sizeway
