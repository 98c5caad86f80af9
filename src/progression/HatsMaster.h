#pragma once

// The ordered hat collection. Hats open one after another in list order; the hat being unlocked
// is the first one whose record is still locked. A newly opened hat becomes the worn hat.

#include <string>
#include <vector>

#include "core/object/EventChannel.h"
#include "core/object/GameObject.h"
#include "core/reflect/ReflectionFwd.h"
#include "progression/CurrentHatChangedEvent.h"
#include "progression/Hat.h"
#include "progression/PlayerData.h"

namespace sizeway {

class HatsMaster : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(HatsMaster, Component)

    /// Where the worn hat is recorded.
    Handle<PlayerData> playerData;
    /// Every hat, in unlock order.
    std::vector<Handle<Hat>> hats;
    /// Progress added to the hat being unlocked per completed level.
    float hatUpdateDelta = 0.25f;
    /// Raised when any hat's progress changes and when a hat opens (saving listens).
    EventChannel<> onHatProgressChanged;
    /// Raised with the chosen hat's template when the player picks a hat to wear.
    CurrentHatChangedEvent onCurrentHatChanged;
    /// The hat being unlocked; none when every hat is open.
    Handle<Hat> currentOpeningHat;

    /// Listens to every hat and finds the hat being unlocked. Runs once, after the save is linked.
    virtual void Init();
    /// The first hat in list order that is still locked, or nullptr.
    Hat* GetNextClosedHat() const;
    /// True when no hat is locked (also for an empty list).
    bool AllHatsOpened() const { return GetNextClosedHat() == nullptr; }
    /// Wears the new hat, moves on to the next locked one, raises onHatProgressChanged.
    void NewHatOpened(Hat* newHat);
    /// Raises onHatProgressChanged.
    void HatProgressChanged();
    /// Raises onCurrentHatChanged with the named hat's template; nothing for an unknown name.
    void CurrentHatChanged(std::string newHat);
    /// The first hat in list order whose record has exactly this name, or nullptr.
    Hat* GetHatByName(const std::string& hatName) const;
    /// The worn hat's template (open or not), or nullptr when none is worn or the name is unknown.
    GameObject* GetCurrentHatTemplate() const;
    /// The template of a hat drawn from the whole list, locked ones included; nullptr when empty.
    GameObject* GetRandomHatTemplate() const;

    static void Describe(TypeBuilder<HatsMaster>& type);
};

}  // namespace sizeway
