/*
 * Hands the static type object of each window, widget and motion component listed here to the
 * caller's registry, one Add per class. Each component header included above the function has its
 * Add line in it, so a new component needs both.
 */
#include "ui/UiTypes.h"

#include "core/object/TypeInfo.h"
#include "ui/CanvasReferenceScaler.h"
#include "ui/CompleteLevelWindow.h"
#include "ui/CountUpText.h"
#include "ui/FlyToPoint.h"
#include "ui/FlyToUIPoint.h"
#include "ui/GuiMaster.h"
#include "ui/HatVisual.h"
#include "ui/HitFlash.h"
#include "ui/PassMark.h"
#include "ui/PointerListener.h"
#include "ui/RestartWindow.h"
#include "ui/Rotator.h"
#include "ui/SelectHatWindow.h"
#include "ui/SettingsWindow.h"
#include "ui/UIHatController.h"
#include "ui/WindowBase.h"
#include "ui/WindowPop.h"
#include "ui/WindowsManager.h"

namespace sizeway {

// The registry is filled in place, and nothing here checks for a type that was added before, so a
// second call repeats all the Adds.
void RegisterUiTypes(TypeRegistry& types) {
    types.Add(WindowsManager::StaticType());
    types.Add(WindowBase::StaticType());
    types.Add(PointerListener::StaticType());
    types.Add(GuiMaster::StaticType());
    types.Add(CompleteLevelWindow::StaticType());
    types.Add(RestartWindow::StaticType());
    types.Add(HitFlash::StaticType());
    types.Add(PassMark::StaticType());
    types.Add(UIHatController::StaticType());
    types.Add(SelectHatWindow::StaticType());
    types.Add(HatVisual::StaticType());
    types.Add(FlyToUIPoint::StaticType());
    types.Add(FlyToPoint::StaticType());
    types.Add(Rotator::StaticType());
    types.Add(CanvasReferenceScaler::StaticType());
    types.Add(WindowPop::StaticType());
    types.Add(SettingsWindow::StaticType());
    types.Add(CountUpText::StaticType());
}

}  // namespace sizeway
