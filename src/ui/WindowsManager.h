#pragma once

// Opens windows by name, one at a time. A request while a window is current is dropped (nothing
// is queued); the manager is free again once the current window's onWindowClosed has run its
// listeners. A window that could not start opening (no template) leaves the manager free.

#include <optional>
#include <string>
#include <vector>

#include "core/reflect/ReflectionFwd.h"
#include "ui/WindowBase.h"

namespace sizeway {

class WindowsManager : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(WindowsManager, Component)

    /// The known windows.
    std::vector<Handle<WindowBase>> windows;
    /// The window opened last and not yet closed.
    Handle<WindowBase> currentWindow;

    /// Opens the named window with `newFieldsValues` (none: the context's values stay) unless
    /// another window is current or no window has that name.
    void OpenWindow(const std::string& windowName,
                    std::optional<std::vector<FieldConnector>> newFieldsValues = std::nullopt);
    /// The first window whose name equals `windowName` exactly, or nullptr.
    WindowBase* GetWindowByName(const std::string& windowName) const;
    /// Frees the manager.
    void WindowClosed() { currentWindow = nullptr; }

    static void Describe(TypeBuilder<WindowsManager>& type);

  private:
    /// OpenWindow without field values, for scene bindings.
    void OpenWindowByName(std::string windowName) { OpenWindow(windowName); }
};

}  // namespace sizeway
