#pragma once

// The level-complete window. Its binding applies the won level's hat unlock step through the
// hat widget in its visual object, so the step happens once per opened window: a won level whose
// window the manager refuses adds no step.

#include "core/reflect/ReflectionFwd.h"
#include "progression/HatsMaster.h"
#include "ui/WindowBase.h"

namespace sizeway {

class CompleteLevelWindow : public WindowBase {
  public:
    SIZEWAY_DECLARE_COMPONENT(CompleteLevelWindow, WindowBase)

    /// The hats; optional (without it the window has no hat step).
    Handle<HatsMaster> hatsMaster;

    /// Base binding, then the hat widget's step.
    void InitContextData() override;

    static void Describe(TypeBuilder<CompleteLevelWindow>& type);
};

}  // namespace sizeway
