/*
 * Walks an ordered list of hats to find the one to unlock next, the one being worn, or a random
 * one. Init subscribes to the events of the hats, so progress made on a hat comes back here and
 * leaves again as the single onHatProgressChanged. When a hat opens, its name is stored in the
 * player data, and the template lookup later turns that name back into a hat.
 */
#include "progression/HatsMaster.h"

#include "core/base/Random.h"
#include "core/reflect/Reflection.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(HatsMaster)

void HatsMaster::Describe(TypeBuilder<HatsMaster>& type) {
    type.Field("playerData", &HatsMaster::playerData);
    type.Field("hats", &HatsMaster::hats);
    type.Field("hatUpdateDelta", &HatsMaster::hatUpdateDelta);
    type.Field("onHatProgressChanged", &HatsMaster::onHatProgressChanged);
    type.Field("onCurrentHatChanged", &HatsMaster::onCurrentHatChanged);
    type.Operation("Init", &HatsMaster::Init);
    type.Operation("HatProgressChanged", &HatsMaster::HatProgressChanged);
    type.Operation("CurrentHatChanged", &HatsMaster::CurrentHatChanged);
}

void HatsMaster::Init() {
    for (const Handle<Hat>& hat : hats) {
        // Empty entries in the list are tolerated here and in the searches below.
        if (!hat) continue;
        hat->onChanged.AddListener(this, &HatsMaster::HatProgressChanged);
        hat->onNewHatOpened.AddListener(this, &HatsMaster::NewHatOpened);
    }
    currentOpeningHat = GetNextClosedHat();
}

Hat* HatsMaster::GetNextClosedHat() const {
    for (const Handle<Hat>& hat : hats) {
        if (hat && !hat->GetIsOpened()) return hat.Get();
    }
    return nullptr;
}

void HatsMaster::NewHatOpened(Hat* newHat) {
    // The scene object's name is stored, but GetHatByName compares record names, so the two must
    // be equal for the worn hat to be found.
    if (playerData && newHat) playerData->SetCurrentHat(newHat->GetGameObject().Name());
    currentOpeningHat = GetNextClosedHat();
    // The hat raises its own onChanged right after this event, so an update that opens a hat
    // raises onHatProgressChanged twice.
    onHatProgressChanged.Raise();
}

void HatsMaster::HatProgressChanged() {
    onHatProgressChanged.Raise();
}

void HatsMaster::CurrentHatChanged(std::string newHat) {
    Hat* hat = GetHatByName(newHat);
    if (!hat) return;
    onCurrentHatChanged.Raise(hat->hatTemplate.Get());
}

Hat* HatsMaster::GetHatByName(const std::string& hatName) const {
    for (const Handle<Hat>& hat : hats) {
        if (hat && hat->GetName() == hatName) return hat.Get();
    }
    return nullptr;
}

GameObject* HatsMaster::GetCurrentHatTemplate() const {
    if (!playerData) return nullptr;
    const std::string& worn = playerData->GetCurrentHat();
    if (worn.empty()) return nullptr;
    Hat* hat = GetHatByName(worn);
    return hat ? hat->hatTemplate.Get() : nullptr;
}

GameObject* HatsMaster::GetRandomHatTemplate() const {
    if (hats.empty()) return nullptr;
    const Handle<Hat>& hat =
        hats[static_cast<std::size_t>(Random::Range(0, static_cast<int>(hats.size())))];
    // An empty entry can be drawn too, so nullptr is possible even when the list is not empty.
    return hat ? hat->hatTemplate.Get() : nullptr;
}

}  // namespace sizeway
