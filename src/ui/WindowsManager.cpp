#include "ui/WindowsManager.h"

#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(WindowsManager)

void WindowsManager::Describe(TypeBuilder<WindowsManager>& type) {
    type.Field("windows", &WindowsManager::windows);
    type.Operation("OpenWindow", &WindowsManager::OpenWindowByName);
    type.Operation("WindowClosed", &WindowsManager::WindowClosed);
}

WindowBase* WindowsManager::GetWindowByName(const std::string& windowName) const {
    for (const Handle<WindowBase>& window : windows) {
        if (window && window->name == windowName) return window.Get();
    }
    return nullptr;
}

// The window binds (and adds its closed relays) before the manager adds its own listener, so
// for a window without a before-open delay the relays run while the manager is still busy.
void WindowsManager::OpenWindow(const std::string& windowName,
                                std::optional<std::vector<FieldConnector>> newFieldsValues) {
    if (currentWindow) return;
    WindowBase* window = GetWindowByName(windowName);
    if (!window) return;
    if (newFieldsValues)
        window->OpenWindow(std::move(*newFieldsValues));
    else
        window->OpenWindow();
    if (window->GetState() == WindowState::Closed) return;
    currentWindow = window;
    window->onWindowClosed.AddListener(this, &WindowsManager::WindowClosed);
}

}  // namespace sizeway
